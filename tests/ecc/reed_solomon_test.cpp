#include "ecc/galois.h"
#include "ecc/reed_solomon.h"
#include "sizes/symbol_sizes.h"
#include "support/plain_road.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

namespace ecc200 {
namespace {

using test::Codewords;
using test::Decimals;

// The tables regenerated the slow way, by carry-less doubling modulo 0x12D.
TEST(Galois, TablesComeFromThePrimePolynomial)
{
    int value = 1;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(GfAntilogTable[static_cast<std::size_t>(i)], value) << i;
        if (i >= 1) {
            EXPECT_EQ(GfLogTable[static_cast<std::size_t>(value)], i) << value;
        }
        value <<= 1;
        if (value & 0x100)
            value ^= 0x12D;
    }
    EXPECT_EQ(GfLogTable[0], -255);
}

// Products by lookup agree with shift-and-add multiplication.
TEST(Galois, MultiplyMatchesPolynomialProduct)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            int x = a, y = b, p = 0;
            while (y) {
                if (y & 1)
                    p ^= x;
                x <<= 1;
                if (x & 0x100)
                    x ^= 0x12D;
                y >>= 1;
            }
            ASSERT_EQ(GfMultiply(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)), p) << a << "*" << b;
        }
    }
}

using test::ChooseSizeAndPad;
using test::PlainEncodeBlock;

// The table-driven road: WriteCheckWords into a fresh buffer of E bytes, in
// n blocks (0: those of the square of that data capacity, else one).
std::optional<std::vector<std::uint8_t>> CheckWords(std::span<const std::uint8_t> data, int checkWords,
                                                    Dm144Order order = Dm144Order::Iso, int blocks = 0)
{
    for (const SymbolSize& size : SquareSizes)
        if (blocks == 0 && static_cast<std::size_t>(size.dataCapacity) == data.size())
            blocks = size.blocks;
    std::vector<std::uint8_t> check(static_cast<std::size_t>(checkWords));
    if (!WriteCheckWords(data, check, blocks > 0 ? blocks : 1, order))
        return std::nullopt;
    return check;
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// One block (a data capacity below 204) of every block size k that the size
// table uses, by table against the plain shift register; a k that no size
// uses has no table and is refused, as is a block longer than 175.
TEST(ReedSolomon, EveryBlockSizeMatchesThePlainShiftRegister)
{
    std::mt19937 rng(9);
    for (const SymbolSize& size : SymbolSizeTable) {
        const int k = BlockCheckWords(size);
        SCOPED_TRACE(k);
        for (const std::size_t n :
             {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{156}, std::size_t{175}}) {
            const auto data = RandomBytes(rng, n);
            ASSERT_EQ(CheckWords(data, k), PlainEncodeBlock(data, k)) << n;
        }
    }
    EXPECT_FALSE(CheckWords(RandomBytes(rng, 3), 6));
    EXPECT_FALSE(CheckWords(RandomBytes(rng, 3), 69));
    EXPECT_FALSE(CheckWords(RandomBytes(rng, 176), 5)); // longer than any symbol's block
}

// Whole symbols at all 48 sizes and in both 144 x 144 orders, against the
// plain blocks interleaved one by one.
TEST(ReedSolomon, EverySizeMatchesThePlainMethod)
{
    std::mt19937 rng(16022);
    for (const SymbolSize& size : SymbolSizeTable) {
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
        for (int round = 0; round < 3; ++round) {
            const auto data = RandomBytes(rng, static_cast<std::size_t>(size.dataCapacity));
            for (const Dm144Order order : {Dm144Order::Iso, Dm144Order::Industry}) {
                const auto plain = test::ComputeCheckWords(data, size.checkWords, order, size.blocks);
                ASSERT_TRUE(plain);
                ASSERT_EQ(*CheckWords(data, size.checkWords, order, size.blocks), *plain);
            }
        }
    }
}

TEST(ReedSolomon, GeneratorForFiveCheckWords)
{
    std::uint8_t g[6];
    BuildGenerator(5, g);
    EXPECT_EQ(Decimals(g), "228 48 15 111 62 1");
}

TEST(ReedSolomon, SingleBlockExamples)
{
    struct Case {
        const char* data;
        int checkWords;
        const char* expected;
    };
    const Case cases[] = {
        {"142 164 186", 5, "114 25 5 88 102"},
        {"66 129 70", 5, "138 234 82 82 95"},
        {"69 239 92 183 164 210 197 86 254 129 251 147", 12, "21 85 94 144 34 98 12 241 77 59 50 82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(Decimals(*CheckWords(Codewords(c.data), c.checkWords)), c.expected);
        EXPECT_EQ(Decimals(*test::ComputeCheckWords(Codewords(c.data), c.checkWords)), c.expected);
    }
}

std::vector<std::uint8_t> PaddedRun(int count, std::uint8_t value)
{
    return *ChooseSizeAndPad(std::vector<std::uint8_t>(static_cast<std::size_t>(count), value));
}

TEST(ReedSolomon, TwoBlocksAt52x52)
{
    const auto check = *CheckWords(PaddedRun(200, 130), 84);
    ASSERT_EQ(check.size(), 84u);
    EXPECT_EQ(Decimals(std::span(check).first(6)), "252 213 230 94 154 90");
    EXPECT_EQ(Decimals(std::span(check).last(4)), "88 45 63 154");
}

TEST(ReedSolomon, TenBlocksAt144x144)
{
    const auto data = PaddedRun(1500, 130);
    const auto iso = *CheckWords(data, 620);
    ASSERT_EQ(iso.size(), 620u);
    EXPECT_EQ(Decimals(std::span(iso).first(10)), "93 74 46 243 143 97 26 213 27 78");
    EXPECT_EQ(Decimals(std::span(iso).last(10)), "121 48 52 190 254 240 117 183 212 41");

    // The industry order rotates the blocks: block b goes to slot (b + 2) mod 10.
    const auto industry = *CheckWords(data, 620, Dm144Order::Industry);
    for (int j = 0; j < 62; ++j)
        for (int b = 0; b < 10; ++b)
            ASSERT_EQ(industry[static_cast<std::size_t>(10 * j + (b + 2) % 10)],
                      iso[static_cast<std::size_t>(10 * j + b)]);
}

// Each block's data followed by its check words is divisible by g(x): the
// syndromes at alpha^1..alpha^k vanish. Checked at every size.
TEST(ReedSolomon, EveryBlockHasZeroSyndromesAtEverySize)
{
    std::mt19937 rng(2026);
    for (const SymbolSize& size : SymbolSizeTable) {
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
        std::vector<std::uint8_t> data(static_cast<std::size_t>(size.dataCapacity));
        for (auto& d : data)
            d = static_cast<std::uint8_t>(rng());
        const int n = size.blocks;
        const auto check = *CheckWords(data, size.checkWords, Dm144Order::Iso, n);
        const int k = size.checkWords / n;
        for (int block = 0; block < n; ++block) {
            std::vector<std::uint8_t> word;
            for (int p = block; p < size.dataCapacity; p += n)
                word.push_back(data[static_cast<std::size_t>(p)]);
            for (int j = 0; j < k; ++j)
                word.push_back(check[static_cast<std::size_t>(block + j * n)]);
            for (int root = 1; root <= k; ++root) {
                std::uint8_t s = 0;
                for (std::uint8_t c : word)
                    s = GfMultiply(s, static_cast<std::uint8_t>(GfAntilogTable[static_cast<std::size_t>(root)])) ^ c;
                ASSERT_EQ(s, 0) << "block " << block << " root " << root;
            }
        }
        // All-zero data give all-zero check words.
        const auto zero = *CheckWords(std::vector<std::uint8_t>(data.size(), 0), size.checkWords, Dm144Order::Iso, n);
        EXPECT_EQ(std::count(zero.begin(), zero.end(), 0), size.checkWords);
    }
}

TEST(ReedSolomon, ChangingOneCodewordTouchesOnlyItsBlock)
{
    auto data = PaddedRun(1000, 77); // 1050 capacity: six blocks
    const auto before = *CheckWords(data, 408);
    const int p = 500, n = 6;
    data[p] ^= 0x5A;
    const auto after = *CheckWords(data, 408);
    for (std::size_t pos = 0; pos < before.size(); ++pos)
        if (static_cast<int>(pos) % n != p % n) {
            EXPECT_EQ(before[pos], after[pos]) << pos;
        }
    EXPECT_NE(before, after);
}

// Every kernel this CPU runs gives the portable kernel's check words byte for
// byte: every size of the table (squares, rectangles, DMRE), both orders, random data and the
// data that drive the registers hardest (all 255, a single leading byte).
// A kernel that does not run here is refused, not run.
TEST(ReedSolomon, EveryKernelMatchesThePortableOneByteForByte)
{
    std::mt19937 rng(20);
    const struct {
        const char* name;
        DivisionKernel kernel;
    } kernels[] = {
        {"SSSE3", DivisionKernel::Ssse3}, {"AVX2", DivisionKernel::Avx2}, {"Simd128", DivisionKernel::Simd128}};
    for (const auto& k : kernels) {
        SCOPED_TRACE(k.name);
        std::vector<std::uint8_t> check(3);
        if (!KernelRuns(k.kernel)) {
            EXPECT_FALSE(WriteCheckWordsWith(k.kernel, RandomBytes(rng, 3), check, 1, Dm144Order::Iso));
            continue;
        }
        for (const SymbolSize& size : SymbolSizeTable) {
            SCOPED_TRACE(size.dataCapacity);
            const auto capacity = static_cast<std::size_t>(size.dataCapacity);
            std::vector<std::uint8_t> leading(capacity, 0);
            leading[0] = 1;
            for (const auto& data : {RandomBytes(rng, capacity), RandomBytes(rng, capacity),
                                     std::vector<std::uint8_t>(capacity, 255), leading}) {
                for (const Dm144Order order : {Dm144Order::Iso, Dm144Order::Industry}) {
                    std::vector<std::uint8_t> portable(static_cast<std::size_t>(size.checkWords), 0xAA);
                    std::vector<std::uint8_t> fast(portable.size(), 0x55);
                    ASSERT_TRUE(WriteCheckWordsWith(DivisionKernel::Portable, data, portable, size.blocks, order));
                    ASSERT_TRUE(WriteCheckWordsWith(k.kernel, data, fast, size.blocks, order));
                    ASSERT_EQ(fast, portable);
                }
            }
        }
    }
    EXPECT_TRUE(KernelRuns(FastestKernel()));
}

TEST(ReedSolomon, EmptyIsEmpty)
{
    const auto none = CheckWords({}, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

} // namespace
} // namespace ecc200
