// The tool's raster: a pixel row said to repeat the one above has the same
// pixels, at layouts where modules are many pixels, less than one, or have
// edges that round apart so that neighbouring module rows share a pixel row.
#include "cli/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecc200::cli {
namespace {

Layout UnderKzpb7(Layout layout)
{
    layout.pixelRule = PixelRule::Kzpb7;
    return layout;
}

TEST(Raster, RowsSaidToRepeatHaveThePixelsOfTheRowAbove)
{
    const Layout layouts[] = {{1.0F, 5.0F, 5.0F, 300},   {0.05F, 0.3F, 0.03F, 300}, {0.33F, 0.9F, 0.45F, 203},
                              {0.07F, 0.0F, 0.03F, 203}, {1.1F, 1.0F, 1.0F, 40},    {0.254F, 0.0F, 1.27F, 254}};
    const auto symbol = encode(std::string_view("Rows of pixels 0123456789 and text"));
    ASSERT_TRUE(symbol);
    for (const Layout& layout : {layouts[0], layouts[1], layouts[2], layouts[3], layouts[4], layouts[5],
                                 UnderKzpb7(layouts[0]), UnderKzpb7(layouts[1]), UnderKzpb7(layouts[2]),
                                 UnderKzpb7(layouts[3]), UnderKzpb7(layouts[4]), UnderKzpb7(layouts[5])}) {
        SCOPED_TRACE(std::to_string(layout.moduleSize) + " mm at " + std::to_string(layout.dpi) + " dpi, rule " +
                     std::to_string(static_cast<int>(layout.pixelRule)));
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

// Small grids against tables written from the coverage rule of
// render/layout.h (a pixel is dark when its centre lies in a dark module's
// square; edges in single precision; one millimetre dpi / 25.4F pixels): the
// same rule as the GDI+ fills of KZPB7createCode.
TEST(Raster, PixelsFollowTheCoverageRule)
{
    struct Case {
        const char* name;
        ModuleGrid grid;
        Layout layout;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // 1.18 px modules: one pixel centre each; page 6.69 x 4.33 px.
        {"ThirdMillimetre_100",
         {2, 3, {'1', '0', '1', '0', '1', '1'}},
         UnderKzpb7({0.3F, 0.4F, 0.25F, 100}),
         {"000000", "001010", "000110", "000000"}},
        // 1.98 px modules: two pixel centres each, the last column clipped.
        {"Coarse_72", {2, 2, {'1', '0', '0', '1'}}, UnderKzpb7({0.7F, 0.0F, 0.1F, 72}), {"110", "110", "001", "001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Raster raster(c.grid, c.layout);
        ASSERT_EQ(raster.height(), static_cast<int>(c.expected.size()));
        ASSERT_EQ(raster.width(), static_cast<int>(c.expected[0].size()));
        std::vector<std::uint8_t> row(static_cast<std::size_t>(raster.width()));
        for (int y = 0; y < raster.height(); ++y) {
            raster.row(y, row);
            std::string text;
            for (const std::uint8_t p : row)
                text += p ? '1' : '0';
            EXPECT_EQ(text, c.expected[static_cast<std::size_t>(y)]) << "row " << y;
        }
    }
}

} // namespace
} // namespace ecc200::cli
