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
// PlaceCodewords(map, codewords, modules): the symbol of exactly the size's
//   total codewords, written into rows x cols bytes: the fixed modules
//   copied, then each codeword's eight module bytes from one table look-up.
#pragma once

#include <cstdint>
#include <span>

namespace ecc200 {

struct ModuleMap {
    int rows = 0; // modules
    int cols = 0;
    std::span<const std::uint8_t> fixed;      // rows x cols, '0' / '1'
    std::span<const std::uint16_t> bitModule; // 8 per codeword
};

const ModuleMap& ModuleMapFor(int sizeIndex);

void PlaceCodewords(const ModuleMap& map, std::span<const std::uint8_t> codewords, std::span<std::uint8_t> modules);

} // namespace ecc200
