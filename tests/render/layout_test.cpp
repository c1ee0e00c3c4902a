// The shared rasterisation: the bitmap's pixel size in its exact order and
// precision, and the pixel-centre rule along one axis.
#include "render/layout.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

using ecc200::BitmapPixelSize;
using ecc200::CoveredPixels;
using ecc200::MillimetresToPixels;

TEST(BitmapPixelSize, ExactOrderAndPrecision)
{
    struct Case {
        const char* name;
        float dpi, moduleSize, marginX, marginY;
        int modules, width, height;
    };
    const Case cases[] = {
        {"Defaults_300", 300, 1, 5, 5, 16, 307, 307},
        {"TenthInch_300", 300, 2.54F, 0, 0, 22, 660, 660},  // 659 with 25.4 in double
        {"SevenTenths_254", 254, 0.7F, 0, 0, 18, 125, 125}, // 126 without the float 0.7
        {"Margins_300", 300, 0.5F, 2, 3, 10, 106, 129},
        {"EmptyPage", 300, -1, 5, 5, 10, 0, 0},
        {"NegativeTruncatesTowardZero", 25.4F, -1, 4.75F, 4.75F, 10, 0, 0}, // -0.5 px
        {"NegativePage", 25.4F, -1, 0.25F, 0.25F, 10, -9, -9},              // -9.5 px
        {"NaN", NAN, 1, 5, 5, 16, 0, 0},
        {"Infinite", INFINITY, 1, 5, 5, 16, 0, 0},
        {"BeyondInt", FLT_MAX, 1, 5, 5, 16, 0, 0},
        {"NegativeBeyondInt", -FLT_MAX, 1, 5, 5, 16, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = BitmapPixelSize(c.dpi, c.moduleSize, c.marginX, c.marginY, c.modules, c.modules);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(CoveredPixels, CentresInsideLeftInclusiveRightExclusive)
{
    struct Case {
        const char* name;
        double start, end;
        int limit, begin, finish;
    };
    const Case cases[] = {
        {"Whole", 0, 10, 10, 0, 10},       {"StartOnCentre", 2.5, 4, 10, 2, 4},
        {"EndOnCentre", 2, 4.5, 10, 2, 4}, {"BetweenCentres", 2.6, 3.4, 10, 0, 0},
        {"Clipped", -5, 50, 10, 0, 10},    {"Reversed", 5, 2, 10, 0, 0},
        {"NaN", NAN, 4, 10, 0, 0},         {"Infinite", -INFINITY, INFINITY, 10, 0, 10},
        {"NoPixels", 0, 10, 0, 0, 0},      {"FarOutside", 1e300, 2e300, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto span = CoveredPixels(c.start, c.end, c.limit);
        EXPECT_EQ(span.end - span.begin, c.finish - c.begin);
        if (c.finish > c.begin) {
            EXPECT_EQ(span.begin, c.begin);
            EXPECT_EQ(span.end, c.finish);
        }
    }
}

// Neighbouring modules share their edge, so they meet exactly; at 0.7 mm and
// 300 dpi (8.27 px) each is 8 or 9 pixels.
TEST(CoveredPixels, NeighbouringModulesTile)
{
    int previousEnd = 0;
    for (int j = 0; j < 144; ++j) {
        const auto span =
            CoveredPixels(MillimetresToPixels(j * 0.7, 300), MillimetresToPixels((j + 1) * 0.7, 300), 1 << 20);
        EXPECT_EQ(span.begin, previousEnd);
        EXPECT_GE(span.end - span.begin, 8);
        EXPECT_LE(span.end - span.begin, 9);
        previousEnd = span.end;
    }
}

} // namespace
