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
// for a quadruplet (read as ASCII). FNC1, ECI, macros and Structured Append
// make DecodeDataCodewords fail. No value on any codeword that does not read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200::test {

struct Eci {
    std::size_t at; // offset in `bytes` from which it applies
    int value;
};

struct DecodedData {
    std::vector<std::uint8_t> bytes;
    int dataCodewords = 0; // codewords before the first pad (the whole stream when unpadded)
    // Read by DecodeMessageCodewords only:
    bool gs1 = false;               // FNC1 in the first data position
    bool readerProgramming = false; // 234 first
    int macro = 0;                  // 5 or 6: header and trailer restored in `bytes`
    std::vector<Eci> ecis;
    int sequencePosition = 0; // structured append: 1-based position, count, file id
    int sequenceCount = 0;
    int fileId = 0;
};

std::optional<DecodedData> DecodeDataCodewords(std::span<const std::uint8_t> codewords);

// The same reader, also taking what a message may hold around and among its
// data (ISO/IEC 16022 5.4 to 5.6): a structured append header (233, position
// and count, file identification) first; then FNC1 (232: GS1 data), reader
// programming (234) or a macro (236, 237); ECI designators (241) anywhere
// in ASCII; FNC1 past the first position (232, or Shift 2 value 27 in C40 and
// Text) read as GS (29).
std::optional<DecodedData> DecodeMessageCodewords(std::span<const std::uint8_t> codewords);

} // namespace ecc200::test
