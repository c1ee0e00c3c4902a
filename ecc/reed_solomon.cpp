#include "ecc/reed_solomon.h"

#include "ecc/galois.h"
#include "encodation/symbol_sizes.h"

#include <algorithm>
#include <array>
#include <atomic>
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
static_assert(Dm144Blocks == 10 && MaxBlockData == 175);

// alpha^i by its logarithm i, as the generator's roots are written.
std::uint8_t AlphaPower(int i) { return static_cast<std::uint8_t>(GfAntilogTable[static_cast<std::size_t>(i % GfOrder)]); }

// Where the product rows of each block size k start in one shared store:
// 256 rows of k bytes per k that the size table uses, -1 for the others.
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
            layout.total += FieldSize * k;
        }
    }
    return layout;
}

constexpr RowLayout Rows = MakeRowLayout();

// Row f of k: f * g[k-1], f * g[k-2], ..., f * g[0], the bytes that a
// leading coefficient f adds to the k positions after it in long division.
void BuildRows(int k, std::uint8_t* row)
{
    std::array<std::uint8_t, MaxCheckWordsPerBlock + 1> g{};
    BuildGenerator(k, g);
    for (int f = 0; f < FieldSize; ++f, row += k)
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

// Long division of work[0..n) * x^k by g(x), by table: afterwards
// work[n..n+k) holds the remainder, highest degree first. work[n..n+k) must
// start at zero.
void Divide(const std::uint8_t* rows, std::uint8_t* work, std::size_t n, int k)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* row = rows + static_cast<std::size_t>(work[i]) * static_cast<std::size_t>(k);
        std::uint8_t* next = work + i + 1;
        for (int j = 0; j < k; ++j)
            next[j] ^= row[j];
    }
}

}  // namespace

void BuildGenerator(int k, std::span<std::uint8_t> g)
{
    g[0] = 1;
    for (int i = 1; i <= k; ++i) {
        const std::uint8_t root = AlphaPower(i);
        g[static_cast<std::size_t>(i)] = 1;
        for (int j = i - 1; j >= 1; --j)
            g[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(GfMultiply(g[static_cast<std::size_t>(j)], root) ^
                                                                       g[static_cast<std::size_t>(j - 1)]);
        g[0] = GfMultiply(g[0], root);
    }
}

bool WriteCheckWords(std::span<const std::uint8_t> data, std::span<std::uint8_t> check, int blocks, Dm144Order order)
{
    const int capacity = static_cast<int>(data.size());
    const int checkWords = static_cast<int>(check.size());
    if (blocks <= 0 || checkWords % blocks != 0 || (capacity + blocks - 1) / blocks > MaxBlockData)
        return false;
    const int k = checkWords / blocks;
    if (k == 0)
        return true;
    const std::uint8_t* rows = ProductRowsFor(k);
    if (rows == nullptr)
        return false;
    for (int i = 0; i < blocks; ++i) {
        // Every n-th codeword from i: D / n of them, except at 144 x 144,
        // where 1558 = 8 x 156 + 2 x 155 and blocks 8 and 9 get one less.
        std::array<std::uint8_t, MaxBlockData + MaxCheckWordsPerBlock> work;
        std::size_t m = 0;
        for (int pos = i; pos < capacity; pos += blocks)
            work[m++] = data[static_cast<std::size_t>(pos)];
        std::fill_n(work.begin() + static_cast<std::ptrdiff_t>(m), k, std::uint8_t{0});
        Divide(rows, work.data(), m, k);
        int slot = i;
        if (order == Dm144Order::Industry && blocks == Dm144Blocks)
            slot = (i + Dm144IndustryRotation) % Dm144Blocks;
        for (int j = 0; j < k; ++j)
            check[static_cast<std::size_t>(slot + j * blocks)] = work[m + static_cast<std::size_t>(j)];
    }
    return true;
}

}  // namespace ecc200
