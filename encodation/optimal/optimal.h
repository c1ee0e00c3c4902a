// Optimal encodation: the fewest data codewords of any valid ECC 200
// encodation (ISO/IEC 16022 5.2), for the smallest of the allowed sizes.
//
// The input is Characters (encodation/segment_writer.h): bytes, GS standing
// for FNC1 in GS1 data. `capacities` are the data capacities of the allowed
// sizes in their order of preference (ascending for the squares; not with
// DMRE): the first that some encodation fits is taken. A dynamic programme
// over (position, scheme, values pending in the current triplet or
// quadruplet) finds, once, the fewest codewords that reach each state; the
// ends of data, which depend on the room left in a symbol, are then weighed
// against each capacity in turn (encodation/optimal/programme.h).
//
// EncodeOptimal returns the index into `capacities` of the size chosen and
// writes the codewords padded to exactly that capacity into `out` (behind
// what `out` already holds, and the segments, when asked); -1 when no
// allowed size holds the data. Pure. Its work takes one allocation for
// inputs of more than ShortInput characters (9 bytes a character, at most
// 37 KiB), none below; may throw std::bad_alloc.
//
// AppendOptimal is the same without the padding, for a message of several
// parts: the codewords already in `out` (a header, earlier parts) count
// towards every capacity and their positions go into Base256's randomising.
// With `endOfData` false more follows in ASCII (an ECI designator): the
// encodation ends in ASCII, with none of the ends of data that depend on the
// room left, and the fewest codewords within the capacity.
//
// `forced` other than Forced::None keeps to ASCII and that one scheme, and
// puts every character the scheme can carry into it, but for those its
// groups cannot hold (a triplet or quadruplet left unfinished, the end of
// data): the fewest such characters in ASCII first, as late in the data as
// they can be, then the fewest codewords. A forced scheme may need a larger
// symbol than the optimal encodation.
#pragma once

#include "encodation/segment_writer.h"
#include <ecc200/core/vocabulary.h>

#include <cstdint>
#include <span>
#include <vector>

namespace ecc200 {

enum class Forced : std::uint8_t { None, Ascii, C40, Text, X12, Edifact, Base256 };

// The forward pass of the programme runs by vectors where the CPU has them
// (AVX2), for all but the forced schemes, else portably: the same codewords
// (tests/encodation/optimal/fast_road_test.cpp holds them together).
enum class OptimalKernel : std::uint8_t { Fastest, Portable };

struct OptimalResult {
    int capacityIndex = -1; // into the capacities given; -1: none holds the data
    int usedCodewords = 0;  // codewords in `out` before the padding, those before the call included
};

OptimalResult EncodeOptimal(const Characters& input, std::span<const int> capacities, Forced forced,
                            std::vector<std::uint8_t>& out, std::vector<Segment>* segments);
OptimalResult AppendOptimal(const Characters& input, std::span<const int> capacities, Forced forced,
                            std::vector<std::uint8_t>& out, std::vector<Segment>* segments, bool endOfData,
                            OptimalKernel kernel = OptimalKernel::Fastest);

} // namespace ecc200
