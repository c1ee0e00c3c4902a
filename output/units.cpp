// The layout's numbers as printers are specified: lengths in millimetres,
// mils or inches, resolutions in dots per inch or per millimetre; and CMYK
// colours as four percentages.
#include <ecc200/output.h>

#include "render/decimal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ecc200 {

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double MillimetresPerMil = MillimetresPerInch / 1000;

struct Unit {
    std::string_view name;
    double factor; // to the unit of the result
};

// A decimal number, 0 or more, in plain notation ("0.33", "12", ".5"): digits
// and one point, read by render/decimal.h (every toolchain alike).
std::optional<double> Decimal(std::string_view text)
{
    const bool plain = !text.empty() && text != "." &&
                       text.find_first_not_of("0123456789.") == std::string_view::npos &&
                       text.find('.') == text.rfind('.');
    if (!plain)
        return std::nullopt;
    const auto value = ParseDecimal(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return *value;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The number and its unit (the first of `units` when none is written), in
// the unit of the first, as a float; or nothing.
template <std::size_t N> std::optional<float> Measure(std::string_view text, const std::array<Unit, N>& units)
{
    std::size_t digits = 0;
    while (digits < text.size() && (std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.'))
        ++digits;
    const std::string_view suffix = text.substr(digits);
    const auto unit = std::find_if(units.begin(), units.end(), [&](const Unit& u) {
        return suffix.empty() ? &u == &units.front() : EqualIgnoringCase(suffix, u.name);
    });
    const auto number = Decimal(text.substr(0, digits));
    if (unit == units.end() || !number)
        return std::nullopt;
    const double value = *number * unit->factor;
    if (!(value <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

constexpr std::array<Unit, 3> Lengths{{{"mm", 1}, {"mil", MillimetresPerMil}, {"in", MillimetresPerInch}}};
constexpr std::array<Unit, 2> Resolutions{{{"dpi", 1}, {"dpmm", MillimetresPerInch}}};

// Appended piece by piece: GCC 12 at -O3 sees an overlapping copy in
// "text" + std::string&& (GCC bug 105329).
Error NotA(std::string_view text, const char* what, const char* forms)
{
    std::string message = "'";
    message.append(text).append("' is not ").append(what).append(": give ").append(forms);
    return {ErrorCode::InvalidOption, std::move(message)};
}

// "C,M,Y,K": four percentages; red, green and blue their plain conversion.
std::optional<Colour> ParseCmyk(std::string_view text)
{
    constexpr double Percent = 100;
    constexpr double Full = 255;
    std::array<float, 4> inks{};
    for (std::size_t k = 0; k < inks.size(); ++k) {
        const std::size_t comma = text.find(',');
        if ((comma == std::string_view::npos) != (k + 1 == inks.size()))
            return std::nullopt;
        const auto ink = Decimal(text.substr(0, comma));
        if (!ink || *ink > Percent)
            return std::nullopt;
        inks[k] = static_cast<float>(*ink);
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    const double black = 1 - inks[3] / Percent;
    const auto channel = [&](float ink) {
        return static_cast<std::uint8_t>(std::lround(Full * (1 - ink / Percent) * black));
    };
    return Colour{channel(inks[0]), channel(inks[1]), channel(inks[2]), 255, Cmyk{inks[0], inks[1], inks[2], inks[3]}};
}

} // namespace

std::optional<Colour> parseColour(std::string_view text) noexcept
{
    if (text.find(',') != std::string_view::npos)
        return ParseCmyk(text);
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < text.size() / 2; ++k) {
        const char* first = text.data() + 2 * k;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc{} || end != first + 2)
            return std::nullopt;
        channels[k] = static_cast<std::uint8_t>(value);
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}

Result<float> parseLength(std::string_view text) noexcept
{
    try {
        if (const auto mm = Measure(text, Lengths))
            return *mm;
        return NotA(text, "a length", "millimetres (0.33 or 0.33mm), mils (13mil) or inches (0.013in)");
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

Result<float> parseResolution(std::string_view text) noexcept
{
    try {
        if (const auto dpi = Measure(text, Resolutions))
            return *dpi;
        return NotA(text, "a resolution", "dots per inch (300 or 300dpi) or dots per millimetre (12dpmm)");
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

} // namespace ecc200
