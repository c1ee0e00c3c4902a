// KZPB7createCode with the real GDI+: pixel size and resolution, the pixels
// at module centres and in the margins, the failure of an impossible size, and
// one PNG per resolution written with GDI+'s own encoder for the native reader.
#include "faces/kzpb7/windows/demo/gdiplus_encoder.h"
#include "loaded_dll.h"
#include "tests/faces/kzpb7/page_sizes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ecc200::windows_test {
namespace {

using Gdiplus::Bitmap;

constexpr double MillimetresPerInch = 25.4F; // as the library holds it
constexpr Gdiplus::ARGB White = 0xFFFFFFFF;
constexpr Gdiplus::ARGB Black = 0xFF000000;

// The host owns the bitmap and destroys it with delete.
using OwnedBitmap = std::unique_ptr<Bitmap>;

Gdiplus::ARGB PixelAt(Bitmap& bitmap, int x, int y)
{
    Gdiplus::Color color;
    EXPECT_EQ(bitmap.GetPixel(x, y, &color), Gdiplus::Ok) << x << "," << y;
    return color.GetValue();
}

struct Layout {
    float moduleSize, marginX, marginY;
};

// Every module centre shows its module; every pixel clear of the symbol
// (by one pixel, for the rasteriser's choice at the edges) is white.
void ExpectSymbolPixels(Bitmap& bitmap, const std::string& pattern, int size, const Layout& layout, float dpi)
{
    const double pixelsPerMm = dpi / MillimetresPerInch;
    int wrong = 0;
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            const int x = static_cast<int>(((col + 0.5) * layout.moduleSize + layout.marginX) * pixelsPerMm);
            const int y = static_cast<int>(((row + 0.5) * layout.moduleSize + layout.marginY) * pixelsPerMm);
            const bool dark = pattern[static_cast<std::size_t>(row * size + col)] == '1';
            wrong += PixelAt(bitmap, x, y) != (dark ? Black : White);
        }
    }
    EXPECT_EQ(wrong, 0) << "module centres of the wrong colour";

    const double left = layout.marginX * pixelsPerMm - 1, top = layout.marginY * pixelsPerMm - 1;
    const double right = (layout.marginX + size * layout.moduleSize) * pixelsPerMm + 1;
    const double bottom = (layout.marginY + size * layout.moduleSize) * pixelsPerMm + 1;
    const int width = static_cast<int>(bitmap.GetWidth()), height = static_cast<int>(bitmap.GetHeight());
    int dark = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x + 1 < left || y + 1 < top || x > right || y > bottom)
                dark += PixelAt(bitmap, x, y) != White;
    EXPECT_EQ(dark, 0) << "margin pixels that are not white";
}

TEST_F(Ecc200Dll, CreateCodeSizesPixelsAndPng)
{
    struct Case {
        const char* name;
        std::string data;
        Layout layout;
        float dpi;
        int width, height, modules;
    };
    const Case cases[] = {
        {"Defaults_96dpi", "Datamatrix", {1.0F, 5.0F, 5.0F}, 96.0F, 98, 98, 16},
        {"Defaults_300dpi", "Datamatrix", {1.0F, 5.0F, 5.0F}, 300.0F, 307, 307, 16},
        {"Defaults_600dpi", "Datamatrix", {1.0F, 5.0F, 5.0F}, 600.0F, 614, 614, 16},
        {"Digits_UnequalMargins_300dpi", "123456", {0.5F, 2.0F, 3.0F}, 300.0F, 106, 129, 10},
    };
    CLSID png{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.setModuleSize(c.layout.moduleSize);
        api.setMarginX(c.layout.marginX);
        api.setMarginY(c.layout.marginY);
        std::string data = c.data;
        api.setDataToEncode(data.data());
        const OwnedBitmap bitmap{api.createCode(c.dpi)};
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(api.getSymbolRows(), c.modules);
        EXPECT_EQ(bitmap->GetWidth(), static_cast<UINT>(c.width));
        EXPECT_EQ(bitmap->GetHeight(), static_cast<UINT>(c.height));
        EXPECT_EQ(bitmap->GetHorizontalResolution(), c.dpi);
        EXPECT_EQ(bitmap->GetVerticalResolution(), c.dpi);
        EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat32bppARGB);

        char* pattern = api.bitpatternDatamatrix(data.data());
        ASSERT_NE(pattern, nullptr);
        const std::string modules(pattern, static_cast<std::size_t>(c.modules * c.modules));
        std::free(pattern);
        ExpectSymbolPixels(*bitmap, modules, c.modules, c.layout, c.dpi);

        // GDI+ has been started by the library; its encoders are there for the host.
        ASSERT_TRUE(FindGdiplusEncoder(L"image/png", png));
        const std::wstring file = std::wstring(c.name, c.name + std::string_view(c.name).size()) + L".png";
        EXPECT_EQ(bitmap->Save(file.c_str(), &png, nullptr), Gdiplus::Ok);
    }
}

TEST_F(Ecc200Dll, CreateCodeFailures)
{
    // No pixel can be had at 0 dpi: a bitmap object that reports the failure.
    const OwnedBitmap none{api.createCode(0.0F)};
    ASSERT_NE(none, nullptr);
    EXPECT_NE(none->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(api.getSymbolRows(), 16);

    // Data that no symbol holds: null, and the last symbol's size stays.
    std::string digits(3118, '1');
    api.setDataToEncode(digits.data());
    EXPECT_EQ(api.createCode(300.0F), nullptr);
    EXPECT_EQ(api.getSymbolRows(), 16);
    EXPECT_EQ(api.getSymbolCols(), 16);
}

// GDI+ accepts pages whose 32-bit byte count wraps past 4 GiB and then
// writes past the few bytes it allocated; the library refuses every page past
// the 2 GiB limit before GDI+ sees it. Each page comes back as an object, not
// Ok and 0 pixels wide past the limit; within it, Ok with the page's size, or
// a failure where a 32-bit process cannot have 2 GiB at once.
TEST_F(Ecc200Dll, CreateCodeRefusesPagesPastTheLimit)
{
    using namespace ecc200::test;
    for (const PageCase& page : PageScan) {
        SCOPED_TRACE(page.name);
        api.setModuleSize(0);
        api.setMarginX(MarginFor(page.width));
        api.setMarginY(MarginFor(page.height));
        const OwnedBitmap bitmap{api.createCode(PageScanDpi)};
        ASSERT_NE(bitmap, nullptr);
        const Gdiplus::Status status = bitmap->GetLastStatus(); // read once: reading resets it
        if (!PageFits(page)) {
            EXPECT_NE(status, Gdiplus::Ok);
            EXPECT_EQ(bitmap->GetWidth(), 0U);
        } else if (status == Gdiplus::Ok) {
            EXPECT_EQ(bitmap->GetWidth(), static_cast<UINT>(page.width));
            EXPECT_EQ(bitmap->GetHeight(), static_cast<UINT>(page.height));
        }
    }
    // The two pages that brought hosts down: 144 x 144 modules at 5,405 dpi
    // (32,770 pixels a side), and margins of 1e6 mm at 300 dpi.
    std::string digits(3116, '7');
    api.setDataToEncode(digits.data());
    api.setModuleSize(1);
    api.setMarginX(5);
    api.setMarginY(5);
    const OwnedBitmap largest{api.createCode(5405)};
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(api.getSymbolRows(), 144);
    EXPECT_NE(largest->GetLastStatus(), Gdiplus::Ok);
    api.resetToDefaults();
    api.setModuleSize(0);
    api.setMarginX(1e6F);
    api.setMarginY(1e6F);
    const OwnedBitmap margins{api.createCode(300)};
    ASSERT_NE(margins, nullptr);
    EXPECT_NE(margins->GetLastStatus(), Gdiplus::Ok);
    // Sides alone are no limit: a page wider than 32,767 pixels is drawn.
    api.resetToDefaults();
    api.setMarginX(MarginFor(40000) - 8); // 16 modules of 1 mm, margins of about 2 m
    const OwnedBitmap wide{api.createCode(PageScanDpi)};
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->GetLastStatus(), Gdiplus::Ok);
    EXPECT_GT(wide->GetWidth(), 40000U - 2);
    Gdiplus::Color centre;
    EXPECT_EQ(wide->GetPixel(static_cast<INT>(wide->GetWidth() / 2), 60, &centre), Gdiplus::Ok);
}

// GDI+ may start a thread of its own on the first KZPB7createCode; the
// settings made before it stay in force for the calls after it.
TEST_F(Ecc200Dll, CreateCodeKeepsSettingsAcrossGdiplusStart)
{
    api.setModuleSize(2.0F);
    api.setMarginX(0.0F);
    api.setMarginY(0.0F);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        const OwnedBitmap bitmap{api.createCode(254.0F)}; // 10 px per mm
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetWidth(), 320U); // 16 modules of 2 mm
        EXPECT_EQ(api.getModuleSize(), 2.0F);
    }
}

} // namespace
} // namespace ecc200::windows_test
