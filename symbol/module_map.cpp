#include "symbol/module_map.h"

#include "sizes/symbol_sizes.h"
#include "symbol/assembly.h"
#include "symbol/placement.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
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
// What CreateMappingMatrix and FixedModules take (even rows, at least six
// even columns, whole regions): for the table's sizes they fail only when
// no memory can be had, as Build reports it.
static_assert(std::all_of(SymbolSizeTable.begin(), SymbolSizeTable.end(),
                          [](const SymbolSize& size) {
                              const int rows = size.mappingRows(), cols = size.mappingCols();
                              return rows > 0 && rows % 2 == 0 && cols >= 6 && cols % 2 == 0 && size.regionRows > 0 &&
                                     size.regionCols > 0 && rows % size.regionRows == 0 && cols % size.regionCols == 0;
                          }),
              "every size's mapping matrix can be made and framed");

// Every size's part of one store, each written once, under its own once-flag,
// and only read after; `ready` spares the calls after the first the cost of
// std::call_once (one acquire load instead).
struct Store {
    std::array<std::uint8_t, Layout.moduleOffset.back()> modules;
    std::array<std::uint16_t, Layout.bitOffset.back()> bits;
    std::array<RegularCodeword, Layout.bitOffset.back() / BitsPerCodeword> regular;
    std::array<std::uint16_t, Layout.bitOffset.back() / BitsPerCodeword> irregular;
    std::array<ModuleMap, SizeCount> maps;
    std::array<std::once_flag, SizeCount> built;
    std::array<std::atomic<bool>, SizeCount> ready;
};

void Build(Store& store, std::size_t index)
{
    const SymbolSize& size = SymbolSizeTable[index];
    const auto matrix = CreateMappingMatrix(size.mappingRows(), size.mappingCols());
    const auto fixed = matrix ? FixedModules(*matrix, size.regionRows, size.regionCols) : std::nullopt;
    if (!fixed) // no memory: the geometry is checked above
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
    // A codeword is regular when its bits 1-2, 3-5 and 6-8 fall on modules
    // side by side, left to right.
    const std::size_t first = Layout.bitOffset[index] / BitsPerCodeword;
    RegularCodeword* regular = store.regular.data() + first;
    std::uint16_t* irregular = store.irregular.data() + first;
    std::size_t regularCount = 0, irregularCount = 0;
    for (int n = 0; n < size.total(); ++n) {
        const std::uint16_t* m = bits + n * BitsPerCodeword;
        const bool runs =
            m[1] == m[0] + 1 && m[3] == m[2] + 1 && m[4] == m[3] + 1 && m[6] == m[5] + 1 && m[7] == m[6] + 1;
        if (runs)
            regular[regularCount++] = {static_cast<std::uint16_t>(n), {m[0], m[2], m[5]}};
        else
            irregular[irregularCount++] = static_cast<std::uint16_t>(n);
    }
    store.maps[index] = {fixed->rows,
                         fixed->cols,
                         {modules, fixed->modules.size()},
                         {bits, Layout.bitOffset[index + 1] - Layout.bitOffset[index]},
                         {regular, regularCount},
                         {irregular, irregularCount}};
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

// Two module bytes side by side, as one store: the low byte of `two` first.
void PutTwo(std::uint8_t* at, std::uint16_t two)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &two, sizeof two);
    } else {
        at[0] = static_cast<std::uint8_t>(two);
        at[1] = static_cast<std::uint8_t>(two >> 8);
    }
}

} // namespace

void PlaceCodewords(const ModuleMap& map, std::span<const std::uint8_t> codewords, std::span<std::uint8_t> modules)
{
    std::memcpy(modules.data(), map.fixed.data(), map.fixed.size());
    std::uint8_t* const out = modules.data();
    const std::uint8_t* const words = codewords.data();
    for (const RegularCodeword& entry : map.regular) {
        // A copy, which the stores into the modules cannot be taken to change.
        const RegularCodeword r = entry;
        // One table look-up a codeword, then its three runs of modules.
        const std::uint64_t bytes = ModuleBytes[words[r.codeword]];
        PutTwo(out + r.runs[0], static_cast<std::uint16_t>(bytes));
        PutTwo(out + r.runs[1], static_cast<std::uint16_t>(bytes >> 16));
        out[r.runs[1] + 2] = static_cast<std::uint8_t>(bytes >> 32);
        PutTwo(out + r.runs[2], static_cast<std::uint16_t>(bytes >> 40));
        out[r.runs[2] + 2] = static_cast<std::uint8_t>(bytes >> 56);
    }
    const std::uint16_t* const bitModule = map.bitModule.data();
    for (const std::uint16_t n : map.irregular) {
        std::uint64_t bytes = ModuleBytes[words[n]];
        const std::uint16_t* const at = bitModule + static_cast<std::size_t>(n) * BitsPerCodeword;
        std::uint16_t module[BitsPerCodeword];
        std::memcpy(module, at, sizeof module);
        for (int b = 0; b < BitsPerCodeword; ++b, bytes >>= 8)
            out[module[b]] = static_cast<std::uint8_t>(bytes);
    }
}

} // namespace ecc200
