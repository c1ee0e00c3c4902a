// KZPB7createCode as a host sees it: pixel size and resolution, white
// margins, each module as the bit pattern says, the background at every
// resolution, and the failures. Every case runs in a fresh process, so the
// first call is the one that starts GDI+.
#include "faces/kzpb7/bitmap_checks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace ecc200::test;

TEST(CreateCode, StartsGdiplusOnTheFirstCallOnly)
{
    Gdiplus::Bitmap atLoad(1, 1);
    EXPECT_EQ(atLoad.GetLastStatus(), Gdiplus::GdiplusNotInitialized);

    SetData(std::string(3118, '1')); // does not fit: no platform call at all
    EXPECT_EQ(KZPB7createCode(300), nullptr);
    Gdiplus::Bitmap afterFailure(1, 1);
    EXPECT_EQ(afterFailure.GetLastStatus(), Gdiplus::GdiplusNotInitialized);

    KZPB7resetToDefaults();
    OwnedBitmap bitmap(KZPB7createCode(300));
    ASSERT_NE(bitmap, nullptr);
    Gdiplus::Bitmap afterwards(1, 1);
    EXPECT_EQ(afterwards.GetLastStatus(), Gdiplus::Ok);
}

struct SizeCase {
    const char* name;
    std::string data;
    float moduleSize, marginX, marginY, dpi;
    int symbolSize, width, height;
};

const SizeCase SizeCases[] = {
    {"Defaults_96", "Datamatrix", 1.0F, 5.0F, 5.0F, 96, 16, 98, 98},
    {"Defaults_300", "Datamatrix", 1.0F, 5.0F, 5.0F, 300, 16, 307, 307},
    {"Defaults_600", "Datamatrix", 1.0F, 5.0F, 5.0F, 600, 16, 614, 614},
    {"Digits_72", "123456", 1.0F, 5.0F, 5.0F, 72, 10, 56, 56},
    {"Digits_96", "123456", 1.0F, 5.0F, 5.0F, 96, 10, 75, 75},
    {"Digits_254", "123456", 1.0F, 5.0F, 5.0F, 254, 10, 200, 200},
    {"Digits_300", "123456", 1.0F, 5.0F, 5.0F, 300, 10, 236, 236},
    {"Digits_600", "123456", 1.0F, 5.0F, 5.0F, 600, 10, 472, 472},
    // 25.4 as a float: in double precision this would be 659.
    {"TenthInchModules_300", std::string(40, 'A'), 2.54F, 0.0F, 0.0F, 300, 22, 660, 660},
    // 0.7 is held as 0.699999988 and truncated: not 126.
    {"SevenTenths_254", std::string(36, '7'), 0.7F, 0.0F, 0.0F, 254, 18, 125, 125},
    {"DifferentMargins_300", "123456", 0.5F, 2.0F, 3.0F, 300, 10, 106, 129},
};

TEST(CreateCode, PixelSizeResolutionAndModules)
{
    for (const SizeCase& c : SizeCases) {
        SCOPED_TRACE(c.name);
        SetData(c.data);
        SetLayout(c.moduleSize, c.marginX, c.marginY);
        OwnedBitmap bitmap(KZPB7createCode(c.dpi));
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(KZPB7getSymbolRows(), c.symbolSize);
        EXPECT_EQ(KZPB7getSymbolCols(), c.symbolSize);
        EXPECT_EQ(bitmap->GetWidth(), static_cast<UINT>(c.width));
        EXPECT_EQ(bitmap->GetHeight(), static_cast<UINT>(c.height));
        EXPECT_EQ(bitmap->GetHorizontalResolution(), c.dpi);
        EXPECT_EQ(bitmap->GetVerticalResolution(), c.dpi);
        EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat32bppARGB);

        const auto symbol = ecc200::encode(c.data, {.encodation = ecc200::Encodation::Standard, .tildeEscapes = true});
        ASSERT_TRUE(symbol);
        const ArgbPixels pixels = ReadPixels(*bitmap);
        ExpectOnlyBlackAndWhite(pixels);
        ExpectSymbolDrawn(pixels, *symbol, c.dpi, c.moduleSize, c.marginX, c.marginY);
        Gdiplus::Color corner;
        EXPECT_EQ(bitmap->GetPixel(c.width - 1, c.height - 1, &corner), Gdiplus::Ok);
    }
}

// The recipe of render/layout.h, which the tool's PNG output follows too,
// reproduces the bitmap exactly, pixel for pixel.
TEST(CreateCode, MatchesTheSharedLayoutPixelForPixel)
{
    const DrawLayout layouts[] = {{"Defaults_96", 1, 5, 5, 96},
                                  {"SevenTenths_300", 0.7F, 1.3F, 2.1F, 300},
                                  {"OddSizes_203", 0.33F, 0.9F, 0.45F, 203},
                                  {"Coarse_40", 1.1F, 1, 1, 40}};
    for (const DrawLayout& layout : layouts)
        ExpectLayoutPixels("Pixel for pixel 0123456789", layout);
}

// Below 25.4 dpi a millimetre is less than a pixel; the background still
// covers every pixel (a page of 26 mm is 10 pixels at 10 dpi, 1 at 1 dpi).
TEST(CreateCode, BackgroundCoversEveryPixelAtLowResolutions)
{
    for (const float dpi : {10.0F, 1.0F, 20.0F, 25.0F}) {
        SCOPED_TRACE(dpi);
        OwnedBitmap bitmap(KZPB7createCode(dpi));
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
        const ArgbPixels pixels = ReadPixels(*bitmap);
        EXPECT_EQ(pixels.width, static_cast<int>(26 * dpi / 25.4F));
        ExpectOnlyBlackAndWhite(pixels);
    }
}

// Settings and resolutions that leave no bitmap to draw: an object comes
// back, its last status a failure, and nothing is ever allocated past the
// 32-bit limit. Those that still give a page draw a complete background.
TEST(CreateCode, ImpossibleSizesGiveAFailedBitmapNeverACrash)
{
    struct Case {
        const char* name;
        float dpi, moduleSize, marginX, marginY;
        bool created;
    };
    const Case cases[] = {
        {"DpiZero", 0, 1, 5, 5, false},
        {"DpiNegative", -300, 1, 5, 5, false},
        {"DpiNaN", NAN, 1, 5, 5, false},
        {"DpiInfinite", INFINITY, 1, 5, 5, false},
        {"DpiHuge", 1e9F, 1, 5, 5, false}, // a page of 10^9 pixels: out of memory
        {"DpiLargest", FLT_MAX, 1, 5, 5, false},
        {"DpiTooSmallForAPixel", 0.5F, 1, 5, 5, false},
        {"ModuleZero", 300, 0, 5, 5, true},
        {"ModuleNegative", 300, -1, 5, 5, false},
        {"ModuleNegativeInsideMargins", 300, -0.25F, 5, 5, true},
        {"ModuleHuge", 300, 1e30F, 5, 5, false},
        {"ModuleNaN", 300, NAN, 5, 5, false},
        {"ModuleTooLargeForMemory", 300, 1000, 5, 5, false},
        {"MarginsZero", 300, 1, 0, 0, true},
        {"MarginsNegative", 300, 1, -5, -5, true},
        {"MarginsBeyondThePage", 300, 1, -20, 5, false},
        {"MarginsHuge", 300, 1, 5, 1e30F, false},
        {"MarginsNaN", 300, 1, NAN, 5, false},
        {"MarginsInfinite", 300, 1, 5, -INFINITY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLayout(c.moduleSize, c.marginX, c.marginY);
        OwnedBitmap bitmap(KZPB7createCode(c.dpi));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(KZPB7getSymbolRows(), 16);
        const Gdiplus::Status status = bitmap->GetLastStatus();
        if (!c.created) {
            EXPECT_NE(status, Gdiplus::Ok);
            EXPECT_EQ(bitmap->GetWidth(), 0u);
            continue;
        }
        ASSERT_EQ(status, Gdiplus::Ok);
        const ArgbPixels pixels = ReadPixels(*bitmap);
        EXPECT_GT(pixels.width, 0);
        ExpectOnlyBlackAndWhite(pixels);
    }
}

TEST(CreateCode, DpiZeroStatusIsInvalidParameter)
{
    OwnedBitmap bitmap(KZPB7createCode(0));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::InvalidParameter);
    EXPECT_EQ(KZPB7getSymbolRows(), 16);
}

TEST(CreateCode, DataThatDoNotFitGiveNullAndKeepTheLastSize)
{
    OwnedBitmap first(KZPB7createCode(300));
    ASSERT_NE(first, nullptr);
    SetData(std::string(3118, '1'));
    EXPECT_EQ(KZPB7createCode(300), nullptr);
    EXPECT_EQ(KZPB7getSymbolRows(), 16);
    EXPECT_EQ(KZPB7getSymbolCols(), 16);
}

TEST(CreateCode, EmptyDataGiveTheSmallestSymbol)
{
    SetData("");
    OwnedBitmap bitmap(KZPB7createCode(300));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(KZPB7getSymbolRows(), 10);
    const auto symbol = ecc200::encode("");
    ASSERT_TRUE(symbol);
    ExpectSymbolDrawn(ReadPixels(*bitmap), *symbol, 300, 1, 5, 5);
}

} // namespace
