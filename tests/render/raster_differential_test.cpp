// KZPB7createCode's bitmaps, drawn through the stand-in's fast fills (opaque
// rows written as spans, the background owed until the rows are drawn, row
// spans reused along a row of modules), against the plain rasterisation of
// render/layout.h pixel by pixel: every one of the 24 sizes, at resolutions
// and layouts whose module edges fall on, near and between pixel centres.
#include "encodation/symbol_sizes.h"
#include "render/bitmap_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ecc200::test;

struct Layout {
    const char* name;
    float moduleSize, marginX, marginY, dpi;
};

constexpr Layout Layouts[] = {{"Defaults_300", 1.0F, 5.0F, 5.0F, 300},
                              {"HalfMillimetre_600", 0.5F, 2.0F, 3.0F, 600},
                              {"OddSizes_203", 0.33F, 0.9F, 0.45F, 203},
                              {"HalfMillimetre_300", 0.5F, 2.0F, 2.0F, 300},
                              {"Coarse_40", 1.1F, 1.0F, 1.0F, 40},
                              {"TenthInch_254", 0.254F, 0.0F, 1.27F, 254}};

// Digits fill a size exactly: two per data codeword.
std::string DigitsFor(int dataCapacity)
{
    std::string digits;
    for (int i = 0; i < 2 * dataCapacity; ++i)
        digits.push_back(static_cast<char>('0' + (i * 3 + i / 7) % 10));
    return digits;
}

TEST(RasterDifferential, EverySizeAtSeveralResolutionsMatchesThePlainRasterisation)
{
    for (const ecc200::SymbolSize& size : ecc200::SymbolSizeTable) {
        const std::string data = DigitsFor(size.dataCapacity);
        const auto symbol = ecc200::encode(data);
        ASSERT_TRUE(symbol);
        for (const Layout& layout : Layouts) {
            SCOPED_TRACE(std::string(layout.name) + " at " + std::to_string(symbol->rows) + " x " +
                         std::to_string(symbol->cols));
            SetData(data);
            KZPB7setModuleSize(layout.moduleSize);
            KZPB7setMarginX(layout.marginX);
            KZPB7setMarginY(layout.marginY);
            OwnedBitmap bitmap(KZPB7createCode(layout.dpi));
            ASSERT_NE(bitmap, nullptr);
            ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
            const ArgbPixels pixels = ReadPixels(*bitmap);
            ASSERT_GT(pixels.width, 0);
            EXPECT_TRUE(pixels.argb == LayoutPixels(*symbol, layout.moduleSize, layout.marginX, layout.marginY,
                                                    layout.dpi, pixels.width, pixels.height));
        }
    }
}

} // namespace
