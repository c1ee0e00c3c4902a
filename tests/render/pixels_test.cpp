// The pixels of a module grid: in whole pixels against the plain method (each
// module a scale x scale square inside the quiet zone), every pixel; the whole
// image of draw() in grey and RGBA against row(), in whole pixels, in
// millimetres in whole dots and under the KZPB7 rule. Grids of any shape: the drawing does not care what the modules
// mean.
#include "render/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ecc200 {
namespace {

// rows x cols modules, dark where a small generator says so: runs of either
// colour, long and short; every other grid marks dark as '1', the rest as 1.
std::vector<std::uint8_t> Modules(int rows, int cols)
{
    std::vector<std::uint8_t> modules(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    std::uint32_t state = static_cast<std::uint32_t>(rows * 131 + cols);
    const std::uint8_t dark = (rows + cols) % 2 ? '1' : 1;
    for (std::uint8_t& m : modules) {
        state = state * 1103515245U + 12345U;
        m = (state >> 16) % 3 == 0 ? dark : 0;
    }
    return modules;
}

constexpr PixelColours Grey{{0}, {255}, 1};
constexpr PixelColours Rgba{{0x10, 0x20, 0x30, 0x80}, {0xFF, 0xFE, 0xFD, 0}, 4};

// draw() of both colourings against row(), pixel by pixel; and each row that
// sameAsRowAbove() calls equal to the one above is so.
void ExpectDrawIsRows(const PixelRows& rows)
{
    const auto width = static_cast<std::size_t>(rows.width());
    std::vector<std::uint8_t> grey(width * static_cast<std::size_t>(rows.height()));
    std::vector<std::uint8_t> rgba(grey.size() * 4);
    rows.draw(grey, Grey);
    rows.draw(rgba, Rgba);
    std::vector<std::uint8_t> line(width);
    std::vector<std::uint8_t> above;
    for (int y = 0; y < rows.height(); ++y) {
        rows.row(y, line);
        if (rows.sameAsRowAbove(y)) {
            ASSERT_EQ(line, above) << "row " << y;
        }
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            ASSERT_EQ(grey[at], line[x] ? 0 : 255) << x << "," << y;
            ASSERT_EQ(std::memcmp(&rgba[at * 4], (line[x] ? Rgba.dark : Rgba.light).data(), 4), 0) << x << "," << y;
        }
        above = line;
    }
}

// Every module a square of grid.module pixels inside the margins, pixel for pixel.
void ExpectSquares(const ModuleView& view, const PixelRows& rows, const DotGrid& grid)
{
    ASSERT_EQ(rows.width(), view.cols * grid.module + 2 * grid.marginX);
    ASSERT_EQ(rows.height(), view.rows * grid.module + 2 * grid.marginY);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rows.width()));
    for (int y = 0; y < rows.height(); ++y) {
        rows.row(y, line);
        const int above = y - grid.marginY;
        const int i = above < 0 ? -1 : above / grid.module;
        for (int x = 0; x < rows.width(); ++x) {
            const int left = x - grid.marginX;
            const int j = left < 0 ? -1 : left / grid.module;
            const bool inside = i >= 0 && i < view.rows && j >= 0 && j < view.cols;
            ASSERT_EQ(line[static_cast<std::size_t>(x)], inside && view.dark(i, j) ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(Pixels, WholePixelModulesAreSquaresInsideTheQuietZone)
{
    struct Shape {
        int rows, cols;
    };
    // Odd shapes, a narrow one (its first word of pixels passes the row's
    // end), and the sizes of a few symbols.
    const Shape shapes[] = {{1, 1}, {3, 17}, {10, 10}, {2, 1}, {16, 48}, {52, 52}};
    for (const auto [rowCount, colCount] : shapes) {
        const std::vector<std::uint8_t> modules = Modules(rowCount, colCount);
        const ModuleView view{rowCount, colCount, modules};
        for (const int scale : {1, 2, 3, 5, 7, 8, 9, 16}) {
            for (const int quiet : {0, 1, 3}) {
                SCOPED_TRACE(std::to_string(rowCount) + "x" + std::to_string(colCount) + " scale " +
                             std::to_string(scale) + " quiet " + std::to_string(quiet));
                const PixelRows rows(view, {.scale = scale, .quietZone = quiet});
                ExpectSquares(view, rows, {scale, quiet * scale, quiet * scale});
                ExpectDrawIsRows(rows);
            }
        }
    }
}

// Millimetres in whole dots: the module and each margin the nearest whole
// number of pixels, every module the same square.
TEST(Pixels, MillimetresInWholeDots)
{
    struct Case {
        const char* name;
        PixelLayout layout;
        DotGrid grid;
    };
    const Case cases[] = {
        {"Defaults", {}, {12, 59, 59}},                                                                // 11.8, 59.06
        {"ThreeTenthsAt203", {.moduleSize = 0.3F, .marginX = 1, .marginY = 0, .dpi = 203}, {2, 8, 0}}, // 2.40, 7.99
        {"HalfAt600", {.moduleSize = 0.5F, .marginX = 0.3F, .marginY = 2, .dpi = 600}, {12, 7, 47}},   // 11.81
        {"OddEverything", {.moduleSize = 0.33F, .marginX = 1.3F, .marginY = 0.7F, .dpi = 97.3F}, {1, 5, 3}},
        {"TwelveDotsPerMillimetre", {.moduleSize = 0.25F, .marginX = 1, .marginY = 1, .dpi = 304.8F}, {3, 12, 12}},
        {"HalfADotRoundsToOne", {.moduleSize = 0.1F, .marginX = 0, .marginY = 0, .dpi = 127}, {1, 0, 0}},
    };
    const std::vector<std::uint8_t> modules = Modules(12, 26);
    const ModuleView view{12, 26, modules};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = DotsOf(c.layout);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->module, c.grid.module);
        EXPECT_EQ(grid->marginX, c.grid.marginX);
        EXPECT_EQ(grid->marginY, c.grid.marginY);
        const PixelRows rows(view, c.layout);
        ExpectSquares(view, rows, c.grid);
        ExpectDrawIsRows(rows);
        const ModuleWidths widths = ModuleWidthRange(c.layout, 12, 26);
        EXPECT_EQ(widths.narrowest, c.grid.module);
        EXPECT_EQ(widths.widest, c.grid.module);
    }
    EXPECT_FALSE(DotsOf({.moduleSize = 1e30F}));
    EXPECT_FALSE(DotsOf({.kzpb7 = true}));
}

// Under the KZPB7 rule modules whose edges fall between pixels come out a
// pixel apart: 0.3 mm at 203 dpi is 2.4 pixels, drawn as 2 and 3.
TEST(Pixels, Kzpb7ModuleWidths)
{
    struct Case {
        const char* name;
        PixelLayout layout;
        int narrowest, widest;
    };
    const Case cases[] = {
        {"ThreeTenthsAt203", {.moduleSize = 0.3F, .dpi = 203, .kzpb7 = true}, 2, 3},
        {"HalfAt600", {.moduleSize = 0.5F, .dpi = 600, .kzpb7 = true}, 11, 12},
        {"ThirdAt300", {.moduleSize = 0.33F, .dpi = 300, .kzpb7 = true}, 3, 4},
        {"TenthInchAt300",
         {.moduleSize = 0.254F, .marginX = 0.254F, .marginY = 0.254F, .dpi = 300, .kzpb7 = true},
         3,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModuleWidths widths = ModuleWidthRange(c.layout, 22, 22);
        EXPECT_EQ(widths.narrowest, c.narrowest);
        EXPECT_EQ(widths.widest, c.widest);
    }
}

TEST(Pixels, DrawUnderTheKzpb7RuleIsTheRows)
{
    struct Case {
        const char* name;
        PixelLayout layout;
    };
    // Module edges on, near and between pixel centres; shared pixels where
    // modules round apart.
    const Case cases[] = {
        {"Defaults", {.kzpb7 = true}},
        {"OddEverything", {.moduleSize = 0.33F, .marginX = 1.3F, .marginY = 0.7F, .dpi = 97.3F, .kzpb7 = true}},
        {"SharedPixels", {.moduleSize = 0.13F, .marginX = 1.3F, .marginY = 1.3F, .dpi = 254, .kzpb7 = true}},
        {"NoMargins", {.moduleSize = 0.5F, .marginX = 0, .marginY = 0, .dpi = 600, .kzpb7 = true}},
    };
    const std::vector<std::uint8_t> modules = Modules(12, 26);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDrawIsRows(PixelRows({12, 26, modules}, c.layout));
    }
}

} // namespace
} // namespace ecc200
