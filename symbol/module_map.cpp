#include "symbol/module_map.h"

#include "encodation/symbol_sizes.h"
#include "symbol/assembly.h"
#include "symbol/placement.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace ecc200 {

namespace {

constexpr std::size_t SizeCount = SymbolSizeTable.size();

// Where each size's modules and bit positions start in the shared store.
struct StoreLayout {
    std::array<std::size_t, SizeCount + 1> moduleOffset{};
    std::array<std::size_t, SizeCount + 1> bitOffset{};
};

constexpr StoreLayout MakeStoreLayout()
{
    StoreLayout layout;
    for (std::size_t i = 0; i < SizeCount; ++i) {
        const SymbolSize& size = SymbolSizeTable[i];
        layout.moduleOffset[i + 1] = layout.moduleOffset[i] + static_cast<std::size_t>(size.area());
        layout.bitOffset[i + 1] = layout.bitOffset[i] + static_cast<std::size_t>(size.total() * BitsPerCodeword);
    }
    return layout;
}

constexpr StoreLayout Layout = MakeStoreLayout();
static_assert(std::all_of(SymbolSizeTable.begin(), SymbolSizeTable.end(),
                          [](const SymbolSize& size) { return size.area() <= 1 << 16; }),
              "module indices fit 16 bits");

// Every size's part of one store, each written once, under its own once-flag,
// and only read after; `ready` spares the calls after the first the cost of
// std::call_once (one acquire load instead).
struct Store {
    std::array<std::uint8_t, Layout.moduleOffset.back()> modules;
    std::array<std::uint16_t, Layout.bitOffset.back()> bits;
    std::array<ModuleMap, SizeCount> maps;
    std::array<std::once_flag, SizeCount> built;
    std::array<std::atomic<bool>, SizeCount> ready;
};

void Build(Store& store, std::size_t index)
{
    const SymbolSize& size = SymbolSizeTable[index];
    const auto matrix = CreateMappingMatrix(size.mappingRows(), size.mappingCols());
    const auto fixed = matrix ? FixedModules(*matrix, size.regionRows, size.regionCols) : std::nullopt;
    if (!fixed)
        throw std::bad_alloc();
    std::uint8_t* modules = store.modules.data() + Layout.moduleOffset[index];
    std::uint16_t* bits = store.bits.data() + Layout.bitOffset[index];
    std::copy(fixed->modules.begin(), fixed->modules.end(), modules);
    for (int i = 0; i < matrix->rowCount; ++i) {
        for (int j = 0; j < matrix->columnCount; ++j) {
            const std::int32_t v = matrix->at(i, j);
            if (v <= DarkCornerModule)
                continue;
            const int module =
                SymbolCoordinate(i, size.regionRows) * fixed->cols + SymbolCoordinate(j, size.regionCols);
            bits[(PlacedCodeword(v) - 1) * BitsPerCodeword + PlacedBit(v) - 1] = static_cast<std::uint16_t>(module);
        }
    }
    store.maps[index] = {fixed->rows,
                         fixed->cols,
                         {modules, fixed->modules.size()},
                         {bits, Layout.bitOffset[index + 1] - Layout.bitOffset[index]}};
}

} // namespace

const ModuleMap& ModuleMapFor(int sizeIndex)
{
    static constinit Store store{};
    const auto index = static_cast<std::size_t>(sizeIndex);
    if (!store.ready[index].load(std::memory_order_acquire)) {
        std::call_once(store.built[index], [index] {
            Build(store, index);
            store.ready[index].store(true, std::memory_order_release);
        });
    }
    return store.maps[index];
}

namespace {

// The eight module bytes of each codeword, bit b (0 = most significant) in
// bits 8 b .. 8 b + 7 of the word: '0' for a light module, '1' for a dark one.
constexpr std::array<std::uint64_t, 256> MakeModuleBytes()
{
    static_assert(DarkModule == LightModule + 1, "a bit added to the light module gives the dark one");
    std::array<std::uint64_t, 256> table{};
    for (unsigned c = 0; c < table.size(); ++c)
        for (int b = 0; b < BitsPerCodeword; ++b)
            table[c] |= static_cast<std::uint64_t>(LightModule + ((c >> (BitsPerCodeword - 1 - b)) & 1)) << (8 * b);
    return table;
}

constexpr std::array<std::uint64_t, 256> ModuleBytes = MakeModuleBytes();

} // namespace

void PlaceCodewords(const ModuleMap& map, std::span<const std::uint8_t> codewords, std::span<std::uint8_t> modules)
{
    std::memcpy(modules.data(), map.fixed.data(), map.fixed.size());
    std::uint8_t* const out = modules.data();
    const std::uint16_t* at = map.bitModule.data();
    for (const std::uint8_t c : codewords) {
        // One table look-up a codeword, then each module a byte of it.
        std::uint64_t bytes = ModuleBytes[c];
        for (int b = 0; b < BitsPerCodeword; ++b, bytes >>= 8)
            out[at[b]] = static_cast<std::uint8_t>(bytes);
        at += BitsPerCodeword;
    }
}

} // namespace ecc200
