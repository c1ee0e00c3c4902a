// Encodation planner: escaped bytes -> data codewords (ISO/IEC 16022 5.2).
//
// Walks the input once, left to right, deciding at each step by fixed
// look-ahead thresholds: digit pairs, Upper Shift for 1..3 extended bytes
// (128..255), one Base256 run for 4 or more, a latch to C40 at 5 capitals or
// to Text at 5 small letters, else one ASCII character. C40 and Text segments
// end in ASCII (unlatch 254). X12, EDIFACT, ECI and macros are never used;
// FNC1 only for GS1 data, where `fnc1` makes GS stand for it (encodation/fnc1.h).
//
// Returns the k <= MaxDataCodewords (1558) codewords of the whole input (none
// for empty input); empty optional when the input needs more than 1558 or no
// memory can be had. Deterministic: the same input always gives the same words.
// When `segments` is given it receives how the input was split (consecutive
// ASCII steps as one segment), for reports.
#pragma once

#include "sizes/codeword_buffer.h"
#include <ecc200/core/vocabulary.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200 {

enum class EncodationMode : std::uint8_t { Ascii = 1, C40 = 2, Text = 4 };

inline constexpr std::uint8_t LatchToC40 = 230;
inline constexpr std::uint8_t LatchToBase256 = 231;
inline constexpr std::uint8_t UpperShift = 235;
inline constexpr std::uint8_t LatchToText = 239;
inline constexpr std::uint8_t DigitPairBase = 130;

// 255-state randomising of value v for the codeword at 1-based position q.
std::uint8_t Randomize255(int value, int position);

// `limit` is the codeword count beyond which encoding fails; only a report
// of how many codewords an over-long input needs raises it.
std::optional<std::vector<std::uint8_t>> EncodeCodewords(std::span<const std::uint8_t> input,
                                                         std::vector<Segment>* segments = nullptr,
                                                         int limit = MaxDataCodewords);

// The same, appended to `out` (a vector with room reserved, or a
// CodewordBuffer): false, with `out` in no particular state, where
// EncodeCodewords gives no value. May throw std::bad_alloc, or for a
// CodewordBuffer std::length_error (past any limit).
template <class Codewords>
bool AppendCodewords(std::span<const std::uint8_t> input, Codewords& out, std::vector<Segment>* segments,
                     int limit = MaxDataCodewords, bool fnc1 = false);
extern template bool AppendCodewords(std::span<const std::uint8_t>, std::vector<std::uint8_t>&, std::vector<Segment>*,
                                     int, bool);
extern template bool AppendCodewords(std::span<const std::uint8_t>, CodewordBuffer&, std::vector<Segment>*, int, bool);

} // namespace ecc200
