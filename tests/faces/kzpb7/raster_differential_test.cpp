// KZPB7createCode's bitmaps, drawn through the stand-in's fast fills (opaque
// rows written as spans, the background owed until the rows are drawn, row
// spans reused along a row of modules), against the plain rasterisation of
// render/layout.h pixel by pixel: every one of the 24 sizes, at resolutions
// and layouts whose module edges fall on, near and between pixel centres.
#include "faces/kzpb7/bitmap_checks.h"
#include "sizes/symbol_sizes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ecc200::test;

constexpr DrawLayout Layouts[] = {
    {"Defaults_300", 1.0F, 5.0F, 5.0F, 300},   {"HalfMillimetre_600", 0.5F, 2.0F, 3.0F, 600},
    {"OddSizes_203", 0.33F, 0.9F, 0.45F, 203}, {"HalfMillimetre_300", 0.5F, 2.0F, 2.0F, 300},
    {"Coarse_40", 1.1F, 1.0F, 1.0F, 40},       {"TenthInch_254", 0.254F, 0.0F, 1.27F, 254}};

TEST(RasterDifferential, EverySizeAtSeveralResolutionsMatchesThePlainRasterisation)
{
    for (const ecc200::SymbolSize& size : ecc200::SquareSizes) {
        SCOPED_TRACE("capacity " + std::to_string(size.dataCapacity));
        for (const DrawLayout& layout : Layouts)
            ExpectLayoutPixels(DigitsFor(size.dataCapacity), layout);
    }
}

} // namespace
