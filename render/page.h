// A layout's page: where its modules fall in pixels and in millimetres.
//
// PixelLayout: either millimetres at dpi (scale == 0; moduleSize > 0,
// margins >= 0, dpi > 0, all finite) or whole pixels (scale > 0: every module
// scale x scale pixels, a quiet zone of quietZone >= 0 modules each side).
// Millimetres are drawn in whole dots (DotsOf: the module and each margin
// rounded to the nearest whole number of pixels, so every module is the same
// square) or, with kzpb7, by the pixel rule of KZPB7createCode: the image is
// BitmapPixelSize() pixels and module (i, j) covers the pixels of the recipe
// of render/layout.h: corner x = ModuleEdge(j, moduleSize, marginX), far
// edge x + moduleSize in float, the same for y, through MillimetresToPixels()
// and CoveredPixels(); modules whose edges round apart may share a pixel,
// which is then dark if either is.
// In whole dots a module may also be drawn smaller (render/shapes.h):
// inkSpread (a fraction of a module, [0, 0.5)) takes SpreadDots() from every
// dark region's edge toward light, and dotDiameter > 0 (modules, up to 1)
// draws each dark module as a disc of that diameter, less the spread at each
// side (at least one dot), its pixels by DiscRows(). Neither applies under
// the KZPB7 rule.
#pragma once

#include "render/layout.h"
#include "render/module_view.h"

#include <optional>

namespace ecc200 {

struct PixelLayout {
    float moduleSize = 1.0F;
    float marginX = 5.0F;
    float marginY = 5.0F;
    float dpi = 300.0F;
    int scale = 0;
    int quietZone = 2;
    bool kzpb7 = false;    // millimetres by the KZPB7 rule, not in whole dots
    float inkSpread = 0;   // a fraction of a module
    float dotDiameter = 0; // modules; 0: squares
};

// The pixel size of a module as asked (scale, or moduleSize at dpi).
double ModulePixels(const PixelLayout& layout);

// A layout in whole dots: the module's side and each margin, in pixels.
struct DotGrid {
    int module = 0;
    int marginX = 0;
    int marginY = 0;
};
// For scale > 0: scale and quietZone * scale; in millimetres: moduleSize
// and the margins at dpi (exactly 25.4 mm an inch), each rounded to the
// nearest dot, the module at least one. Nothing under the KZPB7 rule, or
// when a count is not finite or passes an int.
std::optional<DotGrid> DotsOf(const PixelLayout& layout);

// The image size; 0 x 0 when it cannot be counted in an int.
PixelSize ImageSize(const PixelLayout& layout, int rows, int cols);
// The page in millimetres: under the KZPB7 rule the layout's own; in whole
// dots modules and margins of their dots / dpi inches (for scale > 0 the
// margins quietZone modules of scale / dpi inches).
PageGeometry PageOf(const PixelLayout& layout);

// Under the KZPB7 rule, the pixels [begin, end) of module k along one axis
// whose margin is `margin` mm, clipped to [0, limit).
PixelSpan ModuleSpan(const PixelLayout& layout, int k, float margin, int limit);

// The widths in pixels of the narrowest and the widest module, across the
// columns and down the rows: equal in whole dots; under the KZPB7 rule
// they may differ by a pixel.
struct ModuleWidths {
    int narrowest = 0;
    int widest = 0;
};
ModuleWidths ModuleWidthRange(const PixelLayout& layout, int rows, int cols);

} // namespace ecc200
