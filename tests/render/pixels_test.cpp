// The pixels of a module grid: in whole pixels against the plain method (each
// module a scale x scale square inside the quiet zone), every pixel; the whole
// image of draw() in grey and RGBA against row(), in whole pixels and in
// millimetres. Grids of any shape: the drawing does not care what the modules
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
                ASSERT_EQ(rows.width(), (colCount + 2 * quiet) * scale);
                ASSERT_EQ(rows.height(), (rowCount + 2 * quiet) * scale);
                std::vector<std::uint8_t> line(static_cast<std::size_t>(rows.width()));
                for (int y = 0; y < rows.height(); ++y) {
                    rows.row(y, line);
                    const int i = y / scale - quiet;
                    for (int x = 0; x < rows.width(); ++x) {
                        const int j = x / scale - quiet;
                        const bool inside = i >= 0 && i < rowCount && j >= 0 && j < colCount;
                        ASSERT_EQ(line[static_cast<std::size_t>(x)], inside && view.dark(i, j) ? 1 : 0)
                            << x << "," << y;
                    }
                }
                ExpectDrawIsRows(rows);
            }
        }
    }
}

TEST(Pixels, DrawInMillimetresIsTheRows)
{
    struct Case {
        const char* name;
        PixelLayout layout;
    };
    // Module edges on, near and between pixel centres; shared pixels where
    // modules round apart.
    const Case cases[] = {
        {"Defaults", {}},
        {"OddEverything", {.moduleSize = 0.33F, .marginX = 1.3F, .marginY = 0.7F, .dpi = 97.3F}},
        {"SharedPixels", {.moduleSize = 0.13F, .marginX = 1.3F, .marginY = 1.3F, .dpi = 254}},
        {"NoMargins", {.moduleSize = 0.5F, .marginX = 0, .marginY = 0, .dpi = 600}},
    };
    const std::vector<std::uint8_t> modules = Modules(12, 26);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDrawIsRows(PixelRows({12, 26, modules}, c.layout));
    }
}

} // namespace
} // namespace ecc200
