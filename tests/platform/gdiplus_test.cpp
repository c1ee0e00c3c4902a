// The GDI+ stand-in as a host uses it: creation and its failures, the
// last-status rule, read-back through GetPixel and LockBits, page units and
// the pixel-centre rule of rectangle fills. Every case runs in a fresh process.
#include "support/bitmap_pixels.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Gdiplus;
using ecc200::test::ReadPixels;

constexpr ARGB Transparent = 0;

class GdiplusStarted : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok); }
    void TearDown() override { GdiplusShutdown(token); }

    GdiplusStartupInput input;
    ULONG_PTR token = 0;
};

TEST(GdiplusStartup, NothingIsCreatedBeforeStartup)
{
    Bitmap early(2, 2);
    EXPECT_EQ(early.GetLastStatus(), GdiplusNotInitialized);

    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    Bitmap late(2, 2);
    EXPECT_EQ(late.GetLastStatus(), Ok);
    GdiplusShutdown(token);
}

TEST_F(GdiplusStarted, NewBitmapIsTransparentArgbAt96Dpi)
{
    Bitmap bitmap(3, 2, PixelFormat32bppARGB);
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    EXPECT_EQ(bitmap.GetWidth(), 3u);
    EXPECT_EQ(bitmap.GetHeight(), 2u);
    EXPECT_EQ(bitmap.GetPixelFormat(), 0x26200A);
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 96.0F);
    EXPECT_EQ(bitmap.GetVerticalResolution(), 96.0F);
    Color color(0xFF123456);
    EXPECT_EQ(bitmap.GetPixel(2, 1, &color), Ok);
    EXPECT_EQ(color.GetValue(), Transparent);
    const auto pixels = ReadPixels(bitmap);
    EXPECT_EQ(pixels.width, 3);
    EXPECT_EQ(pixels.argb, std::vector<ARGB>(6, Transparent));
    EXPECT_EQ(bitmap.GetLastStatus(), Ok);
}

TEST_F(GdiplusStarted, HeapObjectsGoThroughGdipAllocAndVirtualDestructors)
{
    std::unique_ptr<Image> image(new Bitmap(4, 4));
    EXPECT_EQ(image->GetLastStatus(), Ok);
    std::unique_ptr<Graphics> graphics(Graphics::FromImage(image.get()));
    std::unique_ptr<Brush> brush(new SolidBrush(Color(Color::White)));
    EXPECT_EQ(graphics->FillRectangle(brush.get(), 0, 0, 4, 4), Ok);
}

TEST_F(GdiplusStarted, CreationFailuresAndTheirStatus)
{
    struct Case {
        const char* name;
        INT width, height;
        Status status;
    };
    const Case cases[] = {
        {"ZeroWidth", 0, 5, InvalidParameter},
        {"ZeroHeight", 5, 0, InvalidParameter},
        {"NegativeWidth", -1, 5, InvalidParameter},
        {"Negative", INT_MIN, INT_MIN, InvalidParameter},
        // 4 x width x height must fit a signed 32-bit int; nothing is allocated.
        {"JustOver2GiB", 23171, 23171, OutOfMemory},
        {"StrideOverflows", 536870912, 1, OutOfMemory},
        {"Largest", INT_MAX, INT_MAX, OutOfMemory},
        {"TallColumn", 1, INT_MAX, OutOfMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap(c.width, c.height);
        EXPECT_EQ(bitmap.GetLastStatus(), c.status);
        EXPECT_EQ(bitmap.GetLastStatus(), Ok) << "reported once";
        // Every later call fails without effect.
        EXPECT_EQ(bitmap.SetResolution(300, 300), InvalidParameter);
        EXPECT_EQ(bitmap.GetWidth(), 0u);
        Color color;
        EXPECT_EQ(bitmap.GetPixel(0, 0, &color), InvalidParameter);
        BitmapData data{};
        EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
        Graphics graphics(&bitmap);
        EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);
        const SolidBrush black(Color(Color::Black));
        EXPECT_EQ(graphics.FillRectangle(&black, 0, 0, 1, 1), InvalidParameter);
        EXPECT_EQ(bitmap.GetLastStatus(), InvalidParameter);
    }
}

TEST_F(GdiplusStarted, SetResolutionRefusesWhatIsNoResolution)
{
    Bitmap bitmap(1, 1);
    EXPECT_EQ(bitmap.SetResolution(300.0F, 150.0F), Ok);
    for (const REAL bad : {0.0F, -1.0F, NAN, INFINITY}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(bitmap.SetResolution(bad, bad), InvalidParameter);
        EXPECT_EQ(bitmap.GetLastStatus(), InvalidParameter);
    }
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 300.0F);
    EXPECT_EQ(bitmap.GetVerticalResolution(), 150.0F);
}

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
    const Fill fills[] = {{0.3F, 0.2F, 0.5F, 0.5F},  // x 1.18..3.15 px, y 0.79..2.76 px
                          {0.8F, 0.2F, 0.5F, 0.5F},  // x 3.15..5.12 px
                          {1.9F, 0.7F, 1.2F, 0.6F},  // x 7.48..12.2 px, y 2.76..5.12 px
                          {-0.2F, 1.2F, 0.4F, 0.4F}}; // x -0.79..0.79 px, y 4.72..6.30 px
    const char* expected[] = {
        "00000000000000", "01111000000000", "01111000000000",
        "00000001111100", "00000001111100", "10000000000000",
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

TEST_F(GdiplusStarted, PageUnitsScaleByTheResolution)
{
    struct Case {
        const char* name;
        Unit unit;
        REAL width;
    };
    // 36 pixels at 72 dpi in every unit.
    const Case cases[] = {{"Display", UnitDisplay, 36},    {"Pixel", UnitPixel, 36},
                          {"Point", UnitPoint, 36},        {"Inch", UnitInch, 0.5F},
                          {"Document", UnitDocument, 150}, {"Millimeter", UnitMillimeter, 12.7F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap(100, 40);
        bitmap.SetResolution(72, 72);
        Graphics graphics(&bitmap);
        EXPECT_EQ(graphics.SetPageUnit(c.unit), Ok);
        EXPECT_EQ(graphics.GetPageUnit(), c.unit);
        const SolidBrush black(Color(Color::Black));
        graphics.FillRectangle(&black, 0.0F, 0.0F, c.width, c.width);
        const auto pixels = ReadPixels(bitmap);
        EXPECT_EQ(pixels.at(35, 35), Color::Black);
        EXPECT_EQ(pixels.at(36, 35), Transparent);
        EXPECT_EQ(pixels.at(35, 36), Transparent);
    }
    Bitmap bitmap(1, 1);
    Graphics graphics(&bitmap);
    EXPECT_EQ(graphics.SetPageUnit(UnitWorld), InvalidParameter);
}

TEST_F(GdiplusStarted, FillsCompositeSourceOver)
{
    Bitmap bitmap(1, 1);
    Graphics graphics(&bitmap);
    const SolidBrush white(Color(Color::White));
    const SolidBrush halfBlack(Color(128, 0, 0, 0));
    const SolidBrush clear(Color(0x00FF0000));
    graphics.FillRectangle(&white, 0, 0, 1, 1);
    graphics.FillRectangle(&halfBlack, 0, 0, 1, 1);
    graphics.FillRectangle(&clear, 0, 0, 1, 1);
    Color color;
    bitmap.GetPixel(0, 0, &color);
    EXPECT_EQ(color.GetValue(), 0xFF7F7F7Fu);
}

TEST_F(GdiplusStarted, LockBitsGivesRowsInPlace)
{
    Bitmap bitmap(5, 4);
    Graphics graphics(&bitmap);
    const SolidBrush black(Color(Color::Black));
    graphics.FillRectangle(&black, 2, 1, 1, 2); // column 2, rows 1 and 2

    const Rect area(1, 1, 3, 2);
    BitmapData data{};
    ASSERT_EQ(bitmap.LockBits(&area, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(data.Width, 3u);
    EXPECT_EQ(data.Height, 2u);
    EXPECT_EQ(data.Stride, 20);
    EXPECT_EQ(data.PixelFormat, PixelFormat32bppARGB);
    const auto* rows = static_cast<ARGB*>(data.Scan0);
    EXPECT_EQ(rows[0], Transparent);
    EXPECT_EQ(rows[1], Color::Black);
    EXPECT_EQ(rows[5 + 1], Color::Black);
    static_cast<ARGB*>(data.Scan0)[0] = 0xFF00FF00; // written in place

    // While locked: no second lock, no reading, no drawing.
    BitmapData other{};
    EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &other), WrongState);
    Color color;
    EXPECT_EQ(bitmap.GetPixel(0, 0, &color), ObjectBusy);
    EXPECT_EQ(graphics.FillRectangle(&black, 0, 0, 1, 1), ObjectBusy);
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    EXPECT_EQ(bitmap.UnlockBits(&data), WrongState);

    EXPECT_EQ(bitmap.GetPixel(1, 1, &color), Ok);
    EXPECT_EQ(color.GetValue(), 0xFF00FF00u);
    EXPECT_EQ(bitmap.GetPixel(0, 0, &color), Ok);
    EXPECT_EQ(color.GetValue(), Transparent);

    const Rect outside(3, 0, 3, 1);
    EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
    EXPECT_EQ(bitmap.LockBits(nullptr, 0, PixelFormat32bppARGB, &data), InvalidParameter);
    EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, 0x21808, &data), NotImplemented); // 24 bpp RGB
    EXPECT_EQ(bitmap.GetPixel(5, 0, &color), InvalidParameter);
    EXPECT_EQ(bitmap.GetPixel(-1, 0, &color), InvalidParameter);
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

// One fill of a drawing sequence. A whole-bitmap fill is given in pixels,
// so that it can also be drawn as two exact halves.
struct Step {
    const char* name;
    Unit unit;
    REAL x, y, width, height;
    ARGB colour;
    bool wholeBitmap;
};

// The stand-in leaves a bitmap's background owed while no pixel of it has
// been read or drawn over, and reuses the rows of a fill for the next one
// with the same top and bottom. The same fills drawn so that neither applies
// (whole-bitmap fills as two halves, a new context for each fill) give the
// same pixels after every step, through GetPixel and through LockBits.
TEST_F(GdiplusStarted, FastFillsGiveThePixelsOfPlainOnes)
{
    constexpr INT width = 7;
    constexpr INT height = 6;
    const Step steps[] = {
        {"white background", UnitPixel, 0, 0, width, height, Color::White, true},
        {"module", UnitMillimeter, 0.2F, 0.1F, 0.3F, 0.25F, Color::Black, false},
        {"same rows, further right", UnitMillimeter, 0.45F, 0.1F, 0.1F, 0.25F, 0xFF00FF00, false},
        {"same numbers in pixels: no row centre inside", UnitPixel, 0.2F, 0.1F, 3, 0.25F, 0xFFFF0000, false},
        {"translucent over everything", UnitPixel, 0, 0, width, height, 0x80FF0000, true},
        {"opaque over everything again", UnitPixel, 0, 0, width, height, 0xFF0000FF, true},
        {"translucent in the middle", UnitMillimeter, 0.1F, 0.2F, 0.4F, 0.3F, 0x40FFFFFF, false},
        {"lowest row only", UnitPixel, 1, 5, 4, 1, Color::Black, false},
        {"clear over everything", UnitPixel, 0, 0, width, height, Transparent, true},
    };
    Bitmap fast(width, height);
    Bitmap plain(width, height);
    ASSERT_EQ(fast.SetResolution(254, 254), Ok); // 10 pixels to the millimetre
    ASSERT_EQ(plain.SetResolution(254, 254), Ok);
    Graphics fastGraphics(&fast);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const SolidBrush brush{Color(step.colour)};
        fastGraphics.SetPageUnit(step.unit);
        ASSERT_EQ(fastGraphics.FillRectangle(&brush, step.x, step.y, step.width, step.height), Ok);
        {
            Graphics plainGraphics(&plain);
            plainGraphics.SetPageUnit(step.unit);
            if (step.wholeBitmap) {
                plainGraphics.FillRectangle(&brush, 0, 0, width, height / 2);
                plainGraphics.FillRectangle(&brush, 0, height / 2, width, height - height / 2);
            } else {
                plainGraphics.FillRectangle(&brush, step.x, step.y, step.width, step.height);
            }
        }
        const auto expected = ReadPixels(plain).argb;
        for (INT y = 0; y < height; ++y) {
            for (INT x = 0; x < width; ++x) {
                Color colour;
                ASSERT_EQ(fast.GetPixel(x, y, &colour), Ok);
                ASSERT_EQ(colour.GetValue(), expected[static_cast<std::size_t>(y) * width + x]) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ReadPixels(fast).argb, ReadPixels(plain).argb);
}

// What a host writes through LockBits stays until a fill covers it, and a
// whole-bitmap fill afterwards replaces all of it.
TEST_F(GdiplusStarted, WholeBitmapFillReplacesWhatLockBitsWrote)
{
    Bitmap bitmap(3, 2);
    Graphics graphics(&bitmap);
    const SolidBrush white(Color(Color::White));
    graphics.FillRectangle(&white, 0, 0, 3, 2);
    BitmapData data{};
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    static_cast<ARGB*>(data.Scan0)[4] = 0xFF123456; // (1, 1)
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    Color colour;
    bitmap.GetPixel(1, 1, &colour);
    EXPECT_EQ(colour.GetValue(), 0xFF123456u);
    const SolidBrush black(Color(Color::Black));
    graphics.FillRectangle(&black, 0, 0, 3, 2);
    EXPECT_EQ(ReadPixels(bitmap).argb, std::vector<ARGB>(6, Color::Black));
}

} // namespace
