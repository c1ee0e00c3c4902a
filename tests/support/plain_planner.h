// The standard planner in its plain form: one decision per step, each step
// looking ahead from the character it stands on (digit pairs, Upper Shift
// for 1..3 extended bytes, Base256 for 4 or more, a latch to C40 at 5
// capitals or to Text at 5 small letters, else one ASCII character; C40 and
// Text left before an extended byte, 5 digits, or 5 letters of the other
// case, the capitals not ending Text). The oracle that the planner's
// production road (encodation/planner.h), which takes runs of characters
// whole, is compared with, codewords and segments; slow on purpose, test
// code only.
//
// PlainPlannerCodewords(input, segments, fnc1): the data codewords of the
// whole input with no limit on their count; consecutive ASCII steps
// recorded as one segment when `segments` is given; with `fnc1` the byte GS
// (29) stands for FNC1.
#pragma once

#include <ecc200/core/vocabulary.h>

#include <cstdint>
#include <span>
#include <vector>

namespace ecc200::test {

std::vector<std::uint8_t> PlainPlannerCodewords(std::span<const std::uint8_t> input,
                                                std::vector<Segment>* segments = nullptr, bool fnc1 = false);

} // namespace ecc200::test
