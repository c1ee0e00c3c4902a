// The tables of the character sets (encodation/charsets/character_sets.h),
// generated into tables.cpp by scripts/character_sets.py.
//
// A set's one- and two-byte codes (big-endian; a one-byte code is below
// 0x100) for the code points 0x80..0xFFFF it has, in code point order;
// `blockOf` the number from 1 of the block of 256 code points by its high
// byte (0: the set has none of them), and each block the place in `codes` of
// its first code and the mask of the low bytes it has. GB 18030's four-byte
// codes in the BMP: its runs of consecutive code points with consecutive
// linear indices (first code point, first index).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ecc200::charsets {

struct CodeBlock {
    std::uint16_t first;
    std::array<std::uint64_t, 4> present;
};
struct CodeTable {
    std::span<const std::uint16_t> codes;
    std::span<const CodeBlock> blocks;
    std::span<const std::uint8_t, 256> blockOf;
};
struct FourByteRange {
    std::uint16_t first;
    std::uint32_t linear;
};

extern const CodeTable Iso8859_1Table, Iso8859_2Table, Iso8859_3Table, Iso8859_4Table, Iso8859_5Table, Iso8859_6Table,
    Iso8859_7Table, Iso8859_8Table, Iso8859_9Table, Iso8859_10Table, Iso8859_11Table, Iso8859_13Table, Iso8859_14Table,
    Iso8859_15Table, Iso8859_16Table, Windows1250Table, Windows1251Table, Windows1252Table, Windows1256Table;
extern const CodeTable ShiftJisTable, Big5Table, Gb2312Table, EucKrTable, Gb18030Table;
extern const std::span<const FourByteRange> Gb18030Ranges;

} // namespace ecc200::charsets
