// The codewords around a message's data that are not data themselves
// (ISO/IEC 16022 5.4 to 5.6), all written in ASCII mode:
//
// AppendEci(value, out): the ECI designator 241 and value 0..999999 in one
//   (0..126), two (127..16382) or three codewords (16383..999999);
//   EciCodewords(value) how many that makes, 241 included.
// AppendStructuredAppend(position, count, fileId, out): 233, the symbol's
//   1-based position among `count` (2..16) in one codeword, and the file
//   identification 1..254 x 254 in two codewords of 1..254.
// FindMacro(data): whether the data begin with "[)>" RS "05" GS (or "06")
//   and end with RS EOT, which macro codeword 236 (237) stands for; and the
//   data between header and trailer.
#pragma once

#include "sizes/codeword_buffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ecc200 {

inline constexpr std::uint8_t StructuredAppendCodeword = 233;
inline constexpr std::uint8_t ReaderProgrammingCodeword = 234;
inline constexpr std::uint8_t Macro05Codeword = 236;
inline constexpr std::uint8_t Macro06Codeword = 237;
inline constexpr std::uint8_t EciCodeword = 241;
constexpr int EciCodewords(int value)
{
    return value <= 126 ? 2 : value <= 16382 ? 3 : 4;
}

// For a std::vector<std::uint8_t> or a CodewordBuffer, both made in message_header.cpp.
template <class Codewords> void AppendEci(int value, Codewords& out);
template <class Codewords> void AppendStructuredAppend(int position, int count, int fileId, Codewords& out);
extern template void AppendEci(int, std::vector<std::uint8_t>&);
extern template void AppendEci(int, CodewordBuffer&);
extern template void AppendStructuredAppend(int, int, int, std::vector<std::uint8_t>&);
extern template void AppendStructuredAppend(int, int, int, CodewordBuffer&);

struct MacroFrame {
    std::uint8_t codeword = 0; // 0: the data are not framed by a macro
    std::size_t begin = 0;     // the inside: data[begin, end)
    std::size_t end = 0;
};
MacroFrame FindMacro(std::span<const std::uint8_t> data);

} // namespace ecc200
