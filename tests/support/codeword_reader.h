// Our own reader of a data-codeword stream, written from ISO/IEC 16022 5.2
// alone (it shares no table or code with the encoder), to judge what the
// encoder wrote.
//
// DecodeDataCodewords(codewords): the padded data codewords of one symbol
// (its whole data capacity) -> the bytes they carry and how many codewords
// came before the padding. Reads ASCII (characters, digit pairs, Upper
// Shift), C40 and Text (all three shift sets, Upper Shift inside them), X12,
// EDIFACT and Base256 (255-state unrandomising, one- and two-codeword
// lengths, length 0 to the end), then the pad: 129 and, behind it, every
// further codeword the 253-state randomising of 129 for its position.
// C40, Text and X12 end with the unlatch 254, at the end of the symbol, or
// with one codeword left (read as ASCII); a shift still pending at their end
// stands for nothing. EDIFACT ends with the value 31 (the rest of its
// codeword ignored), at the end, or where fewer than three codewords are left
// for a quadruplet (read as ASCII). Codewords this library never writes
// (FNC1, ECI, macros, Structured Append) make it fail. No value on any
// codeword that does not read.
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
