// Reed-Solomon check words and interleaving (ISO/IEC 16022 5.7, Annex E).
//
// BuildGenerator(k): g(x) = (x + alpha^1)...(x + alpha^k) as k + 1 coefficients
//   g[0..k], g[j] the coefficient of x^j, g[k] = 1.
// EncodeBlock(data, k): the k check words of one block, the remainder of
//   d(x) * x^k by g(x), highest-degree coefficient first. k <= 68.
// ComputeCheckWords(data, E, order, n): the E check words of a symbol whose data
//   capacity is data.size(), interleaved over n blocks (0: those of the square
//   of that capacity, the plain road's default): block i holds
//   the data codewords i, i + n, i + 2n, ...; check word j of block i goes to
//   position i + j * n. At 144 x 144 blocks 0..7 hold 156 data codewords and
//   8..9 hold 155; `order` chooses where their check words go (see below).
//   Empty optional only when no memory can be had. WriteCheckWords is the same
//   into the caller's E bytes (false when E does not split into the n blocks).
//
// The division runs by table: for each k of the size table, the products of
// g's coefficients with every byte, built once per process on first use (by
// the thread-safe initialisation of a function-local static) and read-only after. Other k (only tests ask) divide by
// field products one at a time.
#pragma once

#include "interface/ecc200.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200 {

// Dm144Order (interface/ecc200.h) places the ten blocks' check words of
// 144 x 144: Iso puts check word j of block i at i + 10 j; Industry starts the
// stream with block 8, putting check word j of block b at 10 j + (b + 2) mod 10.

void BuildGenerator(int k, std::span<std::uint8_t> coefficients);

std::vector<std::uint8_t> EncodeBlock(std::span<const std::uint8_t> data, int k);

std::optional<std::vector<std::uint8_t>> ComputeCheckWords(std::span<const std::uint8_t> data, int checkWords,
                                                           Dm144Order order = Dm144Order::Iso, int blocks = 0);

bool WriteCheckWords(std::span<const std::uint8_t> data, std::span<std::uint8_t> check, int blocks,
                     Dm144Order order);

}  // namespace ecc200
