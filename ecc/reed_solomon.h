// Reed-Solomon check words and interleaving (ISO/IEC 16022 5.7, Annex E).
//
// BuildGenerator(k): g(x) = (x + alpha^1)...(x + alpha^k) as k + 1 coefficients
//   g[0..k], g[j] the coefficient of x^j, g[k] = 1.
// WriteCheckWords(data, check, n, order): the E = check.size() check words of a
//   symbol whose data capacity is D = data.size(), interleaved over the size's
//   n blocks (SymbolSize::blocks): block i holds the data codewords i, i + n,
//   i + 2n, ...; check word j of block i goes to check[i + j * n]. At
//   144 x 144 blocks 0..7 hold 156 data codewords and 8..9 hold 155; `order`
//   chooses where their check words go: Iso puts check word j of block i at
//   i + 10 j; Industry starts the stream with block 8, putting check word j of
//   block b at 10 j + (b + 2) mod 10. False, with `check` in no particular
//   state, when n < 1, E does not split into the blocks, E / n is the block size of
//   no symbol size, n is more blocks than any size has (10), or a block would
//   hold more data codewords than any symbol's block (175).
//
// The division runs by table: for each block size k of the size table, the
// products of g's coefficients with every byte, built once per process on
// first use (a std::call_once per k) and read-only after; all blocks of a
// symbol go through one Divide (ecc/division.h), by the fastest kernel this
// CPU runs. Blocks of up to 128 data codewords (every size but the largest
// squares) are summed by position rows instead, also built once per k on
// first use (1.5 KB for the block size of 10 x 10, 50 KB for that of
// 26 x 26), when a kernel other than the portable one runs; a single block
// of at most 16 check words (the squares up to 18 x 18, the small
// rectangles) is summed in one 16-byte vector (SumShortBlock), without a
// kernel's set-up.
// WriteCheckWordsWith names the kernel (the tests hold each to the portable
// one); false also when that kernel does not run here.
#pragma once

#include "ecc/division.h"
#include <ecc200/core/vocabulary.h>

#include <cstdint>
#include <span>

namespace ecc200 {

void BuildGenerator(int k, std::span<std::uint8_t> coefficients);

bool WriteCheckWords(std::span<const std::uint8_t> data, std::span<std::uint8_t> check, int blocks, Dm144Order order);
bool WriteCheckWordsWith(DivisionKernel kernel, std::span<const std::uint8_t> data, std::span<std::uint8_t> check,
                         int blocks, Dm144Order order);

} // namespace ecc200
