#include "ecc/reed_solomon.h"

#include "ecc/galois.h"
#include "encodation/symbol_sizes.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace ecc200 {

namespace {
constexpr int Dm144Blocks = 10;
constexpr int Dm144IndustryRotation = 2;
constexpr int FieldSize = 256;
// Data codewords of one block: 156 at most (144 x 144), with room to spare.
constexpr int MaxBlockData = 256;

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
// Each k's rows are written once, by the initialiser of RowsOf<k>, and only
// read after; a thread that comes first builds them, the others wait.
std::array<std::uint8_t, static_cast<std::size_t>(Rows.total)> productRows;

const std::uint8_t* BuildRows(int k)
{
    std::array<std::uint8_t, MaxCheckWordsPerBlock + 1> g{};
    BuildGenerator(k, g);
    std::uint8_t* row = productRows.data() + Rows.offset[static_cast<std::size_t>(k)];
    for (int f = 0; f < FieldSize; ++f, row += k)
        for (int j = 0; j < k; ++j)
            row[j] = GfMultiply(static_cast<std::uint8_t>(f), g[static_cast<std::size_t>(k - 1 - j)]);
    return productRows.data() + Rows.offset[static_cast<std::size_t>(k)];
}

template <int K>
const std::uint8_t* RowsOf()
{
    static const std::uint8_t* const rows = BuildRows(K);
    return rows;
}

constexpr auto RowMakers = []<int... K>(std::integer_sequence<int, K...>) {
    return std::array<const std::uint8_t* (*)(), sizeof...(K)>{(Rows.offset[K] >= 0 ? &RowsOf<K> : nullptr)...};
}(std::make_integer_sequence<int, MaxCheckWordsPerBlock + 1>{});

// The product rows of k, or null for a k that no size uses.
const std::uint8_t* ProductRowsFor(int k)
{
    const auto make = RowMakers[static_cast<std::size_t>(k)];
    return make ? make() : nullptr;
}

// Long division of work[0..n) * x^k by g(x): afterwards work[n..n+k) holds
// the remainder, highest degree first. work[n..n+k) must start at zero.
void Divide(std::uint8_t* work, std::size_t n, int k)
{
    if (const std::uint8_t* rows = ProductRowsFor(k)) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* row = rows + static_cast<std::size_t>(work[i]) * static_cast<std::size_t>(k);
            std::uint8_t* next = work + i + 1;
            for (int j = 0; j < k; ++j)
                next[j] ^= row[j];
        }
        return;
    }
    std::array<std::uint8_t, MaxCheckWordsPerBlock + 1> g{};
    BuildGenerator(k, g);
    for (std::size_t i = 0; i < n; ++i)
        for (int j = 0; j < k; ++j)
            work[i + 1 + static_cast<std::size_t>(j)] ^= GfMultiply(work[i], g[static_cast<std::size_t>(k - 1 - j)]);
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

std::vector<std::uint8_t> EncodeBlock(std::span<const std::uint8_t> data, int k)
{
    if (k <= 0 || k > MaxCheckWordsPerBlock || data.size() > static_cast<std::size_t>(MaxBlockData))
        return {};
    std::array<std::uint8_t, MaxBlockData + MaxCheckWordsPerBlock> work{};
    std::copy(data.begin(), data.end(), work.begin());
    Divide(work.data(), data.size(), k);
    const auto remainder = work.begin() + static_cast<std::ptrdiff_t>(data.size());
    return {remainder, remainder + k};
}

bool WriteCheckWords(std::span<const std::uint8_t> data, std::span<std::uint8_t> check, int blocks, Dm144Order order)
{
    const int capacity = static_cast<int>(data.size());
    const int checkWords = static_cast<int>(check.size());
    if (blocks <= 0 || checkWords % blocks != 0 || checkWords / blocks > MaxCheckWordsPerBlock)
        return false;
    const int k = checkWords / blocks;
    for (int i = 0; i < blocks && k > 0; ++i) {
        // Every n-th codeword from i: D / n of them, except at 144 x 144,
        // where 1558 = 8 x 156 + 2 x 155 and blocks 8 and 9 get one less.
        std::array<std::uint8_t, MaxBlockData + MaxCheckWordsPerBlock> work;
        std::size_t m = 0;
        for (int pos = i; pos < capacity && m < MaxBlockData; pos += blocks)
            work[m++] = data[static_cast<std::size_t>(pos)];
        std::fill_n(work.begin() + static_cast<std::ptrdiff_t>(m), k, std::uint8_t{0});
        Divide(work.data(), m, k);
        int slot = i;
        if (order == Dm144Order::Industry && blocks == Dm144Blocks)
            slot = (i + Dm144IndustryRotation) % Dm144Blocks;
        for (int j = 0; j < k; ++j)
            check[static_cast<std::size_t>(slot + j * blocks)] = work[m + static_cast<std::size_t>(j)];
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> ComputeCheckWords(std::span<const std::uint8_t> data, int checkWords,
                                                           Dm144Order order, int blocks)
{
    if (checkWords < 0)
        return std::nullopt;
    if (blocks == 0) {
        blocks = 1;
        for (const SymbolSize& size : SquareSizes)
            if (static_cast<std::size_t>(size.dataCapacity) == data.size())
                blocks = size.blocks;
    }
    try {
        std::vector<std::uint8_t> result(static_cast<std::size_t>(checkWords), 0);
        if (!WriteCheckWords(data, result, blocks, order))
            return std::nullopt;
        return result;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace ecc200
