// Text as the ECI designator in front of it says it is written: the stage
// before encodation that tells whether the bytes are that text and where
// their characters begin, so that text is checked once for every face and a
// structured append set is cut between characters.
//
// CharsetOf(eci): Utf8 for ECI 26; Bytes (a character a byte, or a set this
// library does not read) for every other designator and for NoEci.
// CheckText(bytes, charset): no value when the bytes are text of the set
// (for Utf8, RFC 3629 to the letter: no surrogates U+D800..U+DFFF, no
// overlong form, nothing above U+10FFFF, no sequence cut short); else the
// first fault, its byte offset and a message for people ("ED A0 80 is
// U+D800, a surrogate (byte 4)"). Bytes are always text.
// CharacterStarts(bytes, charset): the offset of every character's first
// byte, in order, then bytes.size(); the bytes have passed CheckText.
// May throw std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ecc200 {

enum class Charset : std::uint8_t { Bytes, Utf8 };

inline constexpr int Utf8Designator = 26;

constexpr Charset CharsetOf(int eci) noexcept
{
    return eci == Utf8Designator ? Charset::Utf8 : Charset::Bytes;
}

struct TextFault {
    std::size_t offset = 0; // of the first byte of the faulty sequence
    std::string message;
};

std::optional<TextFault> CheckText(std::span<const std::uint8_t> bytes, Charset charset);

std::vector<std::uint32_t> CharacterStarts(std::span<const std::uint8_t> bytes, Charset charset);

} // namespace ecc200
