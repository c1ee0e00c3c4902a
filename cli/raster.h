// The page as the tool sees it for its own checks (cli/job.h), --info and
// --verify: the layout of <ecc200/output.h> (mm + dpi, or --scale; colours;
// rotation) and the pixels row by row, through the rasterisation of
// render/pixels.h that KZPB7createCode, ecc200::rasterize and the PNG and
// PBM writers share. The files themselves are written by <ecc200/output.h>.
//
// Turned: the symbol's modules turned by layout.rotation, with the layout in
// pixel terms (margins swapped for a quarter turn). Raster(symbol, layout):
// the image of it; row(y, out) writes width() bytes, 1 for dark and 0 for
// light; y in [0, height()). Rows are made one at a time, so an image of
// 100000 x 100000 pixels takes one row of memory.
#pragma once

#include "render/pixels.h"
#include <ecc200/output.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ecc200::cli {

using Layout = OutputOptions;

struct Turned {
    Turned(const ModuleGrid& symbol, const Layout& layout);
    Turned(const Turned&) = delete;
    Turned& operator=(const Turned&) = delete;
    std::vector<std::uint8_t> storage;
    ModuleView view;
    PixelLayout pixels;
    PageGeometry page() const { return PageOf(pixels); }
    PixelSize imageSize() const { return ImageSize(pixels, view.rows, view.cols); }
};

// The page's side in millimetres: modules * moduleSize + margin * 2.0 in
// double, as float (module edges: ModuleEdge of render/layout.h).
float PageSize(int modules, float moduleSize, float margin);
// A number in the fewest digits that read back as the same float ("26", "0.7").
std::string Shortest(float value);

class Raster {
  public:
    Raster(const ModuleGrid& symbol, const Layout& layout);
    int width() const { return rows_.width(); }
    int height() const { return rows_.height(); }
    void row(int y, std::span<std::uint8_t> out) const { rows_.row(y, out); }
    // Pixel row y gives the same pixels as row y - 1; false for y = 0.
    bool sameAsRowAbove(int y) const { return rows_.sameAsRowAbove(y); }

  private:
    Turned turned_;
    PixelRows rows_;
};

} // namespace ecc200::cli
