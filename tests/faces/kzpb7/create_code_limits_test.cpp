// KZPB7createCode at the edges of its float inputs, one at a time and all
// together: whatever the values, a bitmap object whose status says whether it
// holds pixels (never a crash), a page that fits the 32-bit limit whenever it
// does, and the pixels then all black or white. The ASan stage caps any one
// allocation at 2 GiB, so a request past the limit fails the run there.
#include "faces/kzpb7/bitmap_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using namespace ecc200::test;

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr std::int64_t LargestBitmapBytes = std::numeric_limits<std::int32_t>::max();

struct Settings {
    float dpi, moduleSize, marginX, marginY;
};

// The call with these settings: a bitmap object always (the data fit), Ok
// exactly when the page has pixels, fits the limit and the dpi is a
// resolution (a negative dpi times a negative page is a positive pixel size,
// but still no bitmap a host can use).
void ExpectSoundBitmap(const Settings& s)
{
    SetLayout(s.moduleSize, s.marginX, s.marginY);
    OwnedBitmap bitmap(KZPB7createCode(s.dpi));
    ASSERT_NE(bitmap, nullptr);
    const auto page = ecc200::BitmapPixelSize(s.dpi, s.moduleSize, s.marginX, s.marginY, 16, 16);
    const bool allocatable =
        page.width > 0 && page.height > 0 && page.height <= LargestBitmapBytes / (std::int64_t{page.width} * 4);
    const bool resolution = s.dpi > 0 && s.dpi < Inf;
    if (!allocatable || !resolution) {
        EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
        if (!allocatable) {
            EXPECT_EQ(bitmap->GetWidth(), 0u);
        }
        return;
    }
    ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok) << page.width << " x " << page.height;
    EXPECT_EQ(bitmap->GetWidth(), static_cast<UINT>(page.width));
    EXPECT_EQ(bitmap->GetHeight(), static_cast<UINT>(page.height));
    ExpectOnlyBlackAndWhite(ReadPixels(*bitmap));
}

TEST(CreateCodeLimits, EachSettingAtItsEdges)
{
    const Settings defaults{300, 1, 5, 5};
    const float dpis[] = {1e-3F,
                          0.5F,
                          1,
                          1e9F,
                          Nan,
                          Inf,
                          -Inf,
                          -1e-3F,
                          -1,
                          -300,
                          0,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max()};
    const float sizes[] = {0, -0.0F, -1, 1e30F, -1e30F, Nan, Inf, -Inf, 1e-30F, 20};
    for (const float dpi : dpis) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        ExpectSoundBitmap({dpi, defaults.moduleSize, defaults.marginX, defaults.marginY});
    }
    for (const float v : sizes) {
        SCOPED_TRACE("module size or margin " + std::to_string(v));
        ExpectSoundBitmap({defaults.dpi, v, defaults.marginX, defaults.marginY});
        ExpectSoundBitmap({defaults.dpi, defaults.moduleSize, v, defaults.marginY});
        ExpectSoundBitmap({defaults.dpi, defaults.moduleSize, defaults.marginX, v});
    }
}

// Pages just past the 32-bit limit are refused before any allocation.
TEST(CreateCodeLimits, PagesPastTheLimitAreRefused)
{
    for (const float dpi : {600.0F, 2400.0F, 1e5F}) {
        SCOPED_TRACE(dpi);
        // A square page whose side s has 4 s^2 just over 2^31 - 1 bytes.
        const double side = std::ceil(std::sqrt(static_cast<double>(LargestBitmapBytes) / 4)) + 1;
        const auto module = static_cast<float>(side / 16 / (dpi / 25.4));
        SetLayout(module, 0, 0);
        OwnedBitmap bitmap(KZPB7createCode(dpi));
        ASSERT_NE(bitmap, nullptr);
        const auto page = ecc200::BitmapPixelSize(dpi, module, 0, 0, 16, 16);
        ASSERT_GT(std::int64_t{page.width} * page.height, LargestBitmapBytes / 4);
        EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(bitmap->GetWidth(), 0u);
    }
}

TEST(CreateCodeLimits, AllSettingsAtOddValuesTogether)
{
    const float values[] = {0, -1, 1e30F, Nan, Inf, 1e-3F, 1};
    for (const float dpi : {1e-3F, 96.0F, Nan, -1.0F, -300.0F, 1e9F})
        for (const float module : values)
            for (const float margin : values) {
                SCOPED_TRACE(std::to_string(dpi) + " dpi, module " + std::to_string(module) + ", margins " +
                             std::to_string(margin));
                ExpectSoundBitmap({dpi, module, margin, margin});
            }
}

} // namespace
