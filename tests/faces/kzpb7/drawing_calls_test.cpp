// The GDI+ calls KZPB7createCode makes, seen by wrapping the stand-in's flat
// functions (the face and the stand-in are linked in statically, and the
// linker's --wrap=NAME, tests/CMakeLists.txt, sends the face's calls of NAME
// to __wrap_NAME here; each forwards to the stand-in's __real_NAME). One
// white background fill in pixel units, then one black fill per dark module
// in millimetres, then the brushes and the context released.
#include "faces/kzpb7/bitmap_checks.h"
#include "faces/kzpb7/page_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Fill {
    Gdiplus::GpBrush* brush;
    float x, y, width, height;
    Gdiplus::Unit unit;
};

struct CallLog {
    std::vector<Fill> fills;
    std::vector<std::string> releases;
    Gdiplus::GpBrush* whiteBrush = nullptr;
    Gdiplus::GpBrush* blackBrush = nullptr;
    Gdiplus::Unit unit = Gdiplus::UnitDisplay;
    bool failAllocation = false;
    std::vector<ecc200::PixelSize> bitmapsAsked; // of GdipCreateBitmapFromScan0
    bool refuseBitmaps = false;                  // answer OutOfMemory without creating anything
} calls;

} // namespace

namespace Gdiplus::DllExports {
extern "C" {

// The stand-in's own functions, as --wrap names them.
void* __real_GdipAlloc(std::size_t size);
Status __real_GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                        GpBitmap** bitmap);
Status __real_GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
Status __real_GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
Status __real_GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status __real_GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
Status __real_GdipDeleteBrush(GpBrush* brush);
Status __real_GdipDeleteGraphics(GpGraphics* graphics);

void* __wrap_GdipAlloc(std::size_t size)
{
    return calls.failAllocation ? nullptr : __real_GdipAlloc(size);
}

Status __wrap_GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                        GpBitmap** bitmap)
{
    calls.bitmapsAsked.push_back({width, height});
    if (calls.refuseBitmaps) {
        *bitmap = nullptr;
        return OutOfMemory;
    }
    return __real_GdipCreateBitmapFromScan0(width, height, stride, format, scan0, bitmap);
}

Status __wrap_GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    const Status status = __real_GdipCreateSolidFill(color, brush);
    (color == 0xFFFFFFFFu ? calls.whiteBrush : calls.blackBrush) = *brush;
    return status;
}

Status __wrap_GdipSetPageUnit(GpGraphics* graphics, GpUnit unit)
{
    calls.unit = unit;
    return __real_GdipSetPageUnit(graphics, unit);
}

Status __wrap_GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    calls.fills.push_back({brush, x, y, width, height, calls.unit});
    return __real_GdipFillRectangle(graphics, brush, x, y, width, height);
}

Status __wrap_GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    calls.fills.push_back({brush, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                           static_cast<float>(height), calls.unit});
    return __real_GdipFillRectangleI(graphics, brush, x, y, width, height);
}

Status __wrap_GdipDeleteBrush(GpBrush* brush)
{
    calls.releases.push_back(brush == calls.whiteBrush ? "white" : "black");
    return __real_GdipDeleteBrush(brush);
}

Status __wrap_GdipDeleteGraphics(GpGraphics* graphics)
{
    calls.releases.push_back("graphics");
    return __real_GdipDeleteGraphics(graphics);
}

} // extern "C"
} // namespace Gdiplus::DllExports

namespace {

using ecc200::test::OwnedBitmap;

TEST(DrawingCalls, BackgroundThenOneFillPerDarkModule)
{
    KZPB7setModuleSize(0.7F);
    KZPB7setMarginX(2.5F);
    OwnedBitmap bitmap(KZPB7createCode(300));
    ASSERT_NE(bitmap, nullptr);
    const auto symbol = ecc200::encode("Datamatrix", {.encodation = ecc200::Encodation::Standard});
    ASSERT_TRUE(symbol);

    ASSERT_FALSE(calls.fills.empty());
    const Fill& background = calls.fills.front();
    EXPECT_EQ(background.brush, calls.whiteBrush);
    EXPECT_EQ(background.unit, Gdiplus::UnitPixel);
    EXPECT_EQ(background.x, 0.0F);
    EXPECT_EQ(background.y, 0.0F);
    EXPECT_EQ(background.width, static_cast<float>(bitmap->GetWidth()));
    EXPECT_EQ(background.height, static_cast<float>(bitmap->GetHeight()));

    std::vector<Fill> expected;
    for (int row = 0; row < symbol->rows; ++row) {
        for (int column = 0; column < symbol->cols; ++column) {
            if (symbol->dark(row, column))
                // The edges in double, then rounded to single precision.
                expected.push_back({calls.blackBrush, static_cast<float>(column * static_cast<double>(0.7F) + 2.5),
                                    static_cast<float>(row * static_cast<double>(0.7F) + 5.0), 0.7F, 0.7F,
                                    Gdiplus::UnitMillimeter});
        }
    }
    ASSERT_EQ(calls.fills.size(), expected.size() + 1);
    EXPECT_EQ(expected.size(), 143u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Fill& fill = calls.fills[i + 1];
        EXPECT_EQ(fill.brush, expected[i].brush);
        EXPECT_EQ(fill.x, expected[i].x);
        EXPECT_EQ(fill.y, expected[i].y);
        EXPECT_EQ(fill.width, 0.7F);
        EXPECT_EQ(fill.height, 0.7F);
        EXPECT_EQ(fill.unit, Gdiplus::UnitMillimeter);
    }
    EXPECT_EQ(calls.releases, (std::vector<std::string>{"black", "white", "graphics"}));
}

TEST(DrawingCalls, FailedBitmapDrawsNothingAndReleasesEverything)
{
    OwnedBitmap bitmap(KZPB7createCode(0));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
    Gdiplus::Color color;
    EXPECT_NE(bitmap->GetPixel(0, 0, &color), Gdiplus::Ok);
    // The fills are still made, on no context, and change nothing.
    EXPECT_EQ(calls.fills.size(), 144u);
    EXPECT_EQ(calls.releases, (std::vector<std::string>{"black", "white", "graphics"}));
}

// What GDI+ is asked for: the page itself when it fits the bitmap limit,
// otherwise 0 x 0, so no size whose byte count wraps ever reaches it. The
// bitmaps are refused here, so no page is allocated.
TEST(DrawingCalls, PagesPastTheLimitNeverReachGdiplus)
{
    using namespace ecc200::test;
    calls.refuseBitmaps = true;
    for (const PageCase& page : PageScan) {
        SCOPED_TRACE(page.name);
        const float marginX = MarginFor(page.width), marginY = MarginFor(page.height);
        const auto size = ecc200::BitmapPixelSize(PageScanDpi, 0, marginX, marginY, 16, 16);
        ASSERT_EQ(size.width, page.width);
        ASSERT_EQ(size.height, page.height);
        SetLayout(0, marginX, marginY);
        calls.bitmapsAsked.clear();
        OwnedBitmap bitmap(KZPB7createCode(PageScanDpi));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
        ASSERT_EQ(calls.bitmapsAsked.size(), 1u);
        const ecc200::PixelSize expected = PageFits(page) ? size : ecc200::PixelSize{};
        EXPECT_EQ(calls.bitmapsAsked[0].width, expected.width);
        EXPECT_EQ(calls.bitmapsAsked[0].height, expected.height);
    }
    // The two pages that brought hosts down: 144 x 144 modules at 5,405 dpi
    // (32,770 pixels a side), and margins of 1e6 mm at 300 dpi.
    calls.refuseBitmaps = false;
    struct Layout {
        const char* name;
        std::string data;
        float dpi, moduleSize, margin;
    };
    for (const Layout& c : {Layout{"Largest symbol at 5405 dpi", std::string(3116, '7'), 5405, 1, 5},
                            Layout{"Margins of 1e6 mm", "Datamatrix", 300, 0, 1e6F}}) {
        SCOPED_TRACE(c.name);
        SetData(c.data);
        SetLayout(c.moduleSize, c.margin, c.margin);
        calls.bitmapsAsked.clear();
        OwnedBitmap bitmap(KZPB7createCode(c.dpi));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(bitmap->GetWidth(), 0u);
        ASSERT_EQ(calls.bitmapsAsked.size(), 1u);
        EXPECT_EQ(calls.bitmapsAsked[0].width, 0);
    }
}

TEST(DrawingCalls, NoMemoryForTheBitmapObjectGivesNullAndNoDrawing)
{
    calls.failAllocation = true;
    EXPECT_EQ(KZPB7createCode(300), nullptr);
    calls.failAllocation = false;
    EXPECT_TRUE(calls.fills.empty());
    EXPECT_TRUE(calls.releases.empty());
}

} // namespace
