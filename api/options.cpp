// The options as people give them (<ecc200/options.h>): names, integers,
// decimals, sizes, colours and rotations read once, for every face.
#include <ecc200/options.h>

#include "api/words.h"

#include "api/message.h"
#include "api/size_options.h"
#include "render/decimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace ecc200 {

namespace {

// A turn here is a quarter of a circle, and four of them lead back to the start.
constexpr int DegreesPerTurn = 90;
constexpr int Turns = 4;

Error Invalid(std::string message)
{
    return {ErrorCode::InvalidOption, std::move(message)};
}

// Appended piece by piece here and below: GCC 12 at -O3 takes "text" +
// std::string&& for an overlapping copy (GCC bug 105329).
std::string Quoted(std::string_view text)
{
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

// The list of accepted names grows while the rows are compared, so it is complete exactly when
// none has matched and the message needs it.
template <class Enum, std::size_t N>
Result<Enum> ParseName(const std::array<EnumName<Enum>, N>& names, std::string_view text) noexcept
{
    try {
        std::string words;
        for (const EnumName<Enum>& row : names) {
            // An empty alias means that the row has none; without that test an empty text could
            // match it.
            if (SameWord(text, row.name) || (!row.alias.empty() && SameWord(text, row.alias)))
                return row.value;
            words += (words.empty() ? "" : ", ") + std::string(row.name);
            if (!row.alias.empty())
                words += ", " + std::string(row.alias);
        }
        return Invalid(Quoted(text) + " is none of " + words);
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

// The enumerator's value is used as the index, so each table must list its rows in the order of
// the enumerators, without gaps. A value past the end gives an empty name.
template <class Enum, std::size_t N> std::string_view NameIn(const std::array<EnumName<Enum>, N>& names, Enum value)
{
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index].name : std::string_view(""); // a literal: a NUL after it too
}

// Decimal digits after an optional sign, saturating far beyond any range;
// no value for any other text.
std::optional<long long> DecimalDigits(std::string_view text)
{
    // One sign at most is taken off: "+-5" fails below, as '-' is no digit.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // Catches a lone sign as well as empty text.
    if (text.empty())
        return std::nullopt;
    // About 1.1 * 10^12: beyond any int, yet ten times it plus a digit still fits a long long, so
    // the sum below cannot overflow.
    constexpr long long Saturated = 1LL << 40;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // A saturated value does not end the loop, so a stray letter behind a very long number is
        // still found.
        value = std::min(Saturated, value * 10 + (c - '0'));
    }
    return negative ? -value : value;
}

std::string RangeText(IntegerRange range)
{
    std::string out = "(";
    out += std::to_string(range.min);
    out += " to ";
    out += std::to_string(range.max);
    out += ')';
    return out;
}

bool InRange(long long value, IntegerRange range)
{
    // Compared as long long, so a value beyond int is refused before a caller narrows it.
    return value >= range.min && value <= range.max;
}

// The number as given (text) is out of the range.
Result<int> OutOfRange(std::string given, IntegerRange range)
{
    return Invalid(given + " is out of range " + RangeText(range));
}

Result<float> Decimal(double value, std::string given, DecimalRange range)
{
    const bool zero = range == DecimalRange::ZeroOrMore;
    // Tested before the cast, since converting a double beyond float's range is undefined. NaN and
    // infinity fail here too.
    const bool finite = std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max();
    // The test for greater than 0 looks at the converted value: 1e-60 is positive as a double but
    // becomes 0 as a float and is refused.
    if (finite && (zero ? value >= 0.0 : static_cast<float>(value) > 0.0F))
        return static_cast<float>(value);
    return Invalid(given + " is not a finite number " + (zero ? "of 0 or more" : "greater than 0"));
}

// Looks at each side's range only; a pair that passes need not be the size of a symbol.
Result<Dimensions> Size(long long rows, long long cols, std::string given)
{
    if (InRange(rows, SideRange) && InRange(cols, SideRange))
        return Dimensions{static_cast<int>(rows), static_cast<int>(cols)};
    return Error{ErrorCode::InvalidSize, given + " is out of range (rows and columns " + std::to_string(SideRange.min) +
                                             " to " + std::to_string(SideRange.max) + ")"};
}

Result<Rotation> NotARotation(std::string given)
{
    std::string words;
    for (const EnumName<Rotation>& row : RotationNames)
        words += (words.empty() ? "" : ", ") + std::string(row.name);
    return Invalid(given + " is none of " + words + " (degrees clockwise)");
}

// Digits with at most one point, at least one digit, then an exponent of
// digits, each part with an optional sign: what ParseDecimal reads, whatever
// the size of the value.
bool IsDecimalForm(std::string_view text)
{
    // The position both lambdas move on; each step starts where the one before stopped.
    std::size_t at = 0;
    const auto sign = [&] {
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
    };
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - from;
    };
    sign();
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." does
    // not.
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        sign();
        // An exponent letter needs digits behind it: "1e" and "1e+" are refused, "1e+400" passes
        // although no double holds it.
        if (digits() == 0)
            return false;
    }
    // Anything left over, such as a second point or a trailing space, makes it no number.
    return at == text.size();
}

bool IsNonFinite(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    // The sign is gone by now, so "-inf" is matched as well as "inf".
    return SameWord(text, "inf") || SameWord(text, "infinity") || SameWord(text, "nan");
}

} // namespace

// These overloads do not fail: a value outside its table gives an empty name.
std::string_view nameOf(Shape value) noexcept
{
    return NameIn(ShapeNames, value);
}
std::string_view nameOf(Dm144Order value) noexcept
{
    return NameIn(Dm144OrderNames, value);
}
std::string_view nameOf(Scheme value) noexcept
{
    return NameIn(SchemeNames, value);
}
std::string_view nameOf(Encodation value) noexcept
{
    return NameIn(EncodationNames, value);
}
std::string_view nameOf(ErrorCode value) noexcept
{
    return NameIn(ErrorCodeNames, value);
}

// The parsers of names share ParseName, so each takes a row's name or its alias and lists them all
// in the error.
Result<Shape> parseShape(std::string_view text) noexcept
{
    return ParseName(ShapeNames, text);
}
Result<Dm144Order> parseDm144Order(std::string_view text) noexcept
{
    return ParseName(Dm144OrderNames, text);
}
Result<Encodation> parseEncodation(std::string_view text) noexcept
{
    return ParseName(EncodationNames, text);
}
Result<PixelRule> parsePixelRule(std::string_view text) noexcept
{
    return ParseName(PixelRuleNames, text);
}

Result<int> parseInteger(std::string_view text, IntegerRange range) noexcept
{
    // The return type is spelled out because the branches return an Error, a Result and an int,
    // from which none could be deduced.
    return Guarded([&]() -> Result<int> {
        const auto value = DecimalDigits(text);
        if (!value)
            return Invalid(Quoted(text) + " is not a whole number in decimal digits " + RangeText(range));
        // Quotes the text as given: the parsed value may be saturated and would show a number
        // nobody wrote.
        if (!InRange(*value, range))
            return OutOfRange(std::string(text), range);
        return static_cast<int>(*value);
    });
}

Result<int> checkInteger(long long value, IntegerRange range) noexcept
{
    return Guarded([&]() -> Result<int> {
        if (!InRange(value, range))
            return OutOfRange(std::to_string(value), range);
        return static_cast<int>(value);
    });
}

Result<float> parseDecimal(std::string_view text, DecimalRange range) noexcept
{
    return Guarded([&]() -> Result<float> {
        // ParseDecimal gives a value only for what it can read as a double; the range is then
        // judged by Decimal, as for checkDecimal.
        if (const auto value = ParseDecimal(text))
            return Decimal(*value, std::string(text), range);
        // A number still, only not a finite one: beyond double's range, or
        // infinity and NaN as people write them.
        if (IsDecimalForm(text) || IsNonFinite(text))
            return Decimal(std::numeric_limits<double>::infinity(), std::string(text), range);
        // Only text without the form of a number gets here, such as "1.2.3"; "1e999" has been
        // reported above as not finite.
        return Invalid(Quoted(text) + " is not a number");
    });
}

Result<float> checkDecimal(double value, DecimalRange range) noexcept
{
    return Guarded([&] { return Decimal(value, General(value, 17), range); });
}

Result<Dimensions> parseSize(std::string_view text) noexcept
{
    return Guarded([&]() -> Result<Dimensions> {
        // The first x splits the text: "16x48" gives 16 and 48, while in "16x48x2" the second part
        // is "48x2" and fails as digits.
        const std::size_t x = text.find_first_of("xX");
        const auto rows = x == std::string_view::npos ? std::nullopt : DecimalDigits(text.substr(0, x));
        // Without an x the position is npos, and npos + 1 wraps to 0, which would read the whole
        // text as columns; hence the test here too.
        const auto cols = x == std::string_view::npos ? std::nullopt : DecimalDigits(text.substr(x + 1));
        if (!rows || !cols)
            return Error{ErrorCode::InvalidSize, Quoted(text) + " is not ROWSxCOLUMNS, such as 16x48"};
        return Size(*rows, *cols, std::string(text));
    });
}

Result<Dimensions> checkSize(long long rows, long long cols) noexcept
{
    return Guarded([&] { return Size(rows, cols, std::to_string(rows) + "x" + std::to_string(cols)); });
}

std::string sizeName(Dimensions size)
{
    return std::to_string(size.rows) + "x" + std::to_string(size.cols);
}

Result<Colour> parseColour(std::string_view text) noexcept
{
    // No hexadecimal form contains a comma, so one comma is enough to tell the CMYK form apart.
    if (text.find(',') != std::string_view::npos)
        return parseCmyk(text);
    return Guarded([&]() -> Result<Colour> {
        std::string_view digits = text;
        if (!digits.empty() && digits.front() == '#')
            digits.remove_prefix(1);
        // The last channel starts at 255 and keeps it when only six digits are given.
        std::uint8_t channels[4] = {0, 0, 0, 255};
        bool ok = digits.size() == 6 || digits.size() == 8;
        // Two digits to a channel, ending at the first bad pair: "#FF800080" gives 255, 128, 0 and
        // 128.
        for (std::size_t k = 0; ok && k < digits.size() / 2; ++k) {
            const char* first = digits.data() + 2 * k;
            unsigned value = 0;
            const auto [end, error] = std::from_chars(first, first + 2, value, 16);
            // The end is compared too, because "1G" reads as 1 without an error and stops at the
            // G.
            ok = error == std::errc{} && end == first + 2;
            channels[k] = static_cast<std::uint8_t>(value);
        }
        if (!ok)
            return Invalid(Quoted(text) + " is not RRGGBB or RRGGBBAA in hexadecimal digits");
        return Colour{channels[0], channels[1], channels[2], channels[3]};
    });
}

Result<Rotation> parseRotation(std::string_view text) noexcept
{
    return Guarded([&]() -> Result<Rotation> {
        const auto degrees = DecimalDigits(text);
        if (!degrees)
            return NotARotation(Quoted(text));
        // A saturated number lies beyond int and is refused by the bounds there.
        auto rotation = rotationFromDegrees(*degrees);
        // The error is made anew so that it shows the text as typed, "+45" and not "45".
        if (!rotation)
            return NotARotation(std::string(text));
        return rotation;
    });
}

Result<Rotation> rotationFromDegrees(long long degrees) noexcept
{
    return Guarded([&]() -> Result<Rotation> {
        // Both the multiple of 90 and the bounds of int are required, so 45 is refused and 450 is
        // not.
        if (degrees % DegreesPerTurn != 0 || degrees < std::numeric_limits<int>::min() ||
            degrees > std::numeric_limits<int>::max())
            return NotARotation(std::to_string(degrees));
        // The remainder of a negative number is negative or 0 in C++, so 4 is added and the
        // remainder taken again: -90 gives -1, then 3. 450 gives 5, then 1.
        const long long turns = ((degrees / DegreesPerTurn) % Turns + Turns) % Turns;
        // Relies on the Rotation enumerators being numbered by quarter turns from 0.
        return static_cast<Rotation>(turns);
    });
}

// The message options are checked first, so their error is the one returned when the size options
// are wrong as well.
std::optional<Error> checkOptions(const EncodeOptions& options) noexcept
{
    try {
        if (auto invalid = CheckMessageOptions(options))
            return invalid;
        return CheckSizeOptions(options);
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

} // namespace ecc200
