// The output formats and how a symbol is written in each.
//
//   png       the raster (cli/raster.h): 1-bit or 8-bit greyscale in black and
//             white, a two-colour palette (with transparency as needed) in
//             other colours; pHYs = dpi
//   svg, eps, ps, pdf   the vector pages of <ecc200/output.h>, sized in millimetres
//   pbm       the raster as P4 (binary) or P1 (plain), black and white only
//   txt       the bit pattern, one row of '0'/'1' per line, no quiet zone
//   terminal  half-block characters, two module rows per line, with a quiet
//             zone of two modules; black on bright white when colours are on
//   zpl, bmp, tiff, gif   the rasters for printers of <ecc200/output.h>: a ZPL
//             label, a BMP of 1 or 8 bits (--depth), a TIFF in CCITT Group 4,
//             a GIF of two colours
// Every format draws the symbol turned by layout.rotation. WriteSymbol puts
// the bytes into the sink; I/O errors surface when the sink is finished. The
// raster formats need a bitmap of at least 1 x 1 pixels (cli/job.h checks).
#pragma once

#include "cli/io/sink.h"
#include "cli/raster.h"
#include <ecc200/ecc200.h>

#include <optional>
#include <string_view>

namespace ecc200::cli {

enum class Format { Png, Svg, Eps, Ps, Pdf, Pbm, Txt, Terminal, Zpl, Bmp, Tiff, Gif };

struct OutputSettings {
    Layout layout;
    int pngDepth = 1; // 1 or 8
    bool plainPbm = false;
    bool terminalColours = false; // ANSI colours in the terminal drawing
};

inline constexpr std::string_view FormatNames = "png, svg, eps, ps, pdf, pbm, txt, terminal, zpl, bmp, tiff, gif";
std::optional<Format> FormatFromName(std::string_view name);
// .png .svg .eps .ps .pdf .pbm .txt .zpl .bmp .tif .tiff .gif, any case
std::optional<Format> FormatFromExtension(std::string_view path);
bool IsRaster(Format format);
bool IsVector(Format format);
bool HasColours(Format format); // draws --fg and --bg
// The format's name for people: "PNG", "SVG", "PostScript", ...
std::string_view FormatTitle(Format format);

void WriteSymbol(Format format, const Symbol& symbol, const OutputSettings& settings, Sink& sink);

// One writer per format.
void WritePng(const Symbol& symbol, const OutputSettings& settings, Sink& sink);
void WriteVector(Format format, const Symbol& symbol, const Layout& layout, Sink& sink);
void WritePbm(const Symbol& symbol, const OutputSettings& settings, Sink& sink);
void WriteTxt(const Symbol& symbol, const Layout& layout, Sink& sink);
void WriteTerminal(const Symbol& symbol, const OutputSettings& settings, Sink& sink);
void WritePrintRaster(Format format, const Symbol& symbol, const OutputSettings& settings, Sink& sink);
// The terminal drawing's width in character cells, quiet zone included.
int TerminalColumns(const Symbol& symbol, const Layout& layout);

} // namespace ecc200::cli
