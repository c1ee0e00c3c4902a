// The layout's numbers as printers give them (<ecc200/options.h>): lengths
// in millimetres, mils or inches, resolutions in dots per inch or per
// millimetre, CMYK colours as four percentages; every number read by
// parseDecimal, so a unit changes nothing of how the number is read.
#include <ecc200/options.h>

#include "api/words.h"

#include <array>
#include <cmath>
#include <limits>
#include <new>

namespace ecc200 {

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double MillimetresPerMil = MillimetresPerInch / 1000;
constexpr float Percent = 100;

struct Unit {
    std::string_view name;
    double factor; // to the unit of the result
};
constexpr std::array<Unit, 3> Lengths{{{"mm", 1}, {"mil", MillimetresPerMil}, {"in", MillimetresPerInch}}};
constexpr std::array<Unit, 2> Resolutions{{{"dpi", 1}, {"dpmm", MillimetresPerInch}}};

bool Letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Appended piece by piece: GCC 12 at -O3 sees an overlapping copy in
// "text" + std::string&& (GCC bug 105329).
Error NotA(std::string_view text, const char* what, const char* forms)
{
    std::string message = "'";
    message.append(text).append("' is not ").append(what).append(": give ").append(forms);
    return {ErrorCode::InvalidOption, std::move(message)};
}

// The number before the unit's letters (the first unit when none is
// written), by parseDecimal and its range, in the first unit.
template <std::size_t N>
Result<float> Measure(std::string_view text, const std::array<Unit, N>& units, DecimalRange range, const char* what,
                      const char* forms)
{
    std::size_t digits = text.size();
    while (digits > 0 && Letter(text[digits - 1]))
        --digits;
    const std::string_view suffix = text.substr(digits);
    const Unit* unit = suffix.empty() ? &units.front() : nullptr;
    for (const Unit& u : units)
        if (!suffix.empty() && SameWord(suffix, u.name))
            unit = &u;
    if (!unit || digits == 0)
        return NotA(text, what, forms);
    const auto number = parseDecimal(text.substr(0, digits), range);
    if (!number)
        return number;
    const double value = static_cast<double>(*number) * unit->factor;
    if (!(value <= std::numeric_limits<float>::max()) || (range == DecimalRange::AboveZero && !(value > 0)))
        return NotA(text, what, forms);
    return static_cast<float>(value);
}

// The inks of "C,M,Y,K" (each a decimal of 0 .. 100); red, green and blue
// their plain conversion.
Result<Colour> Inks(std::string_view text)
{
    constexpr double Full = 255;
    std::array<float, 4> inks{};
    std::string_view rest = text;
    for (std::size_t k = 0; k < inks.size(); ++k) {
        const std::size_t comma = rest.find(',');
        const auto ink = (comma == std::string_view::npos) != (k + 1 == inks.size())
                             ? Result<float>(Error{ErrorCode::InvalidOption, ""})
                             : parseDecimal(rest.substr(0, comma), DecimalRange::ZeroOrMore);
        if (!ink || *ink > Percent)
            return NotA(text, "a colour", "RRGGBB or RRGGBBAA in hexadecimal digits, or C,M,Y,K in percent (0 to 100)");
        inks[k] = *ink;
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    const double black = 1 - inks[3] / Percent;
    const auto channel = [&](float ink) {
        return static_cast<std::uint8_t>(std::lround(Full * (1 - ink / Percent) * black));
    };
    return Colour{channel(inks[0]), channel(inks[1]), channel(inks[2]), 255, Cmyk{inks[0], inks[1], inks[2], inks[3]}};
}

} // namespace

Result<float> parseLength(std::string_view text, DecimalRange range) noexcept
{
    return Guarded([&] {
        return Measure(text, Lengths, range, "a length",
                       "millimetres (0.33 or 0.33mm), mils (13mil) or inches (0.013in)");
    });
}

Result<float> parseResolution(std::string_view text) noexcept
{
    return Guarded([&] {
        return Measure(text, Resolutions, DecimalRange::AboveZero, "a resolution",
                       "dots per inch (300 or 300dpi) or dots per millimetre (12dpmm)");
    });
}

Result<Colour> parseCmyk(std::string_view text) noexcept
{
    return Guarded([&] { return Inks(text); });
}

} // namespace ecc200
