#include "encodation/tilde_escapes.h"

#include <new>

namespace ecc200 {

namespace {

constexpr int MaxEscapedValue = 127;

bool IsConversionSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Decimal value of the three bytes after a tilde, as strtol would read them.
int EscapeValue(std::span<const std::uint8_t, 3> text)
{
    std::size_t i = 0;
    while (i < text.size() && IsConversionSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// Whether "~" and these three bytes write the byte the text reads as.
bool Regular(std::span<const std::uint8_t, 3> text)
{
    bool digits = true;
    for (const std::uint8_t c : text)
        digits = digits && c >= '0' && c <= '9';
    return digits && EscapeValue(text) <= MaxEscapedValue;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ExpandTildeEscapes(std::span<const std::uint8_t> input,
                                                            std::vector<std::size_t>* irregular)
{
    std::vector<std::uint8_t> output;
    try {
        output.reserve(input.size());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    bool shortSeen = false; // the first tilde too near the end counts, as in IrregularTildeEscapes
    std::size_t i = 0;
    while (i < input.size()) {
        if (input[i] == TildeEscape && i + TildeEscapeLength <= input.size()) {
            const auto text = input.subspan(i + 1).first<3>();
            const int value = EscapeValue(text);
            if (value >= 0 && value <= MaxEscapedValue)
                output.push_back(static_cast<std::uint8_t>(value));
            if (irregular && !Regular(text))
                irregular->push_back(i);
            i += TildeEscapeLength;
        } else {
            if (irregular && input[i] == TildeEscape && !shortSeen)
                irregular->push_back(i);
            shortSeen = shortSeen || input[i] == TildeEscape;
            output.push_back(input[i]);
            ++i;
        }
    }
    return output;
}

std::vector<std::size_t> IrregularTildeEscapes(std::span<const std::uint8_t> input)
{
    std::vector<std::size_t> out;
    std::size_t i = 0;
    while (i < input.size()) {
        if (input[i] != TildeEscape) {
            ++i;
            continue;
        }
        if (i + TildeEscapeLength > input.size()) {
            out.push_back(i);
            break;
        }
        if (!Regular(input.subspan(i + 1).first<3>()))
            out.push_back(i);
        i += TildeEscapeLength;
    }
    return out;
}

} // namespace ecc200
