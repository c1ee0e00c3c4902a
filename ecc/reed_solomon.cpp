#include "ecc/reed_solomon.h"

#include "ecc/division.h"
#include "ecc/galois.h"
#include "sizes/symbol_sizes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace ecc200 {

namespace {
constexpr int Dm144Blocks = SquareSizes.back().blocks;
constexpr int Dm144IndustryRotation = 2;
constexpr int FieldSize = 256;

// The most data codewords of one block over all sizes: 175, at 120 x 120.
constexpr int MaxBlockData = [] {
    int most = 0;
    for (const SymbolSize& size : SymbolSizeTable)
        most = std::max(most, (size.dataCapacity + size.blocks - 1) / size.blocks);
    return most;
}();
// The most blocks of one size: 10, at 144 x 144.
constexpr int MaxBlocks = [] {
    int most = 0;
    for (const SymbolSize& size : SymbolSizeTable)
        most = std::max(most, size.blocks);
    return most;
}();
static_assert(Dm144Blocks == 10 && MaxBlockData == 175 && MaxBlocks == Dm144Blocks);
static_assert(MaxBlockData <= static_cast<int>(MaxDivisionSteps));

// alpha^i by its logarithm i, as the generator's roots are written.
std::uint8_t AlphaPower(int i)
{
    return static_cast<std::uint8_t>(GfAntilogTable[static_cast<std::size_t>(i % GfOrder)]);
}

// The bytes of one product row of k: k rounded up to whole 16-byte
// registers, the rest zero, so that a row loads as registers whole.
constexpr std::size_t RowStride(int k)
{
    return (static_cast<std::size_t>(k) + DivisionVectorBytes - 1) / DivisionVectorBytes * DivisionVectorBytes;
}

static_assert(RowStride(ShortBlockCheckWords) == DivisionVectorBytes, "a short block's rows are one vector wide");

// Where the product rows of each block size k start in one shared store:
// 256 rows of RowStride(k) bytes per k that the size table uses, -1 for the others.
struct RowLayout {
    std::array<int, MaxCheckWordsPerBlock + 1> offset{};
    int total = 0;
};

constexpr RowLayout MakeRowLayout()
{
    RowLayout layout;
    layout.offset.fill(-1);
    for (const SymbolSize& size : SymbolSizeTable) {
        const int k = BlockCheckWords(size);
        if (layout.offset[static_cast<std::size_t>(k)] < 0) {
            layout.offset[static_cast<std::size_t>(k)] = layout.total;
            layout.total += FieldSize * static_cast<int>(RowStride(k));
        }
    }
    return layout;
}

constexpr RowLayout Rows = MakeRowLayout();

// Row f of k: f * g[k-1], f * g[k-2], ..., f * g[0], the bytes that a
// leading coefficient f adds to the k positions after it in long division,
// then zeros to RowStride(k) (the store starts zeroed).
void BuildRows(int k, std::uint8_t* row)
{
    std::array<std::uint8_t, MaxCheckWordsPerBlock + 1> g{};
    BuildGenerator(k, g);
    for (int f = 0; f < FieldSize; ++f, row += RowStride(k))
        for (int j = 0; j < k; ++j)
            row[j] = GfMultiply(static_cast<std::uint8_t>(f), g[static_cast<std::size_t>(k - 1 - j)]);
}

// The product rows of k, or null for a k that no size uses. Each k's rows
// are written once, under its own once-flag, and only read after: a thread
// that comes first builds them, the others wait. `ready` spares the calls
// after the first the cost of std::call_once (one acquire load instead).
const std::uint8_t* ProductRowsFor(int k)
{
    struct Store {
        std::array<std::uint8_t, static_cast<std::size_t>(Rows.total)> rows;
        std::array<std::once_flag, MaxCheckWordsPerBlock + 1> built;
        std::array<std::atomic<bool>, MaxCheckWordsPerBlock + 1> ready;
    };
    static constinit Store store{};
    if (k < 0 || k > MaxCheckWordsPerBlock || Rows.offset[static_cast<std::size_t>(k)] < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(k);
    std::uint8_t* rows = store.rows.data() + Rows.offset[index];
    if (!store.ready[index].load(std::memory_order_acquire)) {
        std::call_once(store.built[index], [k, rows, index] {
            BuildRows(k, rows);
            store.ready[index].store(true, std::memory_order_release);
        });
    }
    return rows;
}

// Blocks of up to this many data codewords are summed by position rows
// (ecc/division.h) rather than divided: 32 rows a position, so the rows of a
// k cover the longest block of that k among the sizes with blocks this short
// (1.5 MB of static store for all of them, each k's touched on its first use).
constexpr int MaxPositionSteps = 128;

// Per k: positions the rows cover (0: none, long division only).
constexpr std::array<int, MaxCheckWordsPerBlock + 1> PositionCount = [] {
    std::array<int, MaxCheckWordsPerBlock + 1> count{};
    for (const SymbolSize& size : SymbolSizeTable) {
        const int steps = (size.dataCapacity + size.blocks - 1) / size.blocks;
        int& c = count[static_cast<std::size_t>(BlockCheckWords(size))];
        if (steps <= MaxPositionSteps && steps > c)
            c = steps;
    }
    return count;
}();

// The position rows of k over `positions` e, into zeroed memory: x^(k + e)
// mod g by one more step of long division each, then its 16 multiples by
// each half of a byte.
void BuildPositionRows(int k, int positions, std::uint8_t* rows)
{
    std::array<std::uint8_t, MaxCheckWordsPerBlock + 1> g{};
    BuildGenerator(k, g);
    const std::size_t stride = RowStride(k);
    std::array<std::uint8_t, MaxCheckWordsPerBlock + 1> power{}; // x^(k + e) mod g, highest degree first
    for (int j = 0; j < k; ++j)
        power[static_cast<std::size_t>(j)] = g[static_cast<std::size_t>(k - 1 - j)];
    for (int e = 0; e < positions; ++e) {
        std::uint8_t* step = rows + static_cast<std::size_t>(e) * PositionRowsPerStep * stride;
        for (int n = 0; n < 16; ++n)
            for (int j = 0; j < k; ++j) {
                const std::uint8_t p = power[static_cast<std::size_t>(j)];
                step[static_cast<std::size_t>(n) * stride + static_cast<std::size_t>(j)] =
                    GfMultiply(static_cast<std::uint8_t>(n), p);
                step[(16 + static_cast<std::size_t>(n)) * stride + static_cast<std::size_t>(j)] =
                    GfMultiply(static_cast<std::uint8_t>(n << 4), p);
            }
        const std::uint8_t lead = power[0];
        for (int j = 0; j < k; ++j)
            power[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(
                power[static_cast<std::size_t>(j + 1)] ^ GfMultiply(lead, g[static_cast<std::size_t>(k - 1 - j)]));
    }
}

// Where the position rows of each k start in one shared store, -1 for a k
// that has none.
constexpr RowLayout PositionLayout = [] {
    RowLayout layout;
    layout.offset.fill(-1);
    for (std::size_t k = 1; k < PositionCount.size(); ++k) {
        if (PositionCount[k] == 0)
            continue;
        layout.offset[k] = layout.total;
        layout.total += PositionCount[k] * static_cast<int>(PositionRowsPerStep * RowStride(static_cast<int>(k)));
    }
    return layout;
}();

// The position rows of k when a block of `steps` is short enough for them,
// else null (long division). Each k's rows are written once, under its own
// once-flag, and only read after, as the product rows are.
const std::uint8_t* PositionRowsFor(int k, int steps)
{
    struct Store {
        std::array<std::uint8_t, static_cast<std::size_t>(PositionLayout.total)> rows;
        std::array<std::once_flag, MaxCheckWordsPerBlock + 1> built;
        std::array<std::atomic<bool>, MaxCheckWordsPerBlock + 1> ready;
    };
    static constinit Store store{};
    // No steps, no rows: the division by rows would start one row before them.
    if (k < 1 || k > MaxCheckWordsPerBlock || steps < 1 || steps > PositionCount[static_cast<std::size_t>(k)])
        return nullptr;
    const auto index = static_cast<std::size_t>(k);
    std::uint8_t* rows = store.rows.data() + PositionLayout.offset[index];
    if (!store.ready[index].load(std::memory_order_acquire)) {
        std::call_once(store.built[index], [k, rows, index] {
            BuildPositionRows(k, PositionCount[index], rows);
            store.ready[index].store(true, std::memory_order_release);
        });
    }
    return rows;
}

} // namespace

void BuildGenerator(int k, std::span<std::uint8_t> g)
{
    g[0] = 1;
    for (int i = 1; i <= k; ++i) {
        const std::uint8_t root = AlphaPower(i);
        g[static_cast<std::size_t>(i)] = 1;
        for (int j = i - 1; j >= 1; --j)
            g[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(
                GfMultiply(g[static_cast<std::size_t>(j)], root) ^ g[static_cast<std::size_t>(j - 1)]);
        g[0] = GfMultiply(g[0], root);
    }
}

bool WriteCheckWordsWith(DivisionKernel kernel, std::span<const std::uint8_t> data, std::span<std::uint8_t> check,
                         int blocks, Dm144Order order)
{
    const int capacity = static_cast<int>(data.size());
    const int checkWords = static_cast<int>(check.size());
    if (blocks <= 0 || blocks > MaxBlocks || checkWords % blocks != 0)
        return false;
    const int k = checkWords / blocks;
    const int steps = (capacity + blocks - 1) / blocks;
    if (steps > MaxBlockData)
        return false;
    if (k == 0)
        return true;
    if (blocks == 1 && k <= ShortBlockCheckWords && kernel != DivisionKernel::Portable) {
        if (const std::uint8_t* positions = PositionRowsFor(k, steps)) {
            if (!KernelRuns(kernel))
                return false;
            std::array<std::uint8_t, DivisionVectorBytes> remainder;
            SumShortBlock(positions, data.data(), data.size(), remainder.data());
            std::copy_n(remainder.begin(), k, check.begin());
            return true;
        }
    }
    const std::uint8_t* rows = ProductRowsFor(k);
    if (rows == nullptr)
        return false;
    // Every n-th codeword from i for block i: D / n of them, except where n
    // does not divide D (at 144 x 144, 1558 = 8 x 156 + 2 x 155): the shorter
    // blocks start with zeros, which leave their remainders as they are. The
    // blocks from `longer` on are the shorter ones. A single block is the
    // data as they stand.
    std::array<std::uint8_t, MaxBlocks * MaxBlockData> feed;
    const std::uint8_t* feedFrom = data.data();
    if (blocks > 1) {
        feedFrom = feed.data();
        const int longer = capacity - (steps - 1) * blocks;
        for (int i = 0; i < blocks; ++i) {
            std::uint8_t* f = feed.data() + static_cast<std::size_t>(i) * MaxBlockData;
            int s = 0;
            if (i >= longer)
                f[s++] = 0;
            for (int pos = i; pos < capacity; pos += blocks, ++s)
                f[s] = data[static_cast<std::size_t>(pos)];
        }
    }
    std::array<std::uint8_t, MaxBlocks * RowStride(MaxCheckWordsPerBlock)> remainders;
    const BlockDivision division{rows,
                                 RowStride(k),
                                 k,
                                 blocks,
                                 static_cast<std::size_t>(steps),
                                 feedFrom,
                                 MaxBlockData,
                                 remainders.data(),
                                 kernel == DivisionKernel::Portable ? nullptr : PositionRowsFor(k, steps)};
    if (!Divide(kernel, division))
        return false;
    if (blocks == 1) {
        // The check words as they stand, a word at a time (a copy of k bytes
        // would be a string instruction, slow to start for so few).
        std::size_t j = 0;
        for (; j + sizeof(std::uint64_t) <= static_cast<std::size_t>(k); j += sizeof(std::uint64_t))
            std::memcpy(check.data() + j, remainders.data() + j, sizeof(std::uint64_t));
        for (; j < static_cast<std::size_t>(k); ++j)
            check[j] = remainders[j];
        return true;
    }
    for (int i = 0; i < blocks; ++i) {
        int slot = i;
        if (order == Dm144Order::Industry && blocks == Dm144Blocks)
            slot = (i + Dm144IndustryRotation) % Dm144Blocks;
        const std::uint8_t* r = remainders.data() + static_cast<std::size_t>(i) * RowStride(k);
        for (int j = 0; j < k; ++j)
            check[static_cast<std::size_t>(slot + j * blocks)] = r[j];
    }
    return true;
}

bool WriteCheckWords(std::span<const std::uint8_t> data, std::span<std::uint8_t> check, int blocks, Dm144Order order)
{
    return WriteCheckWordsWith(FastestKernel(), data, check, blocks, order);
}

} // namespace ecc200
