// The stand-in's rule for which pixels a rectangle fill covers (a pixel is
// covered when its centre lies inside, far edges exclusive), against fixed
// tables written from the rule, in pixels and in millimetres, and the spans
// of every length and alignment that the fills store.
#include "faces/kzpb7/gdiplus/gdiplus_started.h"
#include "support/bitmap_pixels.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Gdiplus;
using ecc200::test::GdiplusStarted;
using ecc200::test::ReadPixels;
using ecc200::test::Transparent;

// Pixel p is covered when its centre p + 0.5 lies in [x, x + width).
TEST_F(GdiplusStarted, FillCoversThePixelsWhoseCentresLieInside)
{
    struct Case {
        const char* name;
        REAL x, width;
        int begin, end; // covered columns
    };
    const Case cases[] = {
        {"CentreToCentre", 0.5F, 2.0F, 0, 2},
        {"LeftEdgeOnCentreIncluded", 2.5F, 1.0F, 2, 3},
        {"RightEdgeOnCentreExcluded", 1.0F, 1.5F, 1, 2},
        {"NoCentreInside", 0.6F, 0.8F, 0, 0},
        {"AroundOneCentre", 0.4F, 0.2F, 0, 1},
        {"ClippedLeft", -3.0F, 5.0F, 0, 2},
        {"ClippedRight", 8.5F, 100.0F, 8, 10},
        {"ZeroWidth", 3.5F, 0.0F, 0, 0},
        {"NegativeWidth", 5.0F, -2.0F, 0, 0},
        {"NaN", NAN, 1.0F, 0, 0},
        {"Infinite", -INFINITY, INFINITY, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap(10, 3);
        Graphics graphics(&bitmap);
        ASSERT_EQ(graphics.SetPageUnit(UnitPixel), Ok);
        const SolidBrush black(Color(Color::Black));
        // [1, 2) vertically: row 1 only, by the same rule.
        EXPECT_EQ(graphics.FillRectangle(&black, c.x, 1.0F, c.width, 1.0F), Ok);
        const auto pixels = ReadPixels(bitmap);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = y == 1 && x >= c.begin && x < c.end;
                EXPECT_EQ(pixels.at(x, y), inside ? Color::Black : Transparent) << x << "," << y;
            }
        }
    }
}

// Fills in millimetres at 100 dpi against a table written from the rule:
// pixel (x, y) is covered when its centre lies in [left, right) x [top,
// bottom), the far edges x + width and y + height in single precision, one
// millimetre being 100 / 25.4F pixels. Two fills meet edge to edge; one is
// clipped at the left.
TEST_F(GdiplusStarted, MillimetreFillsCoverTheTabledPixels)
{
    struct Fill {
        REAL x, y, width, height;
    };
    const Fill fills[] = {{0.3F, 0.2F, 0.5F, 0.5F},   // x 1.18..3.15 px, y 0.79..2.76 px
                          {0.8F, 0.2F, 0.5F, 0.5F},   // x 3.15..5.12 px
                          {1.9F, 0.7F, 1.2F, 0.6F},   // x 7.48..12.2 px, y 2.76..5.12 px
                          {-0.2F, 1.2F, 0.4F, 0.4F}}; // x -0.79..0.79 px, y 4.72..6.30 px
    const char* expected[] = {
        "00000000000000", "01111000000000", "01111000000000", "00000001111100", "00000001111100", "10000000000000",
    };
    Bitmap bitmap(14, 6);
    bitmap.SetResolution(100, 100);
    Graphics graphics(&bitmap);
    ASSERT_EQ(graphics.SetPageUnit(UnitMillimeter), Ok);
    const SolidBrush black(Color(Color::Black));
    for (const Fill& f : fills)
        ASSERT_EQ(graphics.FillRectangle(&black, f.x, f.y, f.width, f.height), Ok);
    const auto pixels = ReadPixels(bitmap);
    for (int y = 0; y < 6; ++y) {
        std::string row;
        for (int x = 0; x < 14; ++x)
            row += pixels.at(x, y) == Color::Black ? '1' : '0';
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
}

// Modules of 0.7 mm at 300 dpi (8.27 px) laid edge to edge as a checkerboard
// of half-transparent black and white: a pixel covered twice would be more
// opaque, one missed transparent; every module is 8 or 9 pixels across.
TEST_F(GdiplusStarted, AdjacentMillimetreFillsTileWithoutGapOrOverlap)
{
    constexpr float module = 0.7F;
    constexpr int count = 20;
    constexpr ARGB halfBlack = 0x80000000u;
    constexpr ARGB halfWhite = 0x80FFFFFFu;
    Bitmap bitmap(170, 170);
    bitmap.SetResolution(300, 300);
    Graphics graphics(&bitmap);
    graphics.SetPageUnit(UnitMillimeter);
    const SolidBrush black{Color(halfBlack)};
    const SolidBrush white{Color(halfWhite)};
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j)
            graphics.FillRectangle((i + j) % 2 ? &white : &black, static_cast<float>(j * static_cast<double>(module)),
                                   static_cast<float>(i * static_cast<double>(module)), module, module);
    }
    const auto pixels = ReadPixels(bitmap);
    const int covered = static_cast<int>(std::lround(count * module * 300 / 25.4)); // 165
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const ARGB argb = pixels.at(x, y);
            if (x < covered && y < covered)
                ASSERT_TRUE(argb == halfBlack || argb == halfWhite) << x << "," << y << ": " << std::hex << argb;
            else
                ASSERT_EQ(argb, Transparent) << x << "," << y;
        }
    }
    for (const bool alongRow : {true, false}) {
        int runs = 0;
        for (int start = 0; start < covered; ++runs) {
            int end = start;
            while (end < covered &&
                   (alongRow ? pixels.at(end, 0) == pixels.at(start, 0) : pixels.at(0, end) == pixels.at(0, start)))
                ++end;
            EXPECT_GE(end - start, 8) << "run at " << start;
            EXPECT_LE(end - start, 9) << "run at " << start;
            start = end;
        }
        EXPECT_EQ(runs, count);
    }
}

// Opaque spans of every length from 0 to 200 pixels at ten starting columns
// (so at every alignment of the row's memory) cover exactly their pixels:
// the short spans' stores and the long spans' vector stores alike.
TEST_F(GdiplusStarted, OpaqueSpansOfEveryLengthAndAlignment)
{
    constexpr INT width = 220;
    constexpr ARGB colour = 0xFF123456u;
    const SolidBrush brush{Color(colour)};
    for (INT start = 0; start < 10; ++start) {
        for (INT length = 0; length <= 200; ++length) {
            Bitmap bitmap(width, 3);
            Graphics graphics(&bitmap);
            ASSERT_EQ(graphics.SetPageUnit(UnitPixel), Ok);
            ASSERT_EQ(graphics.FillRectangle(&brush, start, 1, length, 1), Ok);
            const auto pixels = ReadPixels(bitmap);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool inside = y == 1 && x >= start && x < start + length;
                    ASSERT_EQ(pixels.at(x, y), inside ? colour : Transparent)
                        << "start " << start << " length " << length << " at " << x << "," << y;
                }
        }
    }
}

} // namespace
