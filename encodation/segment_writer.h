// Writes a plan of segments as data codewords for one symbol capacity
// (ISO/IEC 16022 5.2), with the end of data that the room left allows.
//
// A plan is consecutive segments covering the characters in order (bytes, of
// which GS stands for FNC1 in GS1 data); each but ASCII starts with its latch
// from ASCII.
// Where the standard leaves an end of data open, the writer takes the form
// that other encoders write and the common readers decode:
// - C40, Text, X12 at a triplet boundary with no data after: unlatch 254 when
//   two or more codewords of room remain; with one left, nothing (pad 129
//   follows; a reader returns to ASCII for a single codeword).
// - C40, Text, X12 followed by exactly one ASCII codeword (a character below
//   128, FNC1 or a digit pair) that fills the symbol: no unlatch.
// - C40 and Text with two values pending at the end: Shift 1 (0) completes
//   the triplet. X12 and one pending value: not writable.
// - EDIFACT at a quadruplet boundary with one or two codewords of room: no
//   unlatch; what follows (the last data) is ASCII in that room. Anywhere
//   else the unlatch value 31 ends the segment, which then needs three
//   codewords of room from the start of its last quadruplet.
// - Base256 to the end of a symbol it fills, 250 bytes or more: length 0.
// With `endOfData` false more follows the plan in ASCII (an ECI designator):
// none of these ends, every scheme but Base256 unlatched, and the room of
// the capacity only a limit. WritePlan appends the codewords (no padding)
// and returns false, `out` in no particular state, when the plan cannot be
// written in `capacity`. The codewords already in `out` count towards it.
#pragma once

#include "encodation/fnc1.h"
#include <ecc200/core/vocabulary.h>

#include <cstdint>
#include <span>
#include <vector>

namespace ecc200 {

// Base256 length field (ISO/IEC 16022 5.2.9): one codeword up to 249, else
// two (L / 250 + 249, L % 250); 0 runs to the end of the symbol.
inline constexpr int Base256ShortLength = 249;
inline constexpr int Base256LengthStep = 250;

// The characters: bytes, of which GS (29) stands for FNC1 when `fnc1` (GS1
// data). FNC1 is ASCII 232 or the C40 / Text Shift 2 value 27; X12, EDIFACT
// and Base256 cannot carry it.
struct Characters {
    std::span<const std::uint8_t> bytes;
    bool fnc1 = false;

    int size() const { return static_cast<int>(bytes.size()); }
    bool IsFnc1(int i) const { return fnc1 && bytes[static_cast<std::size_t>(i)] == GroupSeparator; }
    std::uint8_t operator[](int i) const { return bytes[static_cast<std::size_t>(i)]; }
};

// Character offsets of one segment; no input is longer than 65535.
struct PlannedSegment {
    Scheme scheme;
    std::uint16_t begin, end;
};

bool WritePlan(const Characters& input, std::span<const PlannedSegment> plan, int capacity, bool endOfData,
               std::vector<std::uint8_t>& out, std::vector<Segment>* segments);

} // namespace ecc200
