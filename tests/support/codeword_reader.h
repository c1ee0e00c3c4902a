// Our own reader of a data-codeword stream, written from ISO/IEC 16022 5.2
// alone (it shares no table or code with the encoder), to judge what the
// encoder wrote.
//
// DecodeDataCodewords(codewords): the padded data codewords of one symbol
// (its whole data capacity) -> the bytes they carry and how many codewords
// came before the padding. Reads ASCII (characters, digit pairs, Upper
// Shift), C40 and Text (all three shift sets, Upper Shift inside them) and
// Base256 (255-state unrandomising, one- and two-codeword lengths), then the
// pad: 129 and, behind it, every further codeword the 253-state randomising
// of 129 for its position. Strict about what this library writes: a C40 or
// Text segment must end with the unlatch 254 (a shift still pending there
// stands for nothing), and codewords of schemes it never writes (X12,
// EDIFACT, FNC1, ECI, macros, Structured Append) make it fail. No value on
// any codeword that does not read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200::test {

struct DecodedData {
    std::vector<std::uint8_t> bytes;
    int dataCodewords = 0;  // codewords before the first pad (the whole stream when unpadded)
};

std::optional<DecodedData> DecodeDataCodewords(std::span<const std::uint8_t> codewords);

}  // namespace ecc200::test
