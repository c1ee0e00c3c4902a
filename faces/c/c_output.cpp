// The files of the C API: ecc200_output_options translated onto the C++
// OutputOptions in one function, every format written by <ecc200/output.h>
// into the caller's buffer or a new one released with ecc200_free.
#include "faces/c/c_api.h"
#include <ecc200/options.h>
#include <ecc200/output.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
static_assert(static_cast<int>(Format::Gif) == ECC200_FORMAT_GIF);
// Ties the C++ count to the last C format, so a format added on one side alone stops the build.
// IsFormat and the casts that follow it depend on this.
static_assert(FormatCount == ECC200_FORMAT_GIF + 1);
static_assert(static_cast<int>(Rotation::Clockwise270) == ECC200_ROTATE_270);

bool IsFormat(int format)
{
    // The sign is tested first, so that the conversion to an unsigned type sees only values from 0
    // up.
    return format >= 0 && static_cast<std::size_t>(format) < FormatCount;
}

// A margin: 0 the default, ECC200_NO_MARGIN none, else itself (0 or more;
// what is not finite the C++ API refuses itself).
std::optional<Error> Margin(const char* field, float in, float& out)
{
    // A margin of 0 leaves the default in out, and the sentinel is the way to ask for a true 0. A
    // value of 2.5 is stored as it is. NaN differs from 0, so it is stored too and passes on to
    // the library.
    if (in == ECC200_NO_MARGIN)
        out = 0;
    else if (in != 0)
        out = in;
    // A refused negative value has already been stored in out. That does no harm, since
    // TranslateFields then returns the error and drops the options.
    if (in < 0 && in != ECC200_NO_MARGIN)
        return Named(field, checkDecimal(in, DecimalRange::ZeroOrMore));
    return std::nullopt;
}

// 0xCCMMYYKK as the library's CMYK colour (its plain conversion included):
// "C,M,Y,K" through parseCmyk, which refuses an ink over 100.
Colour InksOf(std::uint32_t inks)
{
    std::string text;
    // Takes the bytes from the highest down: 0x00640A00 becomes "0,100,10,0", which is no cyan,
    // 100 magenta, 10 yellow and no black.
    for (int shift = 24; shift >= 0; shift -= 8)
        text += std::to_string((inks >> shift) & 0xFFU) + (shift > 0 ? "," : "");
    const auto colour = parseCmyk(text);
    // This function returns a plain Colour and has no way to report an error. For a byte over 100,
    // as in 0x65000000 with cyan 101, it hands on an ink that is out of range, so the refusal
    // comes later.
    return colour ? *colour : Colour{0, 0, 0, 255, Cmyk{101, 0, 0, 0}}; // refused by the checks of write()
}

// The C++ options of a C struct: every field the header describes, each
// value it forbids refused with the field's name. Numbers the C++ API
// checks itself (a NaN, a module under one pixel) pass to it.
Result<OutputOptions> TranslateFields(const ecc200_output_options& in)
{
    OutputOptions out;
    // The two Margin calls also write into out while the array is built; the other entries only
    // check. As with the encode options, the first problem in this order is reported.
    const std::optional<Error> problems[] = {
        Margin("margin_x", in.margin_x, out.marginX),
        Margin("margin_y", in.margin_y, out.marginY),
        Named("scale", checkInteger(in.scale, ScaleFieldRange)),
        in.quiet_zone == ECC200_NO_QUIET_ZONE ? std::nullopt
                                              : Named("quiet_zone", checkInteger(in.quiet_zone, QuietZoneRange)),
        CheckChoice("rotation", in.rotation, ECC200_ROTATE_270, "ECC200_ROTATE_*"),
        in.png_depth == 0 || in.png_depth == 1 || in.png_depth == 8
            ? std::nullopt
            : std::optional<Error>(Error{ErrorCode::InvalidOption,
                                         "png_depth: " + std::to_string(in.png_depth) + " is none of 0, 1, 8"}),
        CheckSwitch("plain_pbm", in.plain_pbm),
        CheckSwitch("terminal_colours", in.terminal_colours),
        CheckChoice("pixel_rule", in.pixel_rule, ECC200_PIXEL_RULE_KZPB7, "ECC200_PIXEL_RULE_*"),
        in.cmyk >= 0 && in.cmyk <= (ECC200_CMYK_FOREGROUND | ECC200_CMYK_BACKGROUND)
            ? std::nullopt
            : std::optional<Error>(Error{ErrorCode::InvalidOption,
                                         "cmyk: " + std::to_string(in.cmyk) + " is none of 0 .. 3 (ECC200_CMYK_*)"}),
        CheckReserved(in.reserved),
    };
    for (const auto& problem : problems)
        if (problem)
            return *problem;
    // Zero means not given for this field and the next, so the default of OutputOptions stays. Any
    // other value is passed on, NaN included, since NaN compares unequal to 0.
    if (in.module_size != 0)
        out.moduleSize = in.module_size;
    if (in.dpi != 0)
        out.dpi = in.dpi;
    // Copied without a test for zero: a 0 that passed the check above reaches the library as 0.
    out.scale = in.scale;
    // 0 keeps the default, ECC200_NO_QUIET_ZONE becomes a real 0, and a number such as 4 is taken
    // as it is.
    if (in.quiet_zone != 0)
        out.quietZone = in.quiet_zone == ECC200_NO_QUIET_ZONE ? 0 : in.quiet_zone;
    // The value is packed as 0xRRGGBBAA, so 0xFF0000FF is opaque red. Zero keeps the default
    // colour.
    if (in.foreground != 0)
        out.foreground = colourFromRgba(in.foreground);
    if (in.background != 0)
        out.background = colourFromRgba(in.background);
    out.rotation = static_cast<Rotation>(in.rotation);
    if (in.png_depth != 0)
        out.depth = in.png_depth;
    // Default and off both give false here, unlike the encode switches, where the default keeps
    // the C++ value.
    out.plainPbm = in.plain_pbm == ECC200_ON;
    out.terminalColours = in.terminal_colours == ECC200_ON;
    out.pixelRule = static_cast<PixelRule>(in.pixel_rule);
    out.inkSpread = in.ink_spread;     // its range is the library's to check
    out.dotDiameter = in.dot_diameter; // and so is this one's
    // Runs after the RGBA fields, so an ink colour wins when both are given. The flag, not the
    // value, says that it is given, so a foreground_cmyk of 0 is a usable colour with no ink at
    // all.
    if (in.cmyk & ECC200_CMYK_FOREGROUND)
        out.foreground = InksOf(in.foreground_cmyk);
    if (in.cmyk & ECC200_CMYK_BACKGROUND)
        out.background = InksOf(in.background_cmyk);
    return out;
}

// The one mapping of ecc200_output_options onto OutputOptions.
Result<OutputOptions> Translate(const ecc200_output_options& in) noexcept
{
    // Overloads the Translate of c_api.h by the type of its argument, and turns a failed
    // allocation into an error value in the same way.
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
    // The same options apply to each page. The first symbol that is refused ends the call, and the
    // pages added before it are dropped with the document.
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
    // The order matters: symbols and count are tested before std::find walks the array. One NULL
    // handle refuses the whole call, so later code can dereference each entry.
    if (!symbols || count == 0 || std::find(symbols, symbols + count, nullptr) != symbols + count)
        return Report(error, ECC200_INVALID_ARGUMENT, "no symbol (symbols is NULL, count 0 or a symbol NULL)");
    // Must come before the cast to Format and the formatInfo lookup below.
    if (!IsFormat(format))
        return Report(error, ECC200_INVALID_OPTION, "format is none of ECC200_FORMAT_*");
    const ecc200_output_options defaults{};
    const auto translated = Translate(options ? *options : defaults);
    if (!translated)
        return Report(error, translated.error());
    const auto f = static_cast<Format>(format);
    // Refused here, because the branch for single-symbol formats below writes symbols[0] and would
    // drop the rest.
    if (count > 1 && !formatInfo(f).pages)
        return Report(error, ECC200_INVALID_OPTION, "this format holds one symbol: pages need PDF or PostScript");
    // A format with pages goes through Document even for one symbol; the others go through write.
    auto written =
        formatInfo(f).pages ? Pages(f, symbols, count, *translated) : write(f, symbols[0]->symbol, *translated);
    if (!written)
        return Report(error, written.error());
    // Filled only on success. Nothing is reported yet, because the caller still has to copy the
    // file and may fail there.
    file = std::move(*written);
    return ECC200_OK;
}

ecc200_status IntoBuffer(const ecc200_symbol* const* symbols, std::size_t count, int format,
                         const ecc200_output_options* options, unsigned char* buffer, std::size_t capacity,
                         std::size_t* length, ecc200_error* error) noexcept
{
    // Checked first, as the length is the answer a caller needs even when the buffer does not fit.
    if (!length)
        return Report(error, ECC200_INVALID_ARGUMENT, "length is NULL");
    std::string file;
    // Write has already filled *error on failure, so the status is simply passed on, and *length
    // keeps its old value.
    if (const ecc200_status status = Write(symbols, count, format, options, file, error); status != ECC200_OK)
        return status;
    *length = file.size();
    // *length is set by now, so a caller can ask for the size with a NULL buffer and call again
    // with enough room. For a file of 1200 bytes and a capacity of 1000, *length is 1200 and the
    // buffer is untouched. Each call produces the file anew.
    if (!buffer || capacity < file.size())
        return Report(error, ECC200_BUFFER_TOO_SMALL, "the buffer is smaller than the file");
    std::memcpy(buffer, file.data(), file.size());
    return Report(error, ECC200_OK, "");
}

ecc200_status IntoNewBuffer(const ecc200_symbol* const* symbols, std::size_t count, int format,
                            const ecc200_output_options* options, unsigned char** out, std::size_t* length,
                            ecc200_error* error) noexcept
{
    // Both pointers are needed before any work starts. After this, *out is NULL on each failure,
    // while *length is written only on success.
    if (!out || !length)
        return Report(error, ECC200_INVALID_ARGUMENT, out ? "length is NULL" : "file is NULL");
    *out = nullptr;
    std::string file;
    if (const ecc200_status status = Write(symbols, count, format, options, file, error); status != ECC200_OK)
        return status;
    // At least one byte is requested, because malloc(0) may return NULL, which would look like a
    // lack of memory. It must be malloc, since ecc200_free calls std::free.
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
    // The member pointer picks the name or the extension, so both functions share the range check.
    // A number that is no format gives NULL. The string belongs to the table and is not for the
    // caller to free.
    return IsFormat(format) ? (formatInfo(static_cast<Format>(format)).*text).data() : nullptr;
}

// No match becomes -1, which IsFormat refuses, so the result can be passed on to a write call and
// is reported there.
int FormatNumber(std::optional<Format> format)
{
    return format ? static_cast<int>(*format) : -1;
}

// A parse of <ecc200/options.h> into *target, or the status that stops it.
template <class T, class Parse> ecc200_status Parsed(const char* text, T* target, ecc200_error* error, Parse&& parse)
{
    // Shared by the three parse functions. The text must end in a NUL, since its length is found
    // by the string_view. *target changes only when the parse succeeds.
    if (!text || !target)
        return Report(error, ECC200_INVALID_ARGUMENT, text ? "the target is NULL" : "text is NULL");
    const auto value = parse(std::string_view(text));
    if (!value)
        return Report(error, value.error());
    *target = *value;
    return Report(error, ECC200_OK, "");
}

// A colour into the options' foreground or background, RGBA or CMYK.
ecc200_status ParseColour(const char* text, int which, ecc200_output_options* options, ecc200_error* error) noexcept
{
    // Tested first, since the code below treats whatever is not 0 as the background.
    if (which != 0 && which != 1)
        return Report(error, ECC200_INVALID_ARGUMENT, "which is neither 0 (foreground) nor 1 (background)");
    Colour colour;
    // Parses into a local, so the caller's options stay as they were when the text is refused. On
    // success this also writes the OK into *error, which is why the returns below need no further
    // report.
    if (const ecc200_status status = Parsed(text, &colour, error, parseColour); status != ECC200_OK)
        return status;
    const int bit = which == 0 ? ECC200_CMYK_FOREGROUND : ECC200_CMYK_BACKGROUND;
    // Packs red into the top byte and alpha into the lowest, the layout TranslateFields reads
    // back: red 255, green 128, blue 0, alpha 255 give 0xFF8000FF.
    if (!colour.cmyk) {
        (which == 0 ? options->foreground : options->background) =
            static_cast<std::uint32_t>(colour.red) << 24 | static_cast<std::uint32_t>(colour.green) << 16 |
            static_cast<std::uint32_t>(colour.blue) << 8 | colour.alpha;
        // Without this, a flag left by an earlier CMYK colour would make TranslateFields overwrite
        // the new RGBA one.
        options->cmyk &= ~bit;
        return ECC200_OK;
    }
    // Collected in a local, so a fraction in the last ink cannot leave half a colour in the
    // options.
    std::uint32_t inks = 0;
    for (const float ink : {colour.cmyk->cyan, colour.cmyk->magenta, colour.cmyk->yellow, colour.cmyk->black}) {
        // One byte per ink has no room for a fraction: 12.5 is refused, not rounded. This report
        // replaces the OK that Parsed has written.
        if (ink != std::floor(ink))
            return Report(error, ECC200_INVALID_OPTION, "the C API carries CMYK in whole percents (0 to 100)");
        // Each step moves the earlier inks up one byte, so 0, 100, 10, 0 end as 0x00640A00, the
        // form InksOf takes apart.
        inks = inks << 8 | static_cast<std::uint32_t>(ink);
    }
    (which == 0 ? options->foreground_cmyk : options->background_cmyk) = inks;
    // The RGBA field is left alone; the flag is enough, because TranslateFields applies the inks
    // last.
    options->cmyk |= bit;
    return ECC200_OK;
}

} // namespace

} // namespace ecc200

extern "C" {

// The lambda fixes the range, since Parsed calls its parser with the text alone. A length of 0 is
// accepted.
ecc200_status ecc200_parse_length(const char* text, float* millimetres, ecc200_error* error)
{
    return ecc200::Parsed(text, millimetres, error,
                          [](std::string_view t) { return ecc200::parseLength(t, ecc200::DecimalRange::ZeroOrMore); });
}

ecc200_status ecc200_parse_resolution(const char* text, float* dpi, ecc200_error* error)
{
    return ecc200::Parsed(text, dpi, error, ecc200::parseResolution);
}

ecc200_status ecc200_parse_colour(const char* text, int which, ecc200_output_options* options, ecc200_error* error)
{
    // ParseColour writes through options without a test of its own, so NULL has to stop here.
    if (!options)
        return ecc200::Report(error, ECC200_INVALID_ARGUMENT, "options is NULL");
    return ecc200::ParseColour(text, which, options, error);
}

ecc200_status ecc200_write(const ecc200_symbol* symbol, int format, const ecc200_output_options* options,
                           unsigned char* buffer, size_t capacity, size_t* length, ecc200_error* error)
{
    // The address of the parameter serves as an array of one. A NULL symbol is then found by the
    // search in Write, with no check needed here.
    return ecc200::IntoBuffer(&symbol, 1, format, options, buffer, capacity, length, error);
}

ecc200_status ecc200_write_alloc(const ecc200_symbol* symbol, int format, const ecc200_output_options* options,
                                 unsigned char** file, size_t* length, ecc200_error* error)
{
    // On success the caller owns *file and releases it with ecc200_free.
    return ecc200::IntoNewBuffer(&symbol, 1, format, options, file, length, error);
}

ecc200_status ecc200_write_pages(ecc200_symbol* const* symbols, size_t count, int format,
                                 const ecc200_output_options* options, unsigned char* buffer, size_t capacity,
                                 size_t* length, ecc200_error* error)
{
    // Pages follow the order of the array. The symbols are only read and still belong to the
    // caller.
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
    // NULL and an unknown name both give -1.
    return name ? ecc200::FormatNumber(ecc200::formatFromName(name)) : -1;
}

int ecc200_format_from_path(const char* path)
{
    // Works on the text of the path alone; the file need not exist.
    return path ? ecc200::FormatNumber(ecc200::formatFromExtension(path)) : -1;
}

} // extern "C"
