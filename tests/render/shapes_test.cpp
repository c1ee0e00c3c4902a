// Module shapes: ink spread against the plain erosion of the square raster
// (a pixel stays dark when every pixel within the spread of it, across and
// down, is dark), discs against the disc's area sampled finely, and the
// whole image of each against row().
#include "render/pixels.h"
#include "render/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace ecc200 {
namespace {

// A grid with lone modules, runs, L corners and holes.
constexpr const char* Grid = "1101000110"
                             "1111010011"
                             "0010011101"
                             "1110110001"
                             "1011111111"
                             "0100000010";
constexpr int GridRows = 6;
constexpr int GridCols = 10;

std::vector<std::uint8_t> Modules()
{
    return {Grid, Grid + GridRows * GridCols};
}

std::vector<std::vector<std::uint8_t>> Image(const PixelRows& rows)
{
    std::vector<std::vector<std::uint8_t>> image(static_cast<std::size_t>(rows.height()),
                                                 std::vector<std::uint8_t>(static_cast<std::size_t>(rows.width())));
    for (int y = 0; y < rows.height(); ++y)
        rows.row(y, image[static_cast<std::size_t>(y)]);
    return image;
}

TEST(InkSpread, IsTheSquareRasterEroded)
{
    const std::vector<std::uint8_t> modules = Modules();
    const ModuleView view{GridRows, GridCols, modules};
    struct Case {
        int module;
        float fraction;
        int spread; // dots
    };
    const Case cases[] = {
        {4, 0.25F, 1}, {4, 0.49F, 1}, {5, 0.49F, 2}, {6, 0.1F, 1}, {7, 0.3F, 2}, {9, 0.45F, 4}, {2, 0.49F, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + " dots, spread " + std::to_string(c.fraction));
        ASSERT_EQ(SpreadDots(c.fraction, c.module), c.spread);
        const auto square = Image(PixelRows(view, {.scale = c.module, .quietZone = 1}));
        const PixelRows spread(view, {.scale = c.module, .quietZone = 1, .inkSpread = c.fraction});
        const auto eroded = Image(spread);
        ASSERT_EQ(eroded.size(), square.size());
        const int h = spread.height();
        const int w = spread.width();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                bool dark = true;
                for (int dy = -c.spread; dy <= c.spread && dark; ++dy)
                    for (int dx = -c.spread; dx <= c.spread && dark; ++dx)
                        dark = y + dy >= 0 && y + dy < h && x + dx >= 0 && x + dx < w &&
                               square[static_cast<std::size_t>(y + dy)][static_cast<std::size_t>(x + dx)];
                ASSERT_EQ(eroded[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], dark ? 1 : 0)
                    << x << "," << y;
            }
        }
    }
}

// The area of the disc inside the rectangle, from a grid of sample points.
double SampledCoverage(double cx, double cy, double r, double x0, double y0, double x1, double y1)
{
    constexpr int Samples = 400;
    int inside = 0;
    for (int a = 0; a < Samples; ++a) {
        for (int b = 0; b < Samples; ++b) {
            const double x = x0 + (a + 0.5) * (x1 - x0) / Samples;
            const double y = y0 + (b + 0.5) * (y1 - y0) / Samples;
            inside += (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        }
    }
    return inside * (x1 - x0) * (y1 - y0) / (Samples * Samples);
}

TEST(Discs, CoverageIsTheAreaInside)
{
    struct Case {
        const char* name;
        double cx, cy, r, x0, y0, x1, y1, area; // area < 0: sampled
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {"WholeDiscInside", 5, 5, 2, 0, 0, 10, 10, pi * 4}, {"QuarterAtTheCorner", 0, 0, 3, 0, 0, 5, 5, pi * 9 / 4},
        {"HalfAcrossAnEdge", 2, 0, 1, 0, 0, 4, 4, pi / 2},  {"Outside", 0, 0, 1, 2, 2, 3, 3, 0},
        {"InsideTheDisc", 0, 0, 10, 1, 1, 2, 2, 1},         {"NoRadius", 0, 0, 0, -1, -1, 1, 1, 0},
        {"EdgePixel", 2.5, 2.5, 2, 0, 2, 1, 3, -1},         {"CornerPixel", 2.5, 2.5, 2, 0.9, 0.9, 1.9, 1.9, -1},
        {"ThinChord", 4, 4, 3.7, 0, 3, 1, 4, -1},           {"AcrossTheCentre", 3, 3, 1.3, 2.5, 2.2, 3.5, 3.2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double exact = DiscCoverage(c.cx, c.cy, c.r, c.x0, c.y0, c.x1, c.y1);
        if (c.area >= 0)
            EXPECT_NEAR(exact, c.area, 1e-9);
        else
            EXPECT_NEAR(exact, SampledCoverage(c.cx, c.cy, c.r, c.x0, c.y0, c.x1, c.y1), 2e-3);
    }
}

TEST(Discs, EachDotRowIsTheDotsCoveredHalfOrMore)
{
    for (const int module : {1, 2, 3, 4, 5, 8, 11, 16}) {
        for (const double share : {0.3, 0.5, 0.8, 1.0}) {
            const double diameter = share * module;
            SCOPED_TRACE(std::to_string(module) + " dots, diameter " + std::to_string(diameter));
            const std::vector<DotRun> rows = DiscRows(module, diameter);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(module));
            for (int v = 0; v < module; ++v) {
                for (int x = 0; x < module; ++x) {
                    const double covered =
                        DiscCoverage(module / 2.0, module / 2.0, diameter / 2, x, v, x + 1.0, v + 1.0);
                    const DotRun run = rows[static_cast<std::size_t>(v)];
                    EXPECT_EQ(x >= run.begin && x < run.end, covered >= 0.5) << x << "," << v;
                }
            }
        }
    }
}

// draw() against row() for shapes, and the lone module of 5 dots at the
// largest spread keeps its middle dot.
TEST(Shapes, DrawIsTheRows)
{
    const std::vector<std::uint8_t> modules = Modules();
    const ModuleView view{GridRows, GridCols, modules};
    const PixelLayout layouts[] = {
        {.scale = 5, .quietZone = 2, .inkSpread = 0.49F},
        {.scale = 7, .quietZone = 1, .dotDiameter = 0.8F},
        {.scale = 9, .quietZone = 1, .inkSpread = 0.2F, .dotDiameter = 1.0F},
        {.moduleSize = 0.5F, .marginX = 1.0F, .marginY = 0.3F, .dpi = 600, .inkSpread = 0.3F},
    };
    for (const PixelLayout& layout : layouts) {
        const PixelRows rows(view, layout);
        const auto image = Image(rows);
        std::vector<std::uint8_t> drawn(static_cast<std::size_t>(rows.width()) * rows.height());
        rows.draw(drawn, PixelColours{});
        for (int y = 0; y < rows.height(); ++y) {
            if (rows.sameAsRowAbove(y)) {
                ASSERT_EQ(image[static_cast<std::size_t>(y)], image[static_cast<std::size_t>(y - 1)]) << y;
            }
            for (int x = 0; x < rows.width(); ++x)
                ASSERT_EQ(drawn[static_cast<std::size_t>(y) * rows.width() + x],
                          image[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                    << x << "," << y;
        }
    }
    // Module (5, 1) is dark, its neighbours light: its dot 2 of 0..4 across and down.
    const auto lone = Image(PixelRows(view, {.scale = 5, .quietZone = 0, .inkSpread = 0.49F}));
    for (int y = 25; y < 30; ++y)
        for (int x = 5; x < 10; ++x)
            EXPECT_EQ(lone[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], x == 7 && y == 27 ? 1 : 0);
}

} // namespace
} // namespace ecc200
