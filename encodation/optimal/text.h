// The optimal encoder for text: the character set of every stretch one more
// choice of its search (encodation/optimal/optimal.h for the rest).
//
// The text is code points (with their byte offsets in the caller's UTF-8,
// size + 1 of them). Each stretch is written in one character set the
// encoder may choose (encodation/charsets/character_sets.h) behind its ECI designator (two
// codewords, in ASCII), the first perhaps in ISO/IEC 8859-1 without one (what
// readers assume); a set may carry only part of the text, and the stretches
// switch sets where that gives fewer codewords. Of all such encodations, the
// fewest codewords for the first of `capacities` that any fits: exact, as
// the exhaustive search of tests/support/encodation_enumerator.h finds.
//
// How: a lane for the default and for each set that carries a character of
// the text beyond ASCII (a stretch of ASCII alone in another set only costs
// its designator), each the programme of optimal.h over that set's bytes of
// the text, stepped character by character with the others; a lane ends at a
// character its set lacks and starts again after it. At each boundary
// between characters every lane's ASCII state may also be reached by a
// switch: the cheapest ASCII state of any lane and the designator. Only the
// ASCII state crosses lanes, so the path back walks one lane's links at a
// time and, at a switch, goes on in the lane that offered it there.
//
// AppendOptimalText appends the codewords (designators included, no
// padding) to `out`, and the segments, each with its ECI (NoEci for none)
// and its stretch of the caller's UTF-8; returns as AppendOptimal does.
// Pure; allocates (may throw std::bad_alloc).
#pragma once

#include "encodation/optimal/optimal.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ecc200 {

struct TextCharacters {
    std::span<const char32_t> codes;
    std::span<const std::uint32_t> offsets; // of each code point, then of the end
};

OptimalResult AppendOptimalText(const TextCharacters& text, std::span<const int> capacities,
                                std::vector<std::uint8_t>& out, std::vector<Segment>* segments, bool endOfData);

} // namespace ecc200
