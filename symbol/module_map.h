// Module maps: the placement and assembly of one size, done once.
//
// ModuleMapFor(index): for the size SymbolSizeTable[index], the complete
//   symbol with every codeword bit light (finder patterns, clock tracks, the
//   fixed corner: FixedModules) and, for bit b (0 = most significant) of
//   codeword n (0-based), the index bitModule[8 n + b] of the module that
//   shows it, from CreateMappingMatrix. Built on the first call for that size,
//   once (a std::call_once per size, so any thread may ask and the others
//   wait), and read-only after; throws std::bad_alloc when the building runs
//   out of memory (a later call retries).
//   Most codewords show as the nominal character, whose bits 1-2, 3-5 and
//   6-8 are three runs of modules side by side in a row: those are listed in
//   `regular` with the first module of each run, the others (corners, edges
//   wrapped, characters split by a region's frame) in `irregular`.
// PlaceCodewords(map, codewords, modules): the symbol of exactly the size's
//   total codewords, written into rows x cols bytes: the fixed modules
//   copied, then each codeword's eight module bytes from one table look-up,
//   a regular codeword's in five stores (two, three and three bytes), the
//   others' one by one.
#pragma once

#include <cstdint>
#include <span>

namespace ecc200 {

struct RegularCodeword {
    std::uint16_t codeword; // 0-based
    std::uint16_t runs[3];  // first modules of bits 1-2, 3-5 and 6-8
};

struct ModuleMap {
    int rows = 0; // modules
    int cols = 0;
    std::span<const std::uint8_t> fixed;      // rows x cols, '0' / '1'
    std::span<const std::uint16_t> bitModule; // 8 per codeword
    std::span<const RegularCodeword> regular;
    std::span<const std::uint16_t> irregular; // codeword numbers, 0-based
};

const ModuleMap& ModuleMapFor(int sizeIndex);

void PlaceCodewords(const ModuleMap& map, std::span<const std::uint8_t> codewords, std::span<std::uint8_t> modules);

} // namespace ecc200
