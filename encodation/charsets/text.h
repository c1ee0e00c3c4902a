// Text: UTF-8 read into code points, and converted to one character set.
//
// ReadText(bytes, text): the code points of UTF-8 `bytes` and the offset of
// each in them (and of the end); the message naming the byte offset of the
// first malformed sequence otherwise.
//
// ConvertText(text, set, bytes, offsets): the text in `set` into the empty
// `bytes`, and for each byte the UTF-8 offset of its character (and of the
// end); the message naming the first character the set lacks, its place and
// the set otherwise (both then empty).
//
// ChooseCharacterSet(text): the cheap rule for one set: of those the encoder
// may choose that carry every character, the one that takes the fewest
// bytes, ties to the first in CharacterSets' order (ISO/IEC 8859, Windows,
// UTF-8, then the double-byte sets); UTF-8 carries everything.
#pragma once

#include "encodation/charsets/character_sets.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ecc200 {

struct Text {
    std::vector<char32_t> codes;
    std::vector<std::uint32_t> offsets; // codes.size() + 1
};

std::optional<std::string> ReadText(std::span<const std::uint8_t> bytes, Text& text);
std::optional<std::string> ConvertText(const Text& text, CharacterSet set, std::vector<std::uint8_t>& bytes,
                                       std::vector<std::uint32_t>& offsets);
CharacterSet ChooseCharacterSet(const Text& text);

} // namespace ecc200
