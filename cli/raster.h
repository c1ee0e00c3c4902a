// The symbol as pixels, row by row: the rasterisation of render/layout.h, whose
// coverage rule is the one GDI+ fills KZPB7createCode's modules by, so the
// tool's images are pixel-identical to its bitmaps.
//
// Layout: module size and margins in millimetres, dpi; all finite, > 0 (margins
// >= 0). Raster(grid, layout): the bitmap is BitmapPixelSize() pixels; module
// (i, j) covers the pixels of the recipe of render/layout.h: corner x =
// ModuleEdge(j, moduleSize, marginX), far edge x + moduleSize in float, the
// same for y, through MillimetresToPixels() and CoveredPixels(). row(y, out) writes
// width() bytes, 1 for dark and 0 for light; y in [0, height()).
#pragma once

#include "interface/defaults.h"
#include "interface/ecc200.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ecc200::cli {

inline constexpr float DefaultDpi = 300.0F;

struct Layout {
    float moduleSize = DefaultModuleSize;
    float marginX = DefaultMargin;
    float marginY = DefaultMargin;
    float dpi = DefaultDpi;
};

// The page's side in millimetres: modules * moduleSize + margin * 2.0 in
// double, as float (module edges: ModuleEdge of render/layout.h).
float PageSize(int modules, float moduleSize, float margin);
// A number in the fewest digits that read back as the same float ("26", "0.7").
std::string Shortest(float value);

class Raster {
  public:
    Raster(const ModuleGrid& grid, const Layout& layout);
    int width() const { return width_; }
    int height() const { return height_; }
    void row(int y, std::span<std::uint8_t> out) const;
    // Pixel row y lies in the same module rows as row y - 1, so row() gives
    // the same pixels for both; false for y = 0.
    bool sameAsRowAbove(int y) const { return y > 0 && rowModules_[y] == rowModules_[y - 1]; }

  private:
    struct Span {
        int begin, end;
        bool operator==(const Span&) const = default;
    };
    const ModuleGrid& symbol_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    std::vector<Span> rowModules_; // per pixel row, the module rows [begin, end) covering it
};

} // namespace ecc200::cli
