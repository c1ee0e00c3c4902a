#include "text/text.h"

#include <cstdio>

namespace ecc200 {

namespace {

constexpr std::uint8_t ContinuationMask = 0xC0;
constexpr std::uint8_t ContinuationBits = 0x80;
constexpr std::uint32_t LastSurrogate = 0xDFFF;
constexpr std::uint32_t FirstSurrogate = 0xD800;
constexpr std::uint32_t LastCodePoint = 0x10FFFF;

// What a byte opens: the sequence's length (RFC 3629's four forms), the
// lowest code point of that length (below it, an overlong form) and the
// value bits the lead byte carries; length 0 for a byte that opens none.
struct Lead {
    int length;
    std::uint32_t lowest;
    std::uint8_t valueMask;
};

constexpr Lead LeadOf(std::uint8_t b)
{
    if (b < 0x80)
        return {1, 0, 0x7F};
    if (b < 0xC0)
        return {0, 0, 0}; // a continuation byte
    if (b < 0xE0)
        return {2, 0x80, 0x1F};
    if (b < 0xF0)
        return {3, 0x800, 0x0F};
    if (b < 0xF8)
        return {4, 0x10000, 0x07};
    return {0, 0, 0}; // F8..FF: never in UTF-8
}

bool IsContinuation(std::uint8_t b)
{
    return (b & ContinuationMask) == ContinuationBits;
}

std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string out;
    for (const std::uint8_t b : bytes) {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", b);
        out += out.empty() ? "" : " ";
        out += text;
    }
    return out;
}

std::string CodePoint(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(value));
    return text;
}

// The fault of the sequence at `at`, if any; `length` gets its length.
std::optional<std::string> SequenceFault(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t& length)
{
    const std::uint8_t first = bytes[at];
    const Lead lead = LeadOf(first);
    if (lead.length == 0)
        return Hex(bytes.subspan(at, 1)) + (IsContinuation(first)
                                                ? " is a continuation byte with no lead byte before it"
                                                : " is never part of UTF-8");
    length = 1;
    std::uint32_t value = first & lead.valueMask;
    for (; length < static_cast<std::size_t>(lead.length); ++length) {
        if (at + length == bytes.size() || !IsContinuation(bytes[at + length]))
            return Hex(bytes.subspan(at, length)) + " is cut short: " + Hex(bytes.subspan(at, 1)) + " begins " +
                   std::to_string(lead.length) + " bytes";
        value = (value << 6U) | (bytes[at + length] & static_cast<std::uint8_t>(~ContinuationMask));
    }
    const std::string sequence = Hex(bytes.subspan(at, length));
    if (value < lead.lowest)
        return sequence + " is an overlong form of " + CodePoint(value);
    if (value >= FirstSurrogate && value <= LastSurrogate)
        return sequence + " is " + CodePoint(value) + ", a surrogate";
    if (value > LastCodePoint)
        return sequence + " is " + CodePoint(value) + ", above U+10FFFF";
    return std::nullopt;
}

} // namespace

std::optional<TextFault> CheckText(std::span<const std::uint8_t> bytes, Charset charset)
{
    if (charset == Charset::Bytes)
        return std::nullopt;
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] < 0x80) { // ASCII, most text: one test a byte
            ++at;
            continue;
        }
        std::size_t length = 0;
        if (auto fault = SequenceFault(bytes, at, length))
            return TextFault{at, std::move(*fault) + " (byte " + std::to_string(at + 1) + ")"};
        at += length;
    }
    return std::nullopt;
}

std::vector<std::uint32_t> CharacterStarts(std::span<const std::uint8_t> bytes, Charset charset)
{
    std::vector<std::uint32_t> starts;
    starts.reserve(bytes.size() + 1);
    for (std::size_t at = 0; at < bytes.size(); ++at)
        if (charset == Charset::Bytes || !IsContinuation(bytes[at]))
            starts.push_back(static_cast<std::uint32_t>(at));
    starts.push_back(static_cast<std::uint32_t>(bytes.size()));
    return starts;
}

} // namespace ecc200
