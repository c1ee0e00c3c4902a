// The long division at the heart of Reed-Solomon: the remainders of several
// interleaved blocks at once, by a table of product rows (ecc/reed_solomon.cpp
// builds them), with a choice of kernels.
//
// BlockDivision: `blocks` blocks of `steps` data bytes each (a shorter block
// is given with leading zeros, which leave a remainder unchanged), block b's
// bytes at feed + b * feedStride; the product rows of k check words, row f
// (f * g[k-1], ..., f * g[0]) at rows + f * rowStride, rowStride a multiple
// of 16 and the bytes of a row past k zero. Divide writes block b's k
// remainder words, highest degree first, to remainders + b * rowStride
// (rowStride bytes each: the ones past k are zero).
//
// Position rows (optional, null for none): the remainder is linear in the
// data, so a block's remainder is also the sum over its bytes of byte times
// x^(k + e) mod g, e the byte's distance from the block's end. Row
// (e, 0, n) at positionRows + (32 e + n) * rowStride holds n * (x^(k + e) mod
// g) and row (e, 1, n) at positionRows + (32 e + 16 + n) * rowStride holds
// (16 n) * (x^(k + e) mod g), highest degree first, n = 0..15: each byte
// then adds two rows picked by its two halves, and no step waits for the one
// before. Given for every e below `steps`.
//
// DivisionKernel: Portable is the plain byte loop, one block after another;
// it runs everywhere and is the oracle the others are tested against.
// Ssse3, Avx2 and Simd128 hold each remainder in 16-byte registers (a shift
// by one byte is one alignment instruction), find each step's leading
// coefficient by a scalar load from the row before (a chain of one address
// and one byte load per step) and run up to five blocks side by side, in
// even groups, whose chains then overlap; with position rows they add those
// instead, one block after another. The same code compiled for each
// instruction set: x86's two chosen at run time, WebAssembly's 128-bit
// vectors (Simd128) in a module built with them. Portable always divides.
// KernelRuns(kernel): this build and this CPU can run it. FastestKernel():
// the best that runs here, found once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ecc200 {

enum class DivisionKernel : std::uint8_t { Portable, Ssse3, Avx2, Simd128 };

inline constexpr std::size_t DivisionVectorBytes = 16;
inline constexpr std::size_t MaxDivisionSteps = 256; // data bytes of one block, at most

struct BlockDivision {
    const std::uint8_t* rows = nullptr;
    std::size_t rowStride = 0;
    int k = 0;
    int blocks = 0;
    std::size_t steps = 0;
    const std::uint8_t* feed = nullptr;
    std::size_t feedStride = 0;
    std::uint8_t* remainders = nullptr;
    const std::uint8_t* positionRows = nullptr;
};

// Position rows of one e: 16 for the low half of a byte, 16 for the high.
inline constexpr std::size_t PositionRowsPerStep = 32;

bool KernelRuns(DivisionKernel kernel);
DivisionKernel FastestKernel();

// False, with nothing written, when the kernel does not run here, the rows
// are wider than the kernels' registers hold (5 x 16 bytes) or a block is
// longer than MaxDivisionSteps.
bool Divide(DivisionKernel kernel, const BlockDivision& division);

// One block of at most ShortBlockCheckWords check words (every single-block
// size up to 18 x 18, and the small rectangles) by its position rows, as for
// Divide with rowStride 16: the remainder is the sum of two rows a data byte,
// none of whose loads waits for another, written to remainder[0..16), highest
// degree first. For so short a block this is quicker than a kernel's set-up,
// and needs no more than the vectors every x86 CPU has; the callers of the
// vector kernels take it there (reed_solomon.cpp). Rows given for every e
// below count.
inline constexpr int ShortBlockCheckWords = 16;
void SumShortBlock(const std::uint8_t* positionRows, const std::uint8_t* data, std::size_t count,
                   std::uint8_t* remainder);

} // namespace ecc200
