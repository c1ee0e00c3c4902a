/*
 * Checks the padding of codewords to a symbol's capacity and the table of sizes it draws on. Fixed
 * sequences pin down the plain padding, ChooseSizeAndPad, which then serves as the reference for
 * PadToSize working in place at every count. The pad values are checked by position, since a pad
 * depends on where it stands and not on how many came before it. The remaining tests look up
 * values at known sizes and then hold every table row to the divisibility and module counts that
 * placement and interleaving need.
 */
#include "encodation/symbol_sizes.h"
#include "support/plain_road.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <numeric>

namespace ecc200 {
namespace {

using test::CheckWordsForCapacity;
using test::ChooseSizeAndPad;
using test::Decimals;
using test::MappingSize;
using test::MappingSizeForTotal;

// The fill value 1 differs from 129, so the first pad stands out from the data in front of it.
std::vector<std::uint8_t> Ones(int n) { return std::vector<std::uint8_t>(static_cast<std::size_t>(n), 1); }

// Codewords at 1-based positions first..last of a sequence.
std::string At(const std::vector<std::uint8_t>& v, int first, int last)
{
    // Both ends are included: positions 10 to 12 become offset 9 and length 3.
    return Decimals(std::span(v).subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

TEST(SymbolSizes, PaddingAndSizeChoice)
{
    struct Case {
        const char* name;
        int count, capacity, first, last;
        const char* expected;  // codewords at positions first..last
    };
    // The first pad is 129 as it stands, and later ones are randomized by position. Position 3
    // holds 70 after no data and after one codeword alike, but 129 after two, where it is the
    // first pad.
    const Case cases[] = {
        {"Empty", 0, 3, 1, 3, "129 175 70"},
        {"One", 1, 3, 2, 3, "129 70"},
        {"Two", 2, 3, 3, 3, "129"},
        {"Four", 4, 5, 5, 5, "129"},
        {"Six", 6, 8, 7, 8, "129 56"},
        {"Nine", 9, 12, 10, 12, "129 251 147"},
        {"175", 175, 204, 176, 179, "129 191 86 236"},
        {"200", 200, 204, 201, 204, "129 120 16 166"},
        {"1500", 1500, 1558, 1501, 1506, "129 22 172 67 217 112"},
        {"1500Tail", 1500, 1558, 1556, 1558, "226 121 17"},
        {"1305", 1305, 1558, 1306, 1309, "129 62 212 107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto padded = ChooseSizeAndPad(Ones(c.count));
        ASSERT_TRUE(padded);
        // This has to stop the case, because At takes a subspan that must lie inside the padded
        // vector.
        ASSERT_EQ(static_cast<int>(padded->size()), c.capacity);
        EXPECT_EQ(At(*padded, c.first, c.last), c.expected);
        EXPECT_EQ(Decimals(std::span(*padded).first(static_cast<std::size_t>(c.count))), Decimals(Ones(c.count)));
    }
}

TEST(SymbolSizes, ExactCapacityIsCopiedUnpadded)
{
    for (const SymbolSize& size : SymbolSizeTable) {
        SCOPED_TRACE(size.dataCapacity);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(size.dataCapacity));
        // The values count up from 7 and wrap after 255, so larger capacities hold every byte
        // value, 129 among them, and data that look like a pad must come through unchanged.
        std::iota(data.begin(), data.end(), std::uint8_t{7});
        EXPECT_EQ(ChooseSizeAndPad(data), data);
    }
    EXPECT_FALSE(ChooseSizeAndPad(Ones(1559)));
}

// PadToSize in place against the plain copy, at every count up to the largest
// capacity and one past it: the same codewords, the same size.
TEST(SymbolSizes, PadToSizeMatchesThePlainPadding)
{
    for (int count = 0; count <= MaxDataCodewords + 1; ++count) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> words(static_cast<std::size_t>(count), 0x42);
        const int index = PadToSize(words);
        const auto plain = ChooseSizeAndPad(std::vector<std::uint8_t>(static_cast<std::size_t>(count), 0x42));
        // One past the largest capacity, both must refuse, and PadToSize must leave the length of
        // its vector as it was.
        ASSERT_EQ(index >= 0, plain.has_value());
        if (!plain) {
            EXPECT_EQ(words.size(), static_cast<std::size_t>(count));
            continue;
        }
        ASSERT_EQ(words, *plain);
        // The returned index is a row of SymbolSizeTable, and that row's capacity must be the
        // padded length.
        EXPECT_EQ(SymbolSizeTable[static_cast<std::size_t>(index)].dataCapacity, static_cast<int>(plain->size()));
    }
}

TEST(SymbolSizes, Randomize253NeverGivesPadOrZero)
{
    std::string first;
    for (int p = 2; p <= 12; ++p)
        first += std::to_string(Randomize253(p)) + " ";
    EXPECT_EQ(first, "175 70 220 115 11 161 56 206 101 251 147 ");
    // A randomized pad stays within 1 to 254 and never repeats the plain 129 that marks where the
    // padding starts.
    for (int p = 1; p <= 1558; ++p) {
        const int v = Randomize253(p);
        EXPECT_TRUE(v >= 1 && v <= 254 && v != 129) << p;
    }
}

TEST(SymbolSizes, Lookups)
{
    EXPECT_EQ(CheckWordsForCapacity(3), 5);
    EXPECT_EQ(CheckWordsForCapacity(1558), 620);
    // No symbol has 4 data codewords, and the lookup answers 0 instead of the next size up.
    EXPECT_EQ(CheckWordsForCapacity(4), 0);

    // The key is data and check codewords together: 3 + 5 = 8 for the smallest symbol, 1558 + 620
    // = 2178 for the largest.
    const MappingSize smallest = MappingSizeForTotal(8);
    EXPECT_TRUE(smallest.found);
    EXPECT_EQ(smallest.rows, 8);
    const MappingSize largest = MappingSizeForTotal(2178);
    EXPECT_EQ(largest.rows, 132);
    EXPECT_EQ(largest.cols, 132);
    const MappingSize none = MappingSizeForTotal(9);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.rows + none.cols, 0);

    // The totals stand on both sides of each change in the number of regions, as 72 with one and
    // 98 with two, and the block counts below do the same.
    const std::pair<int, int> regions[] = {{72, 1}, {98, 2}, {288, 2}, {392, 4}, {1152, 4}, {1458, 6}, {2178, 6}};
    for (auto [total, r] : regions)
        EXPECT_EQ(RegionsPerSide(total), r) << total;
    const std::pair<int, int> blocks[] = {{174, 1}, {204, 2}, {280, 2}, {368, 4}, {696, 4},
                                          {816, 6}, {1050, 6}, {1304, 8}, {1558, 10}};
    for (auto [capacity, n] : blocks)
        EXPECT_EQ(InterleavedBlocks(capacity), n) << capacity;
}

// The derived columns hold for every row: whole regions and whole blocks.
TEST(SymbolSizes, DerivedColumnsAreWhole)
{
    for (const SymbolSize& size : SymbolSizeTable) {
        SCOPED_TRACE(size.dataCapacity);
        const int r = RegionsPerSide(size.total());
        EXPECT_EQ(size.mappingSize % r, 0);
        // A region's side must also be even: the largest symbol has 132 / 6 = 22.
        EXPECT_EQ((size.mappingSize / r) % 2, 0);
        const int n = InterleavedBlocks(size.dataCapacity);
        // Only the check words must divide evenly. At 1558 data codewords the 620 check words make
        // 62 for each of 10 blocks, while the data split into blocks of 156 and 155.
        EXPECT_EQ(size.checkWords % n, 0);
        EXPECT_LE(size.checkWords / n, MaxCheckWordsPerBlock);
        // Every bit of every codeword has a module, but for the fixed corner.
        const int modules = size.mappingSize * size.mappingSize;
        // A mapping side of 8 with 8 codewords leaves 64 - 64 = 0 modules over; a side of 10 with
        // 12 codewords leaves 100 - 96 = 4.
        EXPECT_GE(modules - 8 * size.total(), 0);
        EXPECT_LE(modules - 8 * size.total(), 4);
    }
}

}  // namespace
}  // namespace ecc200
