// The output formats and how a symbol is written in each.
//
//   png       the raster (cli/raster.h), 1-bit or 8-bit greyscale, pHYs = dpi
//   svg       one path of the dark runs of each row, sized in millimetres
//   pbm       the raster as P4 (binary) or P1 (plain)
//   txt       the bit pattern, one row of '0'/'1' per line, no quiet zone
//   terminal  half-block characters, two module rows per line, black on
//             bright white, with a quiet zone of two modules
// WriteSymbol puts the bytes into the sink; I/O errors surface when the sink
// is finished. The raster formats need a bitmap of at least 1 x 1 pixels.
#pragma once

#include "cli/raster.h"
#include "cli/sink.h"
#include "interface/ecc200.h"

#include <optional>
#include <string_view>

namespace ecc200::cli {

enum class Format { Png, Svg, Pbm, Txt, Terminal };

struct OutputSettings {
    Layout layout;
    int pngDepth = 1; // 1 or 8
    bool plainPbm = false;
};

inline constexpr std::string_view FormatNames = "png, svg, pbm, txt, terminal";
std::optional<Format> FormatFromName(std::string_view name);
std::optional<Format> FormatFromExtension(std::string_view path); // .png .svg .pbm .txt, any case
bool IsRaster(Format format);

void WriteSymbol(Format format, const Symbol& symbol, const OutputSettings& settings, Sink& sink);

// One writer per format.
void WritePng(const Symbol& symbol, const OutputSettings& settings, Sink& sink);
void WriteSvg(const Symbol& symbol, const Layout& layout, Sink& sink);
void WritePbm(const Symbol& symbol, const OutputSettings& settings, Sink& sink);
void WriteTxt(const Symbol& symbol, Sink& sink);
void WriteTerminal(const Symbol& symbol, Sink& sink);

} // namespace ecc200::cli
