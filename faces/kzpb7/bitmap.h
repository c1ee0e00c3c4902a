// Rendering: a finished symbol's modules drawn into a new GDI+ bitmap.
//
// DrawSymbol(grid, layout, dpi): a new 32-bit ARGB Gdiplus::Bitmap of
//   BitmapPixelSize(...) pixels at dpi x dpi, white all over, with one black
//   fill of moduleSize x moduleSize mm per dark module, its top left corner at
//   (column x moduleSize + marginX, row x moduleSize + marginY) mm. The object
//   is allocated with GdipAlloc; the caller deletes it. Null only when that
//   allocation fails. When the pixel size is impossible (0, negative, NaN,
//   out of range), past FitsBitmapLimit (GDI+ is then asked for 0 x 0, never
//   for the page) or too large for memory, the object holds no native bitmap
//   and its GetLastStatus() is not Ok; nothing is drawn. GDI+ must already be
//   started. Never throws.
#pragma once

#include "faces/kzpb7/graphics_platform.h"
#include <ecc200/core/vocabulary.h>

namespace ecc200 {

struct PageLayout {
    float moduleSize = 0; // mm, side of one module
    float marginX = 0;    // mm, left and right of the symbol, each
    float marginY = 0;    // mm, above and below, each
};

inline constexpr Gdiplus::ARGB WhiteArgb = 0xFFFFFFFF;
inline constexpr Gdiplus::ARGB BlackArgb = 0xFF000000;

Gdiplus::Bitmap* DrawSymbol(const ModuleGrid& symbol, const PageLayout& layout, float dpi) noexcept;

} // namespace ecc200
