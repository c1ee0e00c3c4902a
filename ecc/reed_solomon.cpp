#include "ecc/reed_solomon.h"

#include "ecc/galois.h"
#include "encodation/symbol_sizes.h"

#include <array>
#include <new>

namespace ecc200 {

namespace {
constexpr int Dm144Blocks = 10;
constexpr int Dm144IndustryRotation = 2;

// alpha^i by its logarithm i, as the generator's roots are written.
std::uint8_t AlphaPower(int i) { return static_cast<std::uint8_t>(GfAntilogTable[static_cast<std::size_t>(i % GfOrder)]); }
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
    std::array<std::uint8_t, MaxCheckWordsPerBlock + 1> g{};
    std::array<std::uint8_t, MaxCheckWordsPerBlock> r{};
    if (k <= 0 || k > MaxCheckWordsPerBlock)
        return {};
    BuildGenerator(k, g);
    for (const std::uint8_t d : data) {
        const std::uint8_t f = d ^ r[static_cast<std::size_t>(k - 1)];
        for (int j = k - 1; j >= 1; --j)
            r[static_cast<std::size_t>(j)] = r[static_cast<std::size_t>(j - 1)] ^ GfMultiply(g[static_cast<std::size_t>(j)], f);
        r[0] = GfMultiply(g[0], f);
    }
    std::vector<std::uint8_t> check(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j)
        check[static_cast<std::size_t>(j)] = r[static_cast<std::size_t>(k - 1 - j)];
    return check;
}

std::optional<std::vector<std::uint8_t>> ComputeCheckWords(std::span<const std::uint8_t> data, int checkWords,
                                                           Dm144Order order)
{
    const int capacity = static_cast<int>(data.size());
    const int blocks = InterleavedBlocks(capacity);
    const int k = checkWords / blocks;
    if (k > MaxCheckWordsPerBlock || checkWords % blocks != 0)
        return std::nullopt;
    try {
        std::vector<std::uint8_t> result(static_cast<std::size_t>(checkWords), 0);
        std::array<std::uint8_t, 256> scratch{};
        for (int i = 0; i < blocks; ++i) {
            // Every n-th codeword from i: D / n of them, except at 144 x 144,
            // where 1558 = 8 x 156 + 2 x 155 and blocks 8 and 9 get one less.
            std::size_t m = 0;
            for (int pos = i; pos < capacity && m < scratch.size(); pos += blocks)
                scratch[m++] = data[static_cast<std::size_t>(pos)];
            const std::vector<std::uint8_t> check = EncodeBlock(std::span(scratch).first(m), k);
            int slot = i;
            if (order == Dm144Order::Industry && blocks == Dm144Blocks)
                slot = (i + Dm144IndustryRotation) % Dm144Blocks;
            for (int j = 0; j < k; ++j)
                result[static_cast<std::size_t>(slot + j * blocks)] = check[static_cast<std::size_t>(j)];
        }
        return result;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace ecc200
