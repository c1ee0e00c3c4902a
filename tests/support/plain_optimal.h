// The plain form of the optimal encoder, kept as the oracle of the fast one
// (encodation/optimal/optimal.h): the same contract, the same programme
// written the most direct way: one cell of cost and back-pointer for every
// state at every position (tests/support/plain_programme.h), filled position
// by position over the whole input, no run stepped over, the table as large as
// the input asks. Slow on purpose; test code only. The exhaustive search of
// tests/support/encodation_enumerator.h proves it on every short input.
#pragma once

#include "encodation/optimal/optimal.h"

namespace ecc200::test {

OptimalResult PlainEncodeOptimal(const Characters& input, std::span<const int> capacities, Forced forced,
                                 std::vector<std::uint8_t>& out, std::vector<Segment>* segments);
OptimalResult PlainAppendOptimal(const Characters& input, std::span<const int> capacities, Forced forced,
                                 std::vector<std::uint8_t>& out, std::vector<Segment>* segments, bool endOfData);

} // namespace ecc200::test
