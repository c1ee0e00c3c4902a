// The plain road from data codewords to symbol, stage by stage, each with a
// fresh buffer and the most direct method: the oracle that the tests compare
// the encoder's one-buffer road (PadToSize, WriteCheckWords by table, the
// module maps) against, byte for byte. Slow on purpose; test code only.
//
// ChooseSizeAndPad(data): a copy of the k data codewords padded to the data
//   capacity D of the smallest size that holds them (pad 129 right after the
//   data, then Randomize253 by 1-based position); empty when k > 1558.
// CheckWordsForCapacity(D): check words of the size whose data capacity is
//   exactly D; 0 if none.
// MappingSizeForTotal(total): mapping rows and columns of the size whose data
//   + check words is exactly `total`; found == false when none.
// PlainEncodeBlock(data, k): the k check words of one block (any k >= 1), by a
//   shift register fed one codeword at a time, one field product at a time.
// ComputeCheckWords(data, E, order): the E check words of a symbol of data
//   capacity data.size(), interleaved as WriteCheckWords does; empty when E
//   does not split into the blocks.
// AssembleSymbol(codewords, matrix): the symbol of FixedModules with every
//   codeword bit set from the matrix's placement values; regions from
//   RegionsPerSide(codewords.size()). Empty when a value names a codeword
//   beyond the sequence or the regions do not divide the matrix.
#pragma once

#include "core/vocabulary.h"
#include "symbol/placement.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200::test {

std::optional<std::vector<std::uint8_t>> ChooseSizeAndPad(std::span<const std::uint8_t> data);

int CheckWordsForCapacity(int capacity);

struct MappingSize {
    bool found = false;
    int rows = 0;
    int cols = 0;
};
MappingSize MappingSizeForTotal(int total);

std::vector<std::uint8_t> PlainEncodeBlock(std::span<const std::uint8_t> data, int k);

std::optional<std::vector<std::uint8_t>> ComputeCheckWords(std::span<const std::uint8_t> data, int checkWords,
                                                           Dm144Order order = Dm144Order::Iso);

std::optional<ModuleGrid> AssembleSymbol(std::span<const std::uint8_t> codewords, const MappingMatrix& matrix);

} // namespace ecc200::test
