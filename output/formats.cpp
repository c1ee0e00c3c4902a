// The table of formats: what each is and its writer, one row each in the
// order of Format; write() and the function of each format go through it.
#include "output/page.h"

#include <algorithm>
#include <array>
#include <new>

namespace ecc200 {

namespace {

using Writer = std::optional<Error> (*)(const Symbol&, const OutputOptions&, OutputSink&);

struct Row {
    FormatInfo info;
    Writer writer;
};

using enum FormatKind;
// The names and extensions are string literals: the C API hands out their
// data() as C strings.
// clang-format off
constexpr Row Rows[] = {
    // FormatInfo: format, name, extension, kind, colours, pages, text; the writer
    {{Format::Png,        "png",      ".png", Raster,  true,  false, false}, WritePng},
    {{Format::Svg,        "svg",      ".svg", Vector,  true,  false, true},  WriteSvg},
    {{Format::Eps,        "eps",      ".eps", Vector,  true,  false, true},  WriteEps},
    {{Format::PostScript, "ps",       ".ps",  Vector,  true,  true,  true},  WritePostScript},
    {{Format::Pdf,        "pdf",      ".pdf", Vector,  true,  true,  false}, WritePdf},
    {{Format::Pbm,        "pbm",      ".pbm", Raster,  false, false, false}, WritePbm},
    {{Format::Txt,        "txt",      ".txt", Modules, false, false, true},  WriteTxt},
    {{Format::Terminal,   "terminal", "",     Modules, false, false, true},  WriteTerminal},
    {{Format::Zpl,        "zpl",      ".zpl", Raster,  false, false, true},  WriteZpl},
    {{Format::Bmp,        "bmp",      ".bmp", Raster,  true,  false, false}, WriteBmp},
    {{Format::Tiff,       "tiff",     ".tif", Raster,  false, false, false}, WriteTiff},
    {{Format::Gif,        "gif",      ".gif", Raster,  true,  false, false}, WriteGif},
};
// clang-format on

constexpr bool InEnumOrder()
{
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (Rows[i].info.format != static_cast<Format>(i))
            return false;
    return std::size(Rows) == FormatCount;
}
static_assert(InEnumOrder(), "one row per Format, in the enum's order");

constexpr auto Infos = [] {
    std::array<FormatInfo, std::size(Rows)> infos{};
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        infos[i] = Rows[i].info;
    return infos;
}();

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// A value of the enum (one cast from outside it is not).
bool Known(Format format)
{
    return static_cast<std::size_t>(format) < std::size(Rows);
}

Error UnknownFormat()
{
    return Invalid("the format is none of ecc200::Format");
}

// f(), or OutOfMemory when memory runs out on the way.
template <class F> auto Guarded(F&& f) noexcept -> decltype(f())
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

} // namespace

std::span<const FormatInfo> formats() noexcept
{
    return Infos;
}

const FormatInfo& formatInfo(Format format) noexcept
{
    return Infos[Known(format) ? static_cast<std::size_t>(format) : 0];
}

std::optional<Format> formatFromName(std::string_view name) noexcept
{
    for (const FormatInfo& info : Infos)
        if (SameLetters(info.name, name))
            return info.format;
    return std::nullopt;
}

std::optional<Format> formatFromExtension(std::string_view path) noexcept
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    // The row's extension, or its name after the dot (".tiff" as ".tif").
    const std::string_view extension = path.substr(dot);
    for (const FormatInfo& info : Infos)
        if (!info.extension.empty() &&
            (SameLetters(info.extension, extension) || SameLetters(info.name, extension.substr(1))))
            return info.format;
    return std::nullopt;
}

std::optional<Error> write(Format format, const Symbol& symbol, const OutputOptions& options, OutputSink& out) noexcept
{
    return Guarded([&]() -> std::optional<Error> {
        if (!Known(format))
            return UnknownFormat();
        return Rows[static_cast<std::size_t>(format)].writer(symbol, options, out);
    });
}

Result<std::string> write(Format format, const Symbol& symbol, const OutputOptions& options) noexcept
{
    return Guarded([&]() -> Result<std::string> {
        StringSink out;
        if (auto bad = write(format, symbol, options, out))
            return std::move(*bad);
        return std::move(out.text);
    });
}

Result<std::string> write(Format format, std::span<const Symbol> symbols, const OutputOptions& options) noexcept
{
    return Guarded([&]() -> Result<std::string> {
        if (!Known(format))
            return UnknownFormat();
        if (!formatInfo(format).pages && symbols.size() != 1)
            return Invalid(std::string(formatInfo(format).name) + " holds one symbol, not " +
                           std::to_string(symbols.size()) + ": write each to a file of its own, or use pdf or ps");
        if (!formatInfo(format).pages)
            return write(format, symbols.front(), options);
        Document document(format);
        for (const Symbol& symbol : symbols)
            if (auto bad = document.add(symbol, options))
                return std::move(*bad);
        return document.finish();
    });
}

Result<std::string> png(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Png, symbol, options);
}

Result<std::string> pbm(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Pbm, symbol, options);
}

Result<std::string> txt(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Txt, symbol, options);
}

Result<std::string> terminal(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Terminal, symbol, options);
}

Result<std::string> zpl(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Zpl, symbol, options);
}

Result<std::string> bmp(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Bmp, symbol, options);
}

Result<std::string> tiff(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Tiff, symbol, options);
}

Result<std::string> gif(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Gif, symbol, options);
}

Result<std::string> svg(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Svg, symbol, options);
}

Result<std::string> eps(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Eps, symbol, options);
}

Result<std::string> postscript(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::PostScript, symbol, options);
}

Result<std::string> postscript(std::span<const Symbol> symbols, const OutputOptions& options) noexcept
{
    return write(Format::PostScript, symbols, options);
}

Result<std::string> pdf(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return write(Format::Pdf, symbol, options);
}

Result<std::string> pdf(std::span<const Symbol> symbols, const OutputOptions& options) noexcept
{
    return write(Format::Pdf, symbols, options);
}

} // namespace ecc200
