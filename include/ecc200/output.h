// ecc200 output, C++ API: a symbol as a file of any format (PNG, PBM, text,
// the terminal drawing, SVG, EPS, PostScript, PDF, ZPL, BMP, TIFF, GIF) or as
// pixels.
//
// One OutputOptions describes the page for every format:
// - Millimetres (scale == 0, the default): modules of moduleSize mm with
//   margins of marginX / marginY mm each side, at dpi. Under the default
//   pixel rule, WholeDots, the module and each margin are rounded to the
//   nearest whole number of dots (pixels) at dpi, so every module is the
//   same square of dots, and every format draws that page (a vector page's
//   module is those dots / dpi inches): drawnLayout() tells the module as
//   drawn. Under PixelRule::Kzpb7 the raster follows the pixel rule of
//   KZPB7createCode exactly (a pixel is dark when its centre lies in a dark
//   module), so it equals that bitmap pixel for pixel, and the vector pages
//   have the millimetres as given. A module under one dot as asked is an
//   error either way.
// - Whole pixels (scale > 0): every module is scale x scale pixels, with a
//   quiet zone of quietZone modules each side; moduleSize and the margins are
//   ignored. dpi then only gives the physical size (one module is scale / dpi
//   inches), which the vector formats draw and PNG stores.
// Shapes: inkSpread F (0 <= F < 0.5, a fraction of a module) draws every
// dark region smaller by F at each edge where it meets a light module or
// the quiet zone; in a raster F is rounded to whole dots and leaves a lone
// module at least one dot. dotDiameter D (0 < D <= 1, modules) draws each
// dark module as a disc of diameter D (less the spread at each side); a
// raster's disc covers the dots it covers at least half of. Rasters take
// shapes in whole dots only (not under PixelRule::Kzpb7).
// Colours are RGBA, or CMYK for EPS, PostScript and PDF (every other format
// refuses CMYK); an alpha of 0 leaves the background out (transparent).
// Rotation turns the whole page clockwise, margins included. The fields after
// dotDiameter belong to one format or two each and are ignored by the others.
//
// Every function is noexcept, pure and thread-safe; failure is an Error with
// code InvalidOption (a layout number not finite or out of range, a module
// under one pixel, a raster over MaxRasterSide pixels a side (rasterize():
// or MaxRasterPixels in all), a vector page out of the bounds below, colours
// a format cannot draw, a document of no pages) or OutOfMemory, and a
// message for people.
#pragma once

#include "defaults.h"
#include "ecc200.h"
#include "export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200 {

// The four inks of a CMYK colour, in percent (0 .. 100 each).
struct Cmyk {
    float cyan = 0;
    float magenta = 0;
    float yellow = 0;
    float black = 0;
    friend bool operator==(const Cmyk&, const Cmyk&) = default;
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255; // 0 transparent .. 255 opaque
    // A CMYK colour: the inks EPS, PostScript and PDF draw (red, green and
    // blue then hold its plain conversion, for people; alpha is 255).
    std::optional<Cmyk> cmyk = std::nullopt;
    friend bool operator==(const Colour&, const Colour&) = default;
};
inline constexpr Colour Black{0, 0, 0, 255};
inline constexpr Colour White{255, 255, 255, 255};

// A colour of a 0xRRGGBBAA word, as the C API and Python hand them over.
constexpr Colour colourFromRgba(std::uint32_t rgba) noexcept
{
    return {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
            static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

// Colours and rotations from text and degrees: parseColour and
// rotationFromDegrees of <ecc200/options.h>.
enum class Rotation : std::uint8_t { None, Clockwise90, Clockwise180, Clockwise270 };

inline constexpr int MaxRasterSide = 100000;                  // pixels
inline constexpr long long MaxRasterPixels = (1LL << 31) - 1; // width x height, one byte each
// A vector page: modules of at least MinVectorModule mm, sides of at most
// MaxVectorPage mm (200 inches, 14400 points: the largest page of a PDF) and
// of at most MaxVectorModules modules (as a raster of one pixel a module
// could be), so that every module edge is exact and every file is printable.
inline constexpr double MinVectorModule = 0.001; // mm
inline constexpr double MaxVectorPage = 5080;    // mm
inline constexpr int MaxVectorModules = MaxRasterSide;

// How millimetres become dots: whole dots (every module the same), or
// exactly as KZPB7createCode draws its bitmaps (modules may differ by a dot).
enum class PixelRule : std::uint8_t { WholeDots, Kzpb7 };

inline constexpr float MaxInkSpread = 0.5F;       // inkSpread < this
inline constexpr float DefaultDotDiameter = 0.8F; // modules, for faces that offer dots without a diameter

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
    PixelRule pixelRule = PixelRule::WholeDots; // millimetres at dpi (scale == 0)
    float inkSpread = 0;                        // fraction of a module, 0 <= F < MaxInkSpread
    float dotDiameter = 0;                      // modules, 0 < D <= 1; 0: square modules
    int depth = 1;                // PNG and BMP: 1 or 8 bits a pixel (grey in black and white, else a palette)
    bool plainPbm = false;        // PBM: P1 (digits, 70 a line at most) instead of P4 (8 pixels a byte)
    bool terminalColours = false; // terminal: ANSI black on bright white, whatever the terminal's colours
};

// The file formats, and what each is (one row each, in this order, in
// formats()):
//   png       the raster: 1-bit or 8-bit grey in black and white, a
//             two-colour palette (with its alpha in tRNS as needed) in other
//             colours; the resolution (pHYs) is dpi
//   svg, eps, ps, pdf   vector pages sized in millimetres (below)
//   pbm       the raster as P4, or P1 with plainPbm; black and white only
//   txt       the bit pattern: a line of '0'/'1' a row, '1' dark, no quiet zone
//   terminal  half blocks (U+2580, U+2584, U+2588), two rows of modules a
//             line, with a quiet zone of quietZone modules (in either layout);
//             with terminalColours each line is black on bright white (ANSI)
//   zpl       a whole ZPL II label (^XA ... ^XZ) of the image's size in dots,
//             the image one ^GFA graphic field with exact byte counts, its
//             rows in ZPL's compressed form, for a printer of the options'
//             dpi; black on white only
//   bmp       a Windows bitmap of depth bits a pixel (1: a palette of the two
//             colours; 8: 256 greys in black on white, else a palette of the
//             two), the resolution stored; opaque colours only
//   tiff      one bit a pixel, CCITT Group 4, the resolution stored; black on
//             white only (through libtiff)
//   gif       the two colours; opaque, or one of them fully transparent
//             (through giflib)
// A build without libtiff or giflib refuses tiff and gif with a message.
// Only eps, ps and pdf take CMYK colours.
// Every format draws the symbol turned by the options' rotation.
enum class Format : std::uint8_t { Png, Svg, Eps, PostScript, Pdf, Pbm, Txt, Terminal, Zpl, Bmp, Tiff, Gif };
inline constexpr std::size_t FormatCount = static_cast<std::size_t>(Format::Gif) + 1;

// How a format draws: pixels (moduleSize at dpi, or scale), pages in
// millimetres, or one character (cell) a module.
enum class FormatKind : std::uint8_t { Raster, Vector, Modules };

struct FormatInfo {
    Format format;
    std::string_view name;      // "png", "ps": what the tool's --format and Python's format= take
    std::string_view extension; // ".png", ".ps"; empty for the terminal drawing
    FormatKind kind;
    bool colours; // draws foreground and background; else black on white only
    bool pages;   // one file may hold several symbols, a page each
    bool text;    // the file is text (UTF-8), else binary
};
ECC200_EXPORT std::span<const FormatInfo> formats() noexcept; // in the order of Format
ECC200_EXPORT const FormatInfo& formatInfo(Format format) noexcept;
// A format by its name, in any case ("png", "PS"); no value for others.
ECC200_EXPORT std::optional<Format> formatFromName(std::string_view name) noexcept;
// The format of a file name by its extension after the last '.' of its last
// part, in any case ("label.PNG", "out/a.b/c.pdf"), or the format's name
// there ("label.tiff"); no value for none or an unknown one (the terminal
// drawing has none).
ECC200_EXPORT std::optional<Format> formatFromExtension(std::string_view path) noexcept;

// The file of one symbol in `format`: its bytes, ready to be written.
ECC200_EXPORT Result<std::string> write(Format format, const Symbol& symbol,
                                        const OutputOptions& options = {}) noexcept;
// The file of several symbols: a page each in a format with pages (PDF,
// PostScript), exactly one symbol in any other.
ECC200_EXPORT Result<std::string> write(Format format, std::span<const Symbol> symbols,
                                        const OutputOptions& options = {}) noexcept;

// Where write() puts a file's bytes as they are made, in order, so that a
// large image need not be held whole (PNG, PBM and the text formats a row at
// a time; ZPL, BMP, TIFF and GIF are made whole, then put at once). put() may throw std::bad_alloc, which
// write() reports as OutOfMemory, and nothing else. On an error nothing has
// been put unless memory ran out on the way.
class OutputSink {
  public:
    virtual void put(std::string_view bytes) = 0;

  protected:
    ~OutputSink() = default;
};
ECC200_EXPORT std::optional<Error> write(Format format, const Symbol& symbol, const OutputOptions& options,
                                         OutputSink& out) noexcept;

// The page of `symbol` in millimetres, after rotation (width first).
struct PageSize {
    double width = 0;
    double height = 0;
};
ECC200_EXPORT Result<PageSize> pageSize(const Symbol& symbol, const OutputOptions& options = {}) noexcept;

// The page as it is drawn, after rotation: in whole dots (and scale > 0)
// the module and margins in dots and in millimetres; under the KZPB7 rule
// the narrowest and widest module in dots (the margins as given). The image
// size in pixels; the ink spread in dots of a raster. Warnings for people
// (a face prints them, and may make them fatal): modules unequal under the
// KZPB7 rule, a quiet zone under one module.
struct DrawnLayout {
    int narrowestModule = 0; // dots
    int widestModule = 0;    // dots; equal to narrowestModule in whole dots
    int marginXDots = 0;     // whole dots only
    int marginYDots = 0;
    double moduleSize = 0; // mm as drawn
    double marginX = 0;
    double marginY = 0;
    PageSize page;
    int width = 0; // pixels
    int height = 0;
    int inkSpreadDots = 0;
    std::vector<std::string> warnings;
};
ECC200_EXPORT Result<DrawnLayout> drawnLayout(const Symbol& symbol, const OutputOptions& options = {}) noexcept;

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

// One function per format, each the same as write() of its format.
ECC200_EXPORT Result<std::string> png(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> pbm(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> txt(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> terminal(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> zpl(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> bmp(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> tiff(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> gif(const Symbol& symbol, const OutputOptions& options = {}) noexcept;

// Vector pages sized in millimetres. The dark modules of each row are merged
// into runs, all in one filled path with no stroke (no hairline seams between
// neighbours); the background is one rectangle unless transparent.
// svg: an SVG 1.1 document, width and height in mm, shape-rendering="crispEdges".
// eps: an Encapsulated PostScript file (EPSF-3.0), one page; opaque or fully
//      transparent colours only (PostScript has no partial transparency).
// postscript: a PostScript file (DSC 3.0) with one page per symbol, each page
//      set to its own size; colours as EPS.
// pdf: a PDF 1.4 file with one page per symbol, each page its own size, its
//      content compressed (FlateDecode).
// All are written directly (no drawing library): every edge is the
// millimetre value the raster uses, printed exactly. A document needs at
// least one symbol.
ECC200_EXPORT Result<std::string> svg(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> eps(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> postscript(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> postscript(std::span<const Symbol> symbols,
                                             const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> pdf(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
ECC200_EXPORT Result<std::string> pdf(std::span<const Symbol> symbols, const OutputOptions& options = {}) noexcept;

// A PDF or PostScript file built a page at a time (a batch's labels as one
// file), in one of two forms:
// - Document(format) keeps the file: finish() gives it (an error while
//   there is no page) and may be called again after more pages;
// - Document(format, out) writes it as it is made: each page goes into
//   `out` when add() draws it, and end() writes what closes the file (PDF:
//   the page tree and the cross-reference; PostScript: the trailer), so
//   that memory stays the same for any number of pages. `out` receives
//   nothing else and outlives the document.
// add() draws the symbol as the next page, of its own size and options, or
// says why not and writes nothing (a page that would take a PDF past
// 9999999999 bytes, the most its cross-reference holds, is refused too). A
// Document of any other format refuses every page. Memory that runs out
// (OutOfMemory) breaks the document: every later call is refused.
// finish() of a written document and end() of a kept one are errors; so
// is a page after end().
class ECC200_EXPORT Document {
  public:
    explicit Document(Format format) noexcept;
    Document(Format format, OutputSink& out) noexcept;
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    std::optional<Error> add(const Symbol& symbol, const OutputOptions& options = {}) noexcept;
    std::size_t pages() const noexcept;
    Result<std::string> finish() const noexcept;
    std::optional<Error> end() noexcept;

  private:
    struct Pages;
    Format format_;
    OutputSink* out_ = nullptr; // the written form's sink
    std::unique_ptr<Pages> pages_;
};

} // namespace ecc200
