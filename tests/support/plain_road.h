// The plain road from data codewords to symbol, stage by stage, each with a
// fresh buffer and the most direct method: the oracle that the tests compare
// the encoder's one-buffer road (ChooseSize and PadToCapacity, WriteCheckWords
// by table, the module maps) against, byte for byte. Slow on purpose; test
// code only.
//
// ChooseSizeAndPad(data): a copy of the k data codewords padded to the data
//   capacity D of the smallest square that holds them (pad 129 right after
//   the data, then Randomize253 by 1-based position); empty when k > 1558.
// CheckWordsForCapacity(D): check words of the square whose data capacity is
//   exactly D; 0 if none (8 x 18 holds 5 as 12 x 12 does: squares only).
// MappingSizeForTotal(total): mapping rows and columns of the square whose
//   data + check words is exactly `total`; found == false when none.
// PlainEncodeBlock(data, k): the k check words of one block (any k >= 1), by a
//   shift register fed one codeword at a time, one field product at a time.
// ComputeCheckWords(data, E, order, n): the E check words of a symbol of data
//   capacity data.size() in n blocks (0: those of the square of that
//   capacity), interleaved as WriteCheckWords does; empty when E does not
//   split into the blocks.
// AssembleSymbol(codewords, matrix, regionRows, regionCols): the symbol of
//   FixedModules with every codeword bit set from the matrix's placement
//   values. Empty when a value names a codeword beyond the sequence or the
//   regions do not divide the matrix.
#pragma once

#include "symbol/placement.h"
#include <ecc200/core/vocabulary.h>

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
                                                           Dm144Order order = Dm144Order::Iso, int blocks = 0);

std::optional<ModuleGrid> AssembleSymbol(std::span<const std::uint8_t> codewords, const MappingMatrix& matrix,
                                         int regionRows, int regionCols);

} // namespace ecc200::test
