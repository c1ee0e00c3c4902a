// The files of the C API: ecc200_output_options translated onto the C++
// OutputOptions in one function, every format written by <ecc200/output.h>
// into the caller's buffer or a new one released with ecc200_free.
#include "faces/c/c_api.h"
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

// A margin: 0 the default, ECC200_NO_MARGIN none, else itself (negatives refused).
bool Margin(float in, float& out)
{
    if (in == ECC200_NO_MARGIN)
        out = 0;
    else if (in != 0)
        out = in;
    return !(in < 0) || in == ECC200_NO_MARGIN;
}

// The C++ options of a C struct, or the reason it names none. Numbers the
// C++ API checks itself (a NaN, a module under one pixel) pass to it.
std::optional<OutputOptions> Translate(const ecc200_output_options& in, const char*& reason)
{
    OutputOptions out;
    reason = nullptr;
    if (!Margin(in.margin_x, out.marginX) || !Margin(in.margin_y, out.marginY))
        reason = "a margin is negative: 0 for the default, ECC200_NO_MARGIN for none";
    else if (in.quiet_zone < ECC200_NO_QUIET_ZONE)
        reason = "quiet_zone is negative: 0 for the default, ECC200_NO_QUIET_ZONE for none";
    else if (in.rotation < ECC200_ROTATE_0 || in.rotation > ECC200_ROTATE_270)
        reason = "rotation is none of ECC200_ROTATE_*";
    else if (in.png_depth != 0 && in.png_depth != 1 && in.png_depth != 8)
        reason = "png_depth is none of 0, 1, 8";
    else if (in.plain_pbm < ECC200_DEFAULT || in.plain_pbm > ECC200_OFF || in.terminal_colours < ECC200_DEFAULT ||
             in.terminal_colours > ECC200_OFF)
        reason = "a switch is none of ECC200_DEFAULT, ECC200_ON, ECC200_OFF";
    else if (std::any_of(std::begin(in.reserved), std::end(in.reserved), [](int v) { return v != 0; }))
        reason = "reserved fields must be zero";
    if (reason)
        return std::nullopt;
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
    const char* reason = nullptr;
    const auto translated = Translate(options ? *options : defaults, reason);
    if (!translated)
        return Report(error, ECC200_INVALID_OPTION, reason);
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
