/*
 * Turns newline-separated "name=value" text into a filled Options, or into the Error of the first
 * line that is refused. ReadOptions cuts the text line by line, looks each name up in Table and
 * calls that entry's setter, which parses the value and stores it in one field of encode, output
 * or append. Setters share one convention: an empty optional means stored, a held Error means
 * refused. Lines apply in order to the same object, so a repeated name keeps its last value.
 * Relations between options are not examined here.
 */
#include "web/src/options.h"

#include <ecc200/options.h>

#include <climits>
#include <new>
#include <optional>
#include <string>

namespace ecc200::web {

namespace {

using Setter = std::optional<Error> (*)(Options&, std::string_view);

// The value read by its parser of <ecc200/options.h> into `target`, or the
// parser's Error.
template <class T, class Parse> std::optional<Error> Read(std::string_view text, T& target, Parse&& parse)
{
    auto value = parse(text);
    if (!value)
        return value.error();
    // Reached only after a successful parse, so a refused value leaves the target as it was.
    target = *value;
    return std::nullopt;
}

std::optional<Error> Bool(std::string_view text, bool& out)
{
    // The match is exact and case-sensitive: "TRUE", "1" and an empty value are all refused, with
    // the text quoted in the message.
    if (text != "true" && text != "false")
        return Error{ErrorCode::InvalidOption, "'" + std::string(text) + "' is not true or false"};
    out = text == "true";
    return std::nullopt;
}

std::optional<Error> Integer(std::string_view text, int& out, IntegerRange range)
{
    // Read calls its parser with the text alone, so the lambda supplies the range. Capturing by
    // reference is enough because Read runs the lambda before it returns.
    return Read(text, out, [&](std::string_view t) { return parseInteger(t, range); });
}

std::optional<Error> Decimal(std::string_view text, float& out, DecimalRange range)
{
    return Read(text, out, [&](std::string_view t) { return parseDecimal(t, range); });
}

// A length as printers give it ("0.33mm", "13mil"; a plain number is mm).
std::optional<Error> Length(std::string_view text, float& out, DecimalRange range)
{
    return Read(text, out, [&](std::string_view t) { return parseLength(t, range); });
}

// The depth takes any integer here: the writer names the two it draws.
constexpr IntegerRange AnyInteger{INT_MIN, INT_MAX};

struct Option {
    std::string_view name;
    // A plain function pointer: the lambdas in Table capture nothing, so they convert to it and
    // the table can be constexpr.
    Setter set;
};

// clang-format off
constexpr Option Table[] = {
    {"dm144Order", [](Options& o, std::string_view v) { return Read(v, o.encode.dm144Order, parseDm144Order); }},
    {"shape", [](Options& o, std::string_view v) { return Read(v, o.encode.shape, parseShape); }},
    {"dmre", [](Options& o, std::string_view v) { return Bool(v, o.encode.dmre); }},
    {"size", [](Options& o, std::string_view v) { return Read(v, o.encode.size, parseSize); }},
    {"minSize", [](Options& o, std::string_view v) { return Read(v, o.encode.minSize, parseSize); }},
    {"encodation", [](Options& o, std::string_view v) { return Read(v, o.encode.encodation, parseEncodation); }},
    {"tildeEscapes", [](Options& o, std::string_view v) { return Bool(v, o.encode.tildeEscapes); }},
    {"gs1", [](Options& o, std::string_view v) { return Bool(v, o.encode.gs1); }},
    {"gs1Validation", [](Options& o, std::string_view v) { return Bool(v, o.encode.gs1Validation); }},
    {"eci", [](Options& o, std::string_view v) { return Integer(v, o.encode.eci, EciRange); }},
    {"readerProgramming", [](Options& o, std::string_view v) { return Bool(v, o.encode.readerProgramming); }},
    {"macros", [](Options& o, std::string_view v) { return Bool(v, o.encode.macros); }},
    {"gsSeparator", [](Options& o, std::string_view v) { return Bool(v, o.encode.gsSeparator); }},
    {"gs1DigitalLink", [](Options& o, std::string_view v) { return Bool(v, o.encode.gs1DigitalLink); }},
    {"hibc", [](Options& o, std::string_view v) { return Bool(v, o.encode.hibc); }},
    {"moduleSize", [](Options& o, std::string_view v) { return Length(v, o.output.moduleSize, DecimalRange::AboveZero); }},
    {"marginX", [](Options& o, std::string_view v) { return Length(v, o.output.marginX, DecimalRange::ZeroOrMore); }},
    {"marginY", [](Options& o, std::string_view v) { return Length(v, o.output.marginY, DecimalRange::ZeroOrMore); }},
    {"dpi", [](Options& o, std::string_view v) { return Read(v, o.output.dpi, parseResolution); }},
    {"pixelRule", [](Options& o, std::string_view v) { return Read(v, o.output.pixelRule, parsePixelRule); }},
    {"inkSpread", [](Options& o, std::string_view v) { return Decimal(v, o.output.inkSpread, DecimalRange::ZeroOrMore); }},
    {"dotDiameter", [](Options& o, std::string_view v) { return Decimal(v, o.output.dotDiameter, DecimalRange::ZeroOrMore); }},
    {"scale", [](Options& o, std::string_view v) { return Integer(v, o.output.scale, ScaleFieldRange); }},
    {"quietZone", [](Options& o, std::string_view v) { return Integer(v, o.output.quietZone, QuietZoneRange); }},
    {"foreground", [](Options& o, std::string_view v) { return Read(v, o.output.foreground, parseColour); }},
    {"background", [](Options& o, std::string_view v) { return Read(v, o.output.background, parseColour); }},
    {"rotation", [](Options& o, std::string_view v) { return Read(v, o.output.rotation, parseRotation); }},
    {"depth", [](Options& o, std::string_view v) { return Integer(v, o.output.depth, AnyInteger); }},
    {"symbols", [](Options& o, std::string_view v) { return Integer(v, o.append.symbols, SymbolCountRange); }},
    {"fileId", [](Options& o, std::string_view v) { return Integer(v, o.append.fileId, FileIdFieldRange); }},
};
// clang-format on

} // namespace

Result<Options> ReadOptions(std::string_view lines) noexcept
{
    // The function is noexcept, so an exception leaving it would end the program. Building strings
    // can throw bad_alloc, which becomes an ordinary Error below; no other exception type is
    // caught.
    try {
        Options options;
        while (!lines.empty()) {
            // Without a newline find gives npos, and min turns that into the length of the rest,
            // so the last line needs no terminator.
            const std::size_t end = std::min(lines.find('\n'), lines.size());
            const std::string_view line = lines.substr(0, end);
            // Skips the newline too, capped because remove_prefix must not exceed the size. For
            // "gs1=true\nscale=4", end is 8 and 9 characters go; then "scale=4" has end 7, and
            // min(8, 7) empties the view and ends the loop.
            lines.remove_prefix(std::min(end + 1, lines.size()));
            // Only the first '=' splits the line, so a value may itself contain one. Without any,
            // the whole line is the name and the value is empty.
            const std::size_t equals = line.find('=');
            const std::string_view name = line.substr(0, equals);
            const std::string_view value = equals == std::string_view::npos ? "" : line.substr(equals + 1);
            const Option* option = nullptr;
            for (const Option& o : Table)
                if (o.name == name)
                    option = &o;
            // A blank line between others also ends here, since its empty name matches no entry.
            if (!option)
                return Error{ErrorCode::InvalidOption, "unknown option '" + std::string(name) + "'"};
            if (auto refused = option->set(options, value)) {
                // Puts the option's name in front, as setters don't know it: "gs1=yes" gives "gs1:
                // 'yes' is not true or false".
                refused->message = std::string(name) + ": " + refused->message;
                // The Error sits inside the optional, so without the explicit move it would be
                // copied into the result.
                return std::move(*refused);
            }
        }
        return options;
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

} // namespace ecc200::web
