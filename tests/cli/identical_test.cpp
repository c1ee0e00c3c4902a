// The tool's PNG against the bitmap of KZPB7createCode for the same data,
// settings and dpi: the same pixels, every one.
#include "cli/tool.h"
#include "support/bitmap_pixels.h"

#include <ecc200/kzpb7.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <memory>

namespace ecc200::test {
namespace {

// One set of values drives both sides: as option text for the tool and as floats for the library's
// setters.
struct Case {
    const char* name;
    std::string data;
    float moduleSize, marginX, marginY, dpi;
};

std::string Text(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

TEST(ToolPng, PixelIdenticalToKzpb7CreateCode)
{
    const std::vector<Case> cases = {
        {"Defaults300", "Datamatrix", 1.0F, 5.0F, 5.0F, 300},
        {"Defaults96", "Datamatrix", 1.0F, 5.0F, 5.0F, 96},
        {"Defaults600", "Datamatrix", 1.0F, 5.0F, 5.0F, 600},
        {"TenByTen72", "123456", 1.0F, 5.0F, 5.0F, 72},
        {"PointSevenAt254", std::string(36, '7'), 0.7F, 0, 0, 254},
        {"OwnMargins", "123456", 0.5F, 2.0F, 3.0F, 300},
        {"OddEverything", "Odd ~029 sizes", 0.33F, 1.3F, 0.7F, 97.3F},
        // Here module 14's far edge lands on a different pixel when added in
        // double instead of in float, as GDI+ adds it.
        {"FarEdgeInFloat", "A longer text in a 22 x 22 symbol!!", 0.13F, 1.3F, 1.3F, 254},
        {"JustOverOnePixelPerModule", "Datamatrix", 0.2F, 1.0F, 1.0F, 128},
        {"Largest", std::string(3116, '2'), 0.45F, 2.0F, 2.0F, 203},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = (dir.path() / "x.png").string();
        // The "--" ends the options, so the data are taken as data whatever they begin with.
        const ToolRun run = RunTool({"--tilde", "--pixel-rule", "kzpb7", "-e", "standard", "-o", path, "--module-size",
                                     Text(c.moduleSize), "--margin-x", Text(c.marginX), "--margin-y", Text(c.marginY),
                                     "--dpi", Text(c.dpi), "--", c.data});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto png = DecodePng(ReadFile(path));
        ASSERT_TRUE(png);

        // The setters keep their values between calls, so every case sets all three, and the
        // defaults are restored after the loop.
        KZPB7setModuleSize(c.moduleSize);
        KZPB7setMarginX(c.marginX);
        KZPB7setMarginY(c.marginY);
        // A copy, because the setter takes a char* that is not const; it outlives the call to
        // KZPB7createCode.
        std::string data = c.data;
        KZPB7setDataToEncode(data.data());
        const std::unique_ptr<Gdiplus::Bitmap> bitmap(KZPB7createCode(c.dpi));
        ASSERT_TRUE(bitmap && bitmap->GetLastStatus() == Gdiplus::Ok);
        const ArgbPixels pixels = ReadPixels(*bitmap);
        // Both sizes must agree before the loop below, which uses one index for both pixel arrays.
        ASSERT_EQ(png->image.width, pixels.width);
        ASSERT_EQ(png->image.height, pixels.height);
        std::size_t differ = 0;
        for (std::size_t k = 0; k < pixels.argb.size(); ++k) {
            // 0 in the PNG stands for opaque black, any other value for opaque white.
            const Gdiplus::ARGB expected = png->image.pixels[k] == 0 ? 0xFF000000U : 0xFFFFFFFFU;
            differ += pixels.argb[k] != expected;
        }
        EXPECT_EQ(differ, 0U);
    }
    KZPB7resetToDefaults();
}

} // namespace
} // namespace ecc200::test
