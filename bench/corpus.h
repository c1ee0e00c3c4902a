// The realistic corpus the optimal encodation is measured on: ten classes of
// data as labels carry them, 40 inputs each, made by a generator with a fixed
// seed (the same bytes every run). No input holds a tilde, so every encoder
// carries the same message. The size comparison (CompareSizes) encodes every
// input as a square with each encoder of `encoders` and counts, per class
// and peer, how often the peer's symbol is larger or smaller than
// ecc200's optimal one and by how many sizes; WriteSizeTable writes that as
// Markdown with the first examples.
#pragma once

#include "encoders.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace bench {

struct CorpusClass {
    std::string name;
    std::vector<std::string> inputs;
};

std::vector<CorpusClass> Corpus();

// Writes the size table; returns the number of inputs on which some peer's
// symbol is smaller than ecc200's optimal one (0 is the goal).
int WriteSizeTable(std::ostream& out, const std::vector<CorpusClass>& corpus, const std::vector<Encoder>& encoders);

} // namespace bench
