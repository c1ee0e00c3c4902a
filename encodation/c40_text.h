// C40 and Text segment encoders (ISO/IEC 16022 5.2.5 and 5.2.6).
//
// Given one segment of 1 or more characters, every one a byte 0..127 (no
// upper limit on the length: long runs are taken whole), append its complete
// encoding to `codewords`: value triplets packed as V = 1600x + 40y + z + 1 in
// two codewords, then the unlatch 254 (always), then in ASCII (byte + 1) every
// character whose values were left unpacked at the end. A shift code that the
// last character itself completes a triplet with is written as 0 (Shift 1,
// serving as a pad). The latch (230 / 239) is the caller's.
//
// The two schemes differ only in their character sets: C40 has the capitals in
// its basic set and the small letters in Shift 3, Text the other way round.
// With `fnc1` the byte GS (29) stands for FNC1: Shift 2 value 27 in the
// triplets, codeword 232 where it is left for ASCII (encodation/fnc1.h).
// Appending may throw std::bad_alloc; the planner turns that into failure.
#pragma once

#include "sizes/codeword_buffer.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ecc200 {

inline constexpr std::uint8_t Unlatch = 254;

// The four value tables of one scheme: value (index) -> character byte.
// The first three basic values are the shift codes and stand for no character.
struct CharacterSets {
    std::array<std::uint8_t, 40> basic;
    std::array<std::uint8_t, 32> shift1;
    std::array<std::uint8_t, 27> shift2;
    std::array<std::uint8_t, 32> shift3;
};

extern const CharacterSets C40CharacterSets;
extern const CharacterSets TextCharacterSets;

void EncodeC40Segment(std::span<const std::uint8_t> segment, std::vector<std::uint8_t>& codewords, bool fnc1 = false);
void EncodeTextSegment(std::span<const std::uint8_t> segment, std::vector<std::uint8_t>& codewords, bool fnc1 = false);
void EncodeC40Segment(std::span<const std::uint8_t> segment, CodewordBuffer& codewords, bool fnc1 = false);
void EncodeTextSegment(std::span<const std::uint8_t> segment, CodewordBuffer& codewords, bool fnc1 = false);

// The C40 or Text values of each byte 0..255: 1 or 2 for 0..127 (basic set,
// or shift code and value), 3 or 4 for 128..255 (Upper Shift, Shift 2 value
// 30, first, then those of the byte - 128); six bits each in `packed`, the
// first lowest.
struct ByteValues {
    std::uint8_t count;
    std::uint32_t packed;
};
extern const std::array<ByteValues, 256> C40ByteValues;
extern const std::array<ByteValues, 256> TextByteValues;

// The Shift 2 values of Upper Shift and of FNC1 (ISO/IEC 16022 Table 5).
inline constexpr std::uint8_t Shift2Code = 1;
inline constexpr std::uint8_t Shift2Fnc1 = 27;
inline constexpr std::uint8_t Shift2UpperShift = 30;

} // namespace ecc200
