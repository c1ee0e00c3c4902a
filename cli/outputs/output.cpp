#include "cli/outputs/output.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ecc200::cli {

namespace {

struct FormatName {
    std::string_view name;
    Format format;
};
constexpr std::array<FormatName, 13> Formats{{
    {"png", Format::Png},
    {"svg", Format::Svg},
    {"eps", Format::Eps},
    {"ps", Format::Ps},
    {"pdf", Format::Pdf},
    {"pbm", Format::Pbm},
    {"txt", Format::Txt},
    {"terminal", Format::Terminal},
    {"zpl", Format::Zpl},
    {"bmp", Format::Bmp},
    {"tiff", Format::Tiff},
    {"gif", Format::Gif},
    {"tif", Format::Tiff},
}};

} // namespace

std::optional<Format> FormatFromName(std::string_view name)
{
    for (const auto& f : Formats)
        if (f.name == name)
            return f.format;
    return std::nullopt;
}

std::optional<Format> FormatFromExtension(std::string_view path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto format = FormatFromName(ext);
    return format == Format::Terminal ? std::nullopt : format;
}

bool IsRaster(Format format)
{
    return format == Format::Png || format == Format::Pbm || format == Format::Zpl || format == Format::Bmp ||
           format == Format::Tiff || format == Format::Gif;
}

bool IsVector(Format format)
{
    return format == Format::Svg || format == Format::Eps || format == Format::Ps || format == Format::Pdf;
}

std::string_view FormatTitle(Format format)
{
    constexpr std::string_view Titles[] = {"PNG",  "SVG",          "EPS", "PostScript", "PDF",  "PBM",
                                           "text", "the terminal", "ZPL", "BMP",        "TIFF", "GIF"};
    return Titles[static_cast<int>(format)];
}

bool HasColours(Format format)
{
    return format == Format::Png || format == Format::Bmp || format == Format::Gif || IsVector(format);
}

void WriteSymbol(Format format, const Symbol& symbol, const OutputSettings& settings, Sink& sink)
{
    switch (format) {
    case Format::Png:
        return WritePng(symbol, settings, sink);
    case Format::Svg:
    case Format::Eps:
    case Format::Ps:
    case Format::Pdf:
        return WriteVector(format, symbol, settings.layout, sink);
    case Format::Pbm:
        return WritePbm(symbol, settings, sink);
    case Format::Txt:
        return WriteTxt(symbol, settings.layout, sink);
    case Format::Terminal:
        return WriteTerminal(symbol, settings, sink);
    case Format::Zpl:
    case Format::Bmp:
    case Format::Tiff:
    case Format::Gif:
        return WritePrintRaster(format, symbol, settings, sink);
    }
}

} // namespace ecc200::cli
