// ecc200 output, C++ API: a symbol drawn as pixels, SVG, EPS, PostScript or PDF.
//
// One OutputOptions describes the page for every format:
// - Millimetres (scale == 0, the default): modules of moduleSize mm with
//   margins of marginX / marginY mm each side. The raster at dpi follows the
//   pixel rule of KZPB7createCode exactly (a pixel is dark when its centre lies
//   in a dark module), so it equals that bitmap pixel for pixel; a module
//   under one pixel is an error.
// - Whole pixels (scale > 0): every module is scale x scale pixels, with a
//   quiet zone of quietZone modules each side; moduleSize and the margins are
//   ignored. dpi then only gives the physical size (one module is scale / dpi
//   inches), which the vector formats draw and PNG stores.
// Colours are RGBA; an alpha of 0 leaves the background out (transparent).
// Rotation turns the whole page clockwise, margins included.
//
// Every function is noexcept, pure and thread-safe; failure is an Error with
// code InvalidOption (a layout number not finite or out of range, a module
// under one pixel, a raster over MaxRasterSide pixels a side or
// MaxRasterPixels in all, a vector page out of the bounds below, a colour
// PostScript cannot draw, a document of no pages) or OutOfMemory, and a
// message for people.
#pragma once

#include "defaults.h"
#include "ecc200.h"
#include "export.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200 {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255; // 0 transparent .. 255 opaque
    friend bool operator==(const Colour&, const Colour&) = default;
};
inline constexpr Colour Black{0, 0, 0, 255};
inline constexpr Colour White{255, 255, 255, 255};

// "RRGGBB" or "RRGGBBAA" in hexadecimal digits, either case, with or without
// a leading '#'; no value for anything else.
ECC200_EXPORT std::optional<Colour> parseColour(std::string_view text) noexcept;

enum class Rotation : std::uint8_t { None, Clockwise90, Clockwise180, Clockwise270 };
// 0, 90, 180 or 270 (also -90 and 360 and the like); no value for others.
ECC200_EXPORT std::optional<Rotation> rotationFromDegrees(int degrees) noexcept;

inline constexpr int MaxRasterSide = 100000;                  // pixels
inline constexpr long long MaxRasterPixels = (1LL << 31) - 1; // width x height, one byte each
// A vector page: modules of at least MinVectorModule mm, sides of at most
// MaxVectorPage mm (200 inches, 14400 points: the largest page of a PDF) and
// of at most MaxVectorModules modules (as a raster of one pixel a module
// could be), so that every module edge is exact and every file is printable.
inline constexpr double MinVectorModule = 0.001; // mm
inline constexpr double MaxVectorPage = 5080;    // mm
inline constexpr int MaxVectorModules = MaxRasterSide;

struct OutputOptions {
    float moduleSize = DefaultModuleSize; // mm, side of one module (> 0)
    float marginX = DefaultMargin;        // mm, left and right of the symbol, each (>= 0)
    float marginY = DefaultMargin;        // mm, above and below, each (>= 0)
    float dpi = DefaultDpi;               // pixels per inch (> 0)
    int scale = 0;                        // > 0: pixels per module, and the quiet zone below
    int quietZone = 2;                    // modules each side when scale > 0 (>= 0)
    Colour foreground = Black;
    Colour background = White;
    Rotation rotation = Rotation::None;
};

// The page of `symbol` in millimetres, after rotation (width first).
struct PageSize {
    double width = 0;
    double height = 0;
};
ECC200_EXPORT Result<PageSize> pageSize(const Symbol& symbol, const OutputOptions& options = {}) noexcept;

// The symbol as pixels: width x height bytes, row-major from the top left,
// 1 for a foreground (dark) pixel and 0 for background. Colours are the
// caller's to apply; dpi is the resolution to record in an image file.
struct Raster {
    int width = 0;
    int height = 0;
    float dpi = 0;
    std::vector<std::uint8_t> pixels;
    bool dark(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
};
ECC200_EXPORT Result<Raster> rasterize(const Symbol& symbol, const OutputOptions& options = {}) noexcept;

// Vector pages sized in millimetres. The dark modules of each row are merged
// into runs, all in one filled path with no stroke (no hairline seams between
// neighbours); the background is one rectangle unless transparent.
// svg: an SVG 1.1 document, width and height in mm, shape-rendering="crispEdges".
// eps: an Encapsulated PostScript file (EPSF-3.0), one page; opaque or fully
//      transparent colours only (PostScript has no partial transparency).
// postscript: a PostScript file (DSC 3.0) with one page per symbol, each page
//      set to its own size; colours as EPS.
// pdf: a PDF 1.4 file with one page per symbol, each page its own size.
// All are written directly (no drawing library): every edge is the
// millimetre value the raster uses, printed exactly. A document needs at
// least one symbol.
ECC200_EXPORT Result<std::string> svg(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> eps(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> postscript(std::span<const Symbol> symbols,
                                             const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> pdf(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> pdf(std::span<const Symbol> symbols, const OutputOptions& options = {}) noexcept;

} // namespace ecc200
