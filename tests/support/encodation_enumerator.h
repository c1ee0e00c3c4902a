// The oracle for the optimal encoder: a plain recursive search through every
// valid ECC 200 encodation of a short input, codeword by codeword, written
// from ISO/IEC 16022 5.2 without the encoder's tables or its programme.
//
// For each capacity in turn, smallest first, it tries every way on: in ASCII
// a character, a digit pair, Upper Shift, a latch to C40, Text, X12 or
// EDIFACT, or a Base256 run of any length (one- or two-codeword length, or
// length 0 when it runs to the end of the symbol); in C40, Text and X12 a
// character's values, unlatch 254 at a triplet boundary, Shift 1 completing a
// triplet of two values, or (one codeword of room left) ASCII without
// unlatch; in EDIFACT a character, the unlatch value 31 after any number of
// values, or (one or two codewords of room at a quadruplet boundary) ASCII
// without unlatch. Every complete stream is padded and must read back through
// tests/support/codeword_reader to the input. States already seen (position,
// scheme, pending values, codewords written) are not searched twice.
//
// SmallestEncodation(bytes, capacities) -> the index of the first capacity
// some encodation fits and the fewest codewords (before padding) of those
// that fit it; index -1 when none does. `unreadable` counts streams the
// reader refused (an oracle fault: must stay 0).
//
// SmallestMessageEncodation(pieces, capacities): the same for a message of
// pieces, each behind its ECI designator (-1: none; values 0..126), written
// in ASCII where its piece begins: no scheme, digit pair or run crosses one.
//
// SmallestTextEncodation(text, capacities): the same for text (code points)
// over the character sets the encoder may choose (encodation/charsets, whose
// conversions are taken as given): every way to split the text into
// stretches, each in a set that carries it (the first perhaps in ISO/IEC
// 8859-1 without a designator), and every encodation of the message each
// such split makes.
#pragma once

#include <cstdint>
#include <span>

namespace ecc200::test {

struct Smallest {
    int capacityIndex = -1;
    int codewords = 0;
    int unreadable = 0;
};

struct MessagePiece {
    int eci;
    std::span<const std::uint8_t> bytes;
};

Smallest SmallestEncodation(std::span<const std::uint8_t> bytes, std::span<const int> capacities);
Smallest SmallestMessageEncodation(std::span<const MessagePiece> pieces, std::span<const int> capacities);
Smallest SmallestTextEncodation(std::span<const char32_t> text, std::span<const int> capacities);

} // namespace ecc200::test
