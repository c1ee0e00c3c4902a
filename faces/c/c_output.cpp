// The files of the C API: ecc200_output_options translated onto the C++
// OutputOptions in one function, every format written by <ecc200/output.h>
// into the caller's buffer or a new one released with ecc200_free.
#include "faces/c/c_api.h"
#include <ecc200/options.h>
#include <ecc200/output.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace ecc200 {

namespace {

// The C enums carry the C++ enums' values.
static_assert(static_cast<int>(Format::PostScript) == ECC200_FORMAT_PS);
static_assert(static_cast<int>(Format::Terminal) == ECC200_FORMAT_TERMINAL);
static_assert(FormatCount == ECC200_FORMAT_TERMINAL + 1);
static_assert(static_cast<int>(Rotation::Clockwise270) == ECC200_ROTATE_270);

bool IsFormat(int format)
{
    return format >= 0 && static_cast<std::size_t>(format) < FormatCount;
}

// A margin: 0 the default, ECC200_NO_MARGIN none, else itself (0 or more;
// what is not finite the C++ API refuses itself).
std::optional<Error> Margin(const char* field, float in, float& out)
{
    if (in == ECC200_NO_MARGIN)
        out = 0;
    else if (in != 0)
        out = in;
    if (in < 0 && in != ECC200_NO_MARGIN)
        return Named(field, checkDecimal(in, DecimalRange::ZeroOrMore));
    return std::nullopt;
}

// The C++ options of a C struct: every field the header describes, each
// value it forbids refused with the field's name. Numbers the C++ API
// checks itself (a NaN, a module under one pixel) pass to it.
Result<OutputOptions> TranslateFields(const ecc200_output_options& in)
{
    OutputOptions out;
    const std::optional<Error> problems[] = {
        Margin("margin_x", in.margin_x, out.marginX),
        Margin("margin_y", in.margin_y, out.marginY),
        Named("scale", checkInteger(in.scale, {0, MaxScale})),
        in.quiet_zone == ECC200_NO_QUIET_ZONE ? std::nullopt
                                              : Named("quiet_zone", checkInteger(in.quiet_zone, QuietZoneRange)),
        CheckChoice("rotation", in.rotation, ECC200_ROTATE_270, "ECC200_ROTATE_*"),
        in.png_depth == 0 || in.png_depth == 1 || in.png_depth == 8
            ? std::nullopt
            : std::optional<Error>(Error{ErrorCode::InvalidOption,
                                         "png_depth: " + std::to_string(in.png_depth) + " is none of 0, 1, 8"}),
        CheckSwitch("plain_pbm", in.plain_pbm),
        CheckSwitch("terminal_colours", in.terminal_colours),
        CheckReserved(in.reserved),
    };
    for (const auto& problem : problems)
        if (problem)
            return *problem;
    if (in.module_size != 0)
        out.moduleSize = in.module_size;
    if (in.dpi != 0)
        out.dpi = in.dpi;
    out.scale = in.scale;
    if (in.quiet_zone != 0)
        out.quietZone = in.quiet_zone == ECC200_NO_QUIET_ZONE ? 0 : in.quiet_zone;
    if (in.foreground != 0)
        out.foreground = colourFromRgba(in.foreground);
    if (in.background != 0)
        out.background = colourFromRgba(in.background);
    out.rotation = static_cast<Rotation>(in.rotation);
    if (in.png_depth != 0)
        out.pngDepth = in.png_depth;
    out.plainPbm = in.plain_pbm == ECC200_ON;
    out.terminalColours = in.terminal_colours == ECC200_ON;
    return out;
}

// The one mapping of ecc200_output_options onto OutputOptions.
Result<OutputOptions> Translate(const ecc200_output_options& in) noexcept
{
    try {
        return TranslateFields(in);
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

// A document of a page per symbol.
Result<std::string> Pages(Format format, const ecc200_symbol* const* symbols, std::size_t count,
                          const OutputOptions& options) noexcept
{
    Document document(format);
    for (std::size_t i = 0; i < count; ++i)
        if (auto bad = document.add(symbols[i]->symbol, options))
            return std::move(*bad);
    return document.finish();
}

// The file of `count` symbols into `file`, or the status that stops it.
ecc200_status Write(const ecc200_symbol* const* symbols, std::size_t count, int format,
                    const ecc200_output_options* options, std::string& file, ecc200_error* error) noexcept
{
    if (!symbols || count == 0 || std::find(symbols, symbols + count, nullptr) != symbols + count)
        return Report(error, ECC200_INVALID_ARGUMENT, "no symbol (symbols is NULL, count 0 or a symbol NULL)");
    if (!IsFormat(format))
        return Report(error, ECC200_INVALID_OPTION, "format is none of ECC200_FORMAT_*");
    const ecc200_output_options defaults{};
    const auto translated = Translate(options ? *options : defaults);
    if (!translated)
        return Report(error, translated.error());
    const auto f = static_cast<Format>(format);
    if (count > 1 && !formatInfo(f).pages)
        return Report(error, ECC200_INVALID_OPTION, "this format holds one symbol: pages need PDF or PostScript");
    auto written =
        formatInfo(f).pages ? Pages(f, symbols, count, *translated) : write(f, symbols[0]->symbol, *translated);
    if (!written)
        return Report(error, written.error());
    file = std::move(*written);
    return ECC200_OK;
}

ecc200_status IntoBuffer(const ecc200_symbol* const* symbols, std::size_t count, int format,
                         const ecc200_output_options* options, unsigned char* buffer, std::size_t capacity,
                         std::size_t* length, ecc200_error* error) noexcept
{
    if (!length)
        return Report(error, ECC200_INVALID_ARGUMENT, "length is NULL");
    std::string file;
    if (const ecc200_status status = Write(symbols, count, format, options, file, error); status != ECC200_OK)
        return status;
    *length = file.size();
    if (!buffer || capacity < file.size())
        return Report(error, ECC200_BUFFER_TOO_SMALL, "the buffer is smaller than the file");
    std::memcpy(buffer, file.data(), file.size());
    return Report(error, ECC200_OK, "");
}

ecc200_status IntoNewBuffer(const ecc200_symbol* const* symbols, std::size_t count, int format,
                            const ecc200_output_options* options, unsigned char** out, std::size_t* length,
                            ecc200_error* error) noexcept
{
    if (!out || !length)
        return Report(error, ECC200_INVALID_ARGUMENT, out ? "length is NULL" : "file is NULL");
    *out = nullptr;
    std::string file;
    if (const ecc200_status status = Write(symbols, count, format, options, file, error); status != ECC200_OK)
        return status;
    auto* buffer = static_cast<unsigned char*>(std::malloc(std::max<std::size_t>(file.size(), 1)));
    if (!buffer)
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    std::memcpy(buffer, file.data(), file.size());
    *out = buffer;
    *length = file.size();
    return Report(error, ECC200_OK, "");
}

// A name or an extension: the table's string, NUL-terminated (a literal).
const char* TableText(int format, std::string_view FormatInfo::*text)
{
    return IsFormat(format) ? (formatInfo(static_cast<Format>(format)).*text).data() : nullptr;
}

int FormatNumber(std::optional<Format> format)
{
    return format ? static_cast<int>(*format) : -1;
}

} // namespace

} // namespace ecc200

extern "C" {

ecc200_status ecc200_write(const ecc200_symbol* symbol, int format, const ecc200_output_options* options,
                           unsigned char* buffer, size_t capacity, size_t* length, ecc200_error* error)
{
    return ecc200::IntoBuffer(&symbol, 1, format, options, buffer, capacity, length, error);
}

ecc200_status ecc200_write_alloc(const ecc200_symbol* symbol, int format, const ecc200_output_options* options,
                                 unsigned char** file, size_t* length, ecc200_error* error)
{
    return ecc200::IntoNewBuffer(&symbol, 1, format, options, file, length, error);
}

ecc200_status ecc200_write_pages(ecc200_symbol* const* symbols, size_t count, int format,
                                 const ecc200_output_options* options, unsigned char* buffer, size_t capacity,
                                 size_t* length, ecc200_error* error)
{
    return ecc200::IntoBuffer(symbols, count, format, options, buffer, capacity, length, error);
}

ecc200_status ecc200_write_pages_alloc(ecc200_symbol* const* symbols, size_t count, int format,
                                       const ecc200_output_options* options, unsigned char** file, size_t* length,
                                       ecc200_error* error)
{
    return ecc200::IntoNewBuffer(symbols, count, format, options, file, length, error);
}

const char* ecc200_format_name(int format)
{
    return ecc200::TableText(format, &ecc200::FormatInfo::name);
}

const char* ecc200_format_extension(int format)
{
    return ecc200::TableText(format, &ecc200::FormatInfo::extension);
}

int ecc200_format_from_name(const char* name)
{
    return name ? ecc200::FormatNumber(ecc200::formatFromName(name)) : -1;
}

int ecc200_format_from_path(const char* path)
{
    return path ? ecc200::FormatNumber(ecc200::formatFromExtension(path)) : -1;
}

} // extern "C"
