// A finished symbol drawn in whole pixels a module, for the C API and the
// Python binding: a raster (grey or RGBA) and an SVG document.
//
// ModuleRaster: the layout is scale pixels a module side (1..MaxScale) and a
//   quiet zone of quietZone modules each side (0..MaxQuietZone), so the image
//   is (cols + 2 quietZone) x scale by (rows + 2 quietZone) x scale pixels.
//   RasterShape gives that size, or no value when a field is out of range or
//   the image would pass MaxRasterBytes. DrawRaster fills `pixels` (at least
//   shape.size bytes): light everywhere, dark squares for the dark modules.
//   Grey pixels are one byte, 0 dark / 255 light; RGBA pixels four bytes
//   R, G, B, A from the colours (0xRRGGBBAA).
// ModuleSvg: the same layout as an SVG document in user units of one pixel,
//   the light background as one rectangle (left out when fully transparent),
//   the dark modules as one path of horizontal runs, crisp edges, no stroke.
//   Throws std::bad_alloc only.
#pragma once

#include "interface/ecc200.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ecc200 {

inline constexpr int MaxScale = 1000;
inline constexpr int MaxQuietZone = 1000;
inline constexpr std::size_t MaxRasterBytes = std::size_t{1} << 31;
inline constexpr std::uint32_t OpaqueBlack = 0x000000FF;
inline constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFF;

struct ModuleRaster {
    int scale = 1;
    int quietZone = 2;
    std::uint32_t dark = OpaqueBlack;
    std::uint32_t light = OpaqueWhite;
    bool rgba = false;
};

struct RasterShape {
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
    std::size_t size = 0;
};

std::optional<RasterShape> RasterShapeOf(const Symbol& symbol, const ModuleRaster& layout) noexcept;
void DrawRaster(const Symbol& symbol, const ModuleRaster& layout, std::span<std::uint8_t> pixels) noexcept;
std::string ModuleSvg(const Symbol& symbol, const ModuleRaster& layout);

} // namespace ecc200
