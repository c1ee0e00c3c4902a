// The tool's raster: a pixel row said to repeat the one above has the same
// pixels, at layouts where modules are many pixels, less than one, or have
// edges that round apart so that neighbouring module rows share a pixel row.
#include "cli/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecc200::cli {
namespace {

TEST(Raster, RowsSaidToRepeatHaveThePixelsOfTheRowAbove)
{
    const Layout layouts[] = {{1.0F, 5.0F, 5.0F, 300},   {0.05F, 0.3F, 0.03F, 300}, {0.33F, 0.9F, 0.45F, 203},
                              {0.07F, 0.0F, 0.03F, 203}, {1.1F, 1.0F, 1.0F, 40},    {0.254F, 0.0F, 1.27F, 254}};
    const auto symbol = encode(std::string_view("Rows of pixels 0123456789 and text"));
    ASSERT_TRUE(symbol);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(std::to_string(layout.moduleSize) + " mm at " + std::to_string(layout.dpi) + " dpi");
        const Raster raster(*symbol, layout);
        std::vector<std::uint8_t> above(static_cast<std::size_t>(raster.width()));
        std::vector<std::uint8_t> here(above.size());
        int distinct = 0;
        for (int y = 0; y < raster.height(); ++y) {
            raster.row(y, here);
            if (raster.sameAsRowAbove(y)) {
                ASSERT_EQ(here, above) << "row " << y;
            } else {
                ++distinct;
            }
            above.swap(here);
        }
        // At most one new row per module edge, the margins and one more.
        EXPECT_LE(distinct, 2 * symbol->rows + 3);
    }
}

} // namespace
} // namespace ecc200::cli
