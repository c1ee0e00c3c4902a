#include "web/src/options.h"

#include "render/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <string>

namespace ecc200::web {

namespace {

using Setter = bool (*)(Options&, std::string_view);

struct Named {
    std::string_view name;
    int value;
};

template <std::size_t N> std::optional<int> Lookup(const Named (&names)[N], std::string_view text)
{
    for (const Named& n : names)
        if (n.name == text)
            return n.value;
    return std::nullopt;
}

constexpr Named Shapes[] = {{"square", static_cast<int>(Shape::Square)},
                            {"rectangle", static_cast<int>(Shape::Rectangle)},
                            {"rect", static_cast<int>(Shape::Rectangle)},
                            {"any", static_cast<int>(Shape::Any)}};
constexpr Named Orders[] = {{"iso", static_cast<int>(Dm144Order::Iso)},
                            {"industry", static_cast<int>(Dm144Order::Industry)}};
constexpr Named Encodations[] = {
    {"standard", static_cast<int>(Encodation::Standard)}, {"optimal", static_cast<int>(Encodation::Optimal)},
    {"ascii", static_cast<int>(Encodation::Ascii)},       {"c40", static_cast<int>(Encodation::C40)},
    {"text", static_cast<int>(Encodation::Text)},         {"x12", static_cast<int>(Encodation::X12)},
    {"edifact", static_cast<int>(Encodation::Edifact)},   {"base256", static_cast<int>(Encodation::Base256)}};

bool Bool(std::string_view text, bool& out)
{
    if (text != "true" && text != "false")
        return false;
    out = text == "true";
    return true;
}

bool Integer(std::string_view text, int& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc{} && ptr == end && !text.empty();
}

bool Decimal(std::string_view text, float& out)
{
    const auto value = ParseDecimal(text);
    if (!value || !std::isfinite(static_cast<float>(*value)))
        return false;
    out = static_cast<float>(*value);
    return true;
}

bool Size(std::string_view text, Dimensions& out)
{
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && Integer(text.substr(0, x), out.rows) && Integer(text.substr(x + 1), out.cols);
}

template <class Enum, std::size_t N> bool Choice(const Named (&names)[N], std::string_view text, Enum& out)
{
    const auto value = Lookup(names, text);
    if (value)
        out = static_cast<Enum>(*value);
    return value.has_value();
}

bool Paint(std::string_view text, Colour& out)
{
    const auto colour = parseColour(text);
    if (colour)
        out = *colour;
    return colour.has_value();
}

bool Turn(std::string_view text, Rotation& out)
{
    int degrees = 0;
    const auto rotation = Integer(text, degrees) ? rotationFromDegrees(degrees) : std::nullopt;
    if (rotation)
        out = *rotation;
    return rotation.has_value();
}

struct Option {
    std::string_view name;
    const char* takes; // for the message
    Setter set;
};

// clang-format off
constexpr Option Table[] = {
    {"dm144Order", "iso or industry", [](Options& o, std::string_view v) { return Choice(Orders, v, o.encode.dm144Order); }},
    {"shape", "square, rectangle or any", [](Options& o, std::string_view v) { return Choice(Shapes, v, o.encode.shape); }},
    {"dmre", "true or false", [](Options& o, std::string_view v) { return Bool(v, o.encode.dmre); }},
    {"size", "ROWSxCOLUMNS such as 16x48", [](Options& o, std::string_view v) { return Size(v, o.encode.size); }},
    {"minSize", "ROWSxCOLUMNS such as 16x48", [](Options& o, std::string_view v) { return Size(v, o.encode.minSize); }},
    {"encodation", "standard, optimal, ascii, c40, text, x12, edifact or base256",
     [](Options& o, std::string_view v) { return Choice(Encodations, v, o.encode.encodation); }},
    {"tildeEscapes", "true or false", [](Options& o, std::string_view v) { return Bool(v, o.encode.tildeEscapes); }},
    {"gs1", "true or false", [](Options& o, std::string_view v) { return Bool(v, o.encode.gs1); }},
    {"gs1Validation", "true or false", [](Options& o, std::string_view v) { return Bool(v, o.encode.gs1Validation); }},
    {"eci", "an integer", [](Options& o, std::string_view v) { return Integer(v, o.encode.eci); }},
    {"readerProgramming", "true or false", [](Options& o, std::string_view v) { return Bool(v, o.encode.readerProgramming); }},
    {"macros", "true or false", [](Options& o, std::string_view v) { return Bool(v, o.encode.macros); }},
    {"moduleSize", "a number of millimetres", [](Options& o, std::string_view v) { return Decimal(v, o.output.moduleSize); }},
    {"marginX", "a number of millimetres", [](Options& o, std::string_view v) { return Decimal(v, o.output.marginX); }},
    {"marginY", "a number of millimetres", [](Options& o, std::string_view v) { return Decimal(v, o.output.marginY); }},
    {"dpi", "a number", [](Options& o, std::string_view v) { return Decimal(v, o.output.dpi); }},
    {"scale", "an integer", [](Options& o, std::string_view v) { return Integer(v, o.output.scale); }},
    {"quietZone", "an integer", [](Options& o, std::string_view v) { return Integer(v, o.output.quietZone); }},
    {"foreground", "RRGGBB or RRGGBBAA", [](Options& o, std::string_view v) { return Paint(v, o.output.foreground); }},
    {"background", "RRGGBB or RRGGBBAA", [](Options& o, std::string_view v) { return Paint(v, o.output.background); }},
    {"rotation", "0, 90, 180 or 270", [](Options& o, std::string_view v) { return Turn(v, o.output.rotation); }},
    {"symbols", "an integer", [](Options& o, std::string_view v) { return Integer(v, o.append.symbols); }},
    {"fileId", "an integer", [](Options& o, std::string_view v) { return Integer(v, o.append.fileId); }},
};
// clang-format on

} // namespace

Result<Options> ReadOptions(std::string_view lines) noexcept
{
    try {
        Options options;
        while (!lines.empty()) {
            const std::size_t end = std::min(lines.find('\n'), lines.size());
            const std::string_view line = lines.substr(0, end);
            lines.remove_prefix(std::min(end + 1, lines.size()));
            const std::size_t equals = line.find('=');
            const std::string_view name = line.substr(0, equals);
            const std::string_view value = equals == std::string_view::npos ? "" : line.substr(equals + 1);
            const Option* option = nullptr;
            for (const Option& o : Table)
                if (o.name == name)
                    option = &o;
            if (!option)
                return Error{ErrorCode::InvalidOption, "unknown option '" + std::string(name) + "'"};
            if (!option->set(options, value))
                return Error{ErrorCode::InvalidOption, std::string(name) + " takes " + option->takes + ", not '" +
                                                           std::string(value) + "'"};
        }
        return options;
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

const char* ErrorName(ErrorCode code) noexcept
{
    constexpr std::array<const char*, 7> Names = {"None",          "InputTooLong", "DataTooLong", "InvalidSize",
                                                  "InvalidOption", "InvalidGs1",   "OutOfMemory"};
    const auto index = static_cast<std::size_t>(code);
    return index < Names.size() ? Names[index] : "Unknown";
}

const char* SchemeName(Scheme scheme) noexcept
{
    constexpr std::array<const char*, 6> Names = {"ASCII", "C40", "Text", "X12", "EDIFACT", "Base256"};
    const auto index = static_cast<std::size_t>(scheme);
    return index < Names.size() ? Names[index] : "";
}

} // namespace ecc200::web
