// The GDI+ stand-in as a host uses it: creation and its failures, the
// last-status rule, read-back through GetPixel and LockBits, page units,
// compositing and the fast fills. Every case runs in a fresh process.
#include "faces/kzpb7/gdiplus/gdiplus_started.h"
#include "support/bitmap_pixels.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Gdiplus;
using ecc200::test::GdiplusStarted;
using ecc200::test::ReadPixels;
using ecc200::test::Transparent;

// Every pixel of `fast` read through GetPixel, as a host reads one, against
// the pixels of `plain` read through LockBits.
void ExpectPixelsThroughGetPixel(Bitmap& fast, Bitmap& plain, INT width, INT height)
{
    const auto expected = ReadPixels(plain).argb;
    for (INT y = 0; y < height; ++y) {
        for (INT x = 0; x < width; ++x) {
            Color colour;
            ASSERT_EQ(fast.GetPixel(x, y, &colour), Ok);
            ASSERT_EQ(colour.GetValue(), expected[static_cast<std::size_t>(y) * width + x]) << x << "," << y;
        }
    }
}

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
// been read or drawn over, reuses the rows of a fill for the next one with
// the same top and bottom, and writes opaque fills over rows that were all
// owed into the first of them only, copying it when something else comes
// (a fill over other rows, a translucent one, a read). The same fills drawn so that neither applies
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
        {"rows overlapping the last ones", UnitPixel, 2, 2, 3, 3, 0xFF00FFFF, false},
        {"lowest rows, never written yet", UnitPixel, 0, 4, 2, 2, Color::Black, false},
        {"the same rows again", UnitPixel, 5, 4, 2, 2, 0xFF00FF00, false},
        {"translucent over those rows", UnitPixel, 1, 4, 3, 2, 0x80FF00FF, false},
        {"translucent over everything", UnitPixel, 0, 0, width, height, 0x80FF0000, true},
        {"opaque over everything again", UnitPixel, 0, 0, width, height, 0xFF0000FF, true},
        {"rows below the top after a whole fill", UnitMillimeter, 0.0F, 0.3F, 0.2F, 0.2F, Color::Black, false},
        {"translucent in the middle", UnitMillimeter, 0.1F, 0.2F, 0.4F, 0.3F, 0x40FFFFFF, false},
        {"lowest row only", UnitPixel, 1, 5, 4, 1, Color::Black, false},
        {"two rows before a whole fill", UnitPixel, 0, 1, width, 2, 0xFF0000FF, false},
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
        ASSERT_NO_FATAL_FAILURE(ExpectPixelsThroughGetPixel(fast, plain, width, height));
    }
    EXPECT_EQ(ReadPixels(fast).argb, ReadPixels(plain).argb);
}

// Fills along one row of modules paint the row band's first row alone only
// while the band stands: a fill from a second context on the same bitmap, a
// lock, a change of page unit or a translucent brush in between must each
// be seen, and the columns a context remembers for an x and width must be
// those of that x and width. Every step is checked against the same fill drawn alone on a
// plain bitmap (a new context each time), pixel by pixel and at the end.
TEST_F(GdiplusStarted, FillsAlongARowSeeWhatCameBetween)
{
    constexpr INT width = 100; // room for spans past the short-span stores
    constexpr INT height = 8;
    struct Fill {
        const char* name;
        int context; // 0 or 1, both on the same bitmap
        bool lockFirst;
        Unit unit;
        REAL x, y, width, height;
        ARGB colour;
    };
    const Fill fills[] = {
        {"background", 0, false, UnitPixel, 0, 0, width, height, Color::White},
        {"module starting a band", 0, false, UnitMillimeter, 0.1F, 0.2F, 0.3F, 0.3F, Color::Black},
        {"same rows", 0, false, UnitMillimeter, 0.5F, 0.2F, 0.2F, 0.3F, 0xFF00FF00},
        {"same rows, past the right edge", 0, false, UnitMillimeter, 9.5F, 0.2F, 2.0F, 0.3F, 0xFF0000FF},
        // 0.13 / 0.035 and 9.117 / 0.035 round to 4 and 260: one entry of
        // the columns each context remembers, which the second must not take
        // for the first's.
        {"a narrow module", 0, false, UnitMillimeter, 0.13F, 0.2F, 0.035F, 0.3F, 0xFF00FF00},
        {"another x for the same entry", 0, false, UnitMillimeter, 9.117F, 0.2F, 0.035F, 0.3F, 0xFFFF00FF},
        {"the first x again", 0, false, UnitMillimeter, 0.13F, 0.2F, 0.035F, 0.3F, 0xFF0000FF},
        {"the same x, wider", 0, false, UnitMillimeter, 0.13F, 0.2F, 0.5F, 0.3F, 0xFF808080},
        {"other rows from the second context", 1, false, UnitMillimeter, 0.0F, 0.6F, 0.4F, 0.2F, 0xFFFF0000},
        {"first rows again from the first", 0, false, UnitMillimeter, 0.8F, 0.2F, 0.2F, 0.3F, Color::Black},
        {"same rows, wide", 0, false, UnitMillimeter, 1.0F, 0.2F, 7.5F, 0.3F, 0xFF00FFFF},
        {"same rows after a lock", 0, true, UnitMillimeter, 0.0F, 0.2F, 0.1F, 0.3F, 0xFF123456},
        {"same rows, translucent", 0, false, UnitMillimeter, 0.3F, 0.2F, 0.4F, 0.3F, 0x80FF00FF},
        {"new band", 0, false, UnitMillimeter, 0.2F, 0.5F, 0.3F, 0.2F, Color::Black},
        {"same numbers in inches", 0, false, UnitInch, 0.2F, 0.5F, 0.3F, 0.2F, 0xFF0000FF},
        {"same rows in millimetres", 0, false, UnitMillimeter, 0.6F, 0.5F, 0.3F, 0.2F, 0xFF00FF00},
        {"same rows from the second context", 1, false, UnitMillimeter, 2.0F, 0.5F, 0.3F, 0.2F, 0xFFFF0000},
        {"and the first again", 0, false, UnitMillimeter, 3.0F, 0.5F, 0.3F, 0.2F, 0xFF00FF00},
        {"empty rows above the bitmap", 0, false, UnitMillimeter, 0.0F, -1.0F, 2.0F, 0.5F, Color::Black},
        {"the same empty rows", 0, false, UnitMillimeter, 2.0F, -1.0F, 2.0F, 0.5F, Color::Black},
    };
    Bitmap fast(width, height);
    Bitmap plain(width, height);
    ASSERT_EQ(fast.SetResolution(254, 254), Ok); // 10 pixels to the millimetre
    ASSERT_EQ(plain.SetResolution(254, 254), Ok);
    Graphics first(&fast);
    Graphics second(&fast);
    Graphics* contexts[] = {&first, &second};
    for (const Fill& fill : fills) {
        SCOPED_TRACE(fill.name);
        if (fill.lockFirst) {
            BitmapData data{};
            ASSERT_EQ(fast.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
            ASSERT_EQ(fast.UnlockBits(&data), Ok);
        }
        const SolidBrush brush{Color(fill.colour)};
        Graphics& context = *contexts[fill.context];
        context.SetPageUnit(fill.unit);
        ASSERT_EQ(context.FillRectangle(&brush, fill.x, fill.y, fill.width, fill.height), Ok);
        {
            Graphics plainGraphics(&plain);
            plainGraphics.SetPageUnit(fill.unit);
            plainGraphics.FillRectangle(&brush, fill.x, fill.y, fill.width, fill.height);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectPixelsThroughGetPixel(fast, plain, width, height));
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
