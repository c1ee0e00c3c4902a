#include "sizes/symbol_sizes.h"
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

std::vector<std::uint8_t> Ones(int n)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(n), 1);
}

// Codewords at 1-based positions first..last of a sequence.
std::string At(const std::vector<std::uint8_t>& v, int first, int last)
{
    return Decimals(
        std::span(v).subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

TEST(SymbolSizes, PaddingAndSizeChoice)
{
    struct Case {
        const char* name;
        int count, capacity, first, last;
        const char* expected; // codewords at positions first..last
    };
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
        ASSERT_EQ(static_cast<int>(padded->size()), c.capacity);
        EXPECT_EQ(At(*padded, c.first, c.last), c.expected);
        EXPECT_EQ(Decimals(std::span(*padded).first(static_cast<std::size_t>(c.count))), Decimals(Ones(c.count)));
    }
}

TEST(SymbolSizes, ExactCapacityIsCopiedUnpadded)
{
    for (const SymbolSize& size : SquareSizes) {
        SCOPED_TRACE(size.dataCapacity);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(size.dataCapacity));
        std::iota(data.begin(), data.end(), std::uint8_t{7});
        EXPECT_EQ(ChooseSizeAndPad(data), data);
    }
    EXPECT_FALSE(ChooseSizeAndPad(Ones(1559)));
}

// The road's choice and padding in place against the plain copy, at every
// count up to the largest capacity and one past it: the same codewords, the
// same size.
TEST(SymbolSizes, ChooseSizeAndPadToCapacityMatchThePlainPadding)
{
    for (int count = 0; count <= MaxDataCodewords + 1; ++count) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> words(static_cast<std::size_t>(count), 0x42);
        const SymbolSize* size = ChooseSize(count, {});
        const auto plain = ChooseSizeAndPad(std::vector<std::uint8_t>(static_cast<std::size_t>(count), 0x42));
        ASSERT_EQ(size != nullptr, plain.has_value());
        if (!plain) {
            EXPECT_FALSE(PadToCapacity(words, MaxDataCodewords));
            EXPECT_EQ(words.size(), static_cast<std::size_t>(count));
            continue;
        }
        ASSERT_TRUE(PadToCapacity(words, size->dataCapacity));
        ASSERT_EQ(words, *plain);
    }
}

TEST(SymbolSizes, Randomize253NeverGivesPadOrZero)
{
    std::string first;
    for (int p = 2; p <= 12; ++p)
        first += std::to_string(Randomize253(p)) + " ";
    EXPECT_EQ(first, "175 70 220 115 11 161 56 206 101 251 147 ");
    for (int p = 1; p <= 1558; ++p) {
        const int v = Randomize253(p);
        EXPECT_TRUE(v >= 1 && v <= 254 && v != 129) << p;
    }
}

TEST(SymbolSizes, Lookups)
{
    EXPECT_EQ(CheckWordsForCapacity(3), 5);
    EXPECT_EQ(CheckWordsForCapacity(1558), 620);
    EXPECT_EQ(CheckWordsForCapacity(4), 0);

    const MappingSize smallest = MappingSizeForTotal(8);
    EXPECT_TRUE(smallest.found);
    EXPECT_EQ(smallest.rows, 8);
    const MappingSize largest = MappingSizeForTotal(2178);
    EXPECT_EQ(largest.rows, 132);
    EXPECT_EQ(largest.cols, 132);
    const MappingSize none = MappingSizeForTotal(9);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.rows + none.cols, 0);

    // The squares alone: 8 x 18 holds 5 as 12 x 12 does, yet the plain
    // road's lookups name the square.
    EXPECT_EQ(CheckWordsForCapacity(5), 7);
    EXPECT_EQ(MappingSizeForTotal(12).rows, 10);
    EXPECT_EQ(MappingSizeForTotal(12).cols, 10);
}

std::string Name(const SymbolSize* size)
{
    return size ? std::to_string(size->rows) + "x" + std::to_string(size->cols) : "none";
}

// The derived columns hold for every row: whole regions and whole blocks.
TEST(SymbolSizes, DerivedColumnsAreWhole)
{
    for (const SymbolSize& size : SymbolSizeTable) {
        SCOPED_TRACE(Name(&size));
        EXPECT_EQ(size.rows, size.regionsDown() * (size.regionRows + 2));
        EXPECT_EQ(size.cols, size.regionsAcross() * (size.regionCols + 2));
        EXPECT_EQ(size.checkWords % size.blocks, 0);
        EXPECT_LE(BlockCheckWords(size), MaxCheckWordsPerBlock);
        // Every bit of every codeword has a module, but for the fixed corner.
        const int modules = size.mappingRows() * size.mappingCols();
        EXPECT_GE(modules - 8 * size.total(), 0);
        EXPECT_LE(modules - 8 * size.total(), 4);
        EXPECT_EQ(FindSize(size.rows, size.cols), &size);
    }
    EXPECT_EQ(MaxCheckWordsPerBlock, 68);
    EXPECT_EQ(FindSize(15, 15), nullptr);
    EXPECT_EQ(FindSize(18, 8), nullptr);
}

// The size each request takes for k data codewords.
TEST(SymbolSizes, ChooseSizeFollowsTheRequest)
{
    struct Case {
        const char* name;
        SizeRequest request;
        int k;
        const char* expected;
    };
    const Case cases[] = {
        {"SquareSmallest", {}, 3, "10x10"},
        {"SquareNext", {}, 4, "12x12"},
        {"SquareLargest", {}, 1558, "144x144"},
        {"SquareNone", {}, 1559, "none"},
        {"RectSmallest", {.shape = Shape::Rectangle}, 0, "8x18"},
        {"Rect", {.shape = Shape::Rectangle}, 11, "12x26"},
        {"RectLargest", {.shape = Shape::Rectangle}, 49, "16x48"},
        {"RectNone", {.shape = Shape::Rectangle}, 50, "none"},
        {"RectDmreByArea", {.shape = Shape::Rectangle, .dmre = true}, 17, "8x48"},
        {"RectDmreSmallerArea", {.shape = Shape::Rectangle, .dmre = true}, 38, "20x36"},
        {"RectDmreTieIsoFirst", {.shape = Shape::Rectangle, .dmre = true}, 45, "16x48"},
        {"RectDmreLargest", {.shape = Shape::Rectangle, .dmre = true}, 118, "26x64"},
        {"RectDmreNone", {.shape = Shape::Rectangle, .dmre = true}, 119, "none"},
        {"AnyTieToSquare", {.shape = Shape::Any}, 5, "12x12"},
        {"AnyRectSmaller", {.shape = Shape::Any}, 13, "12x26"},
        {"AnyLarge", {.shape = Shape::Any}, 50, "32x32"},
        {"AnyDmre", {.shape = Shape::Any, .dmre = true}, 50, "20x44"},
        {"DmreIgnoredForSquares", {.dmre = true}, 13, "18x18"},
        {"Exact", {.size = {16, 48}}, 1, "16x48"},
        {"ExactTooSmall", {.size = {16, 48}}, 50, "none"},
        {"ExactDmreNeedsDmre", {.size = {8, 48}}, 1, "none"},
        {"ExactDmre", {.dmre = true, .size = {8, 48}}, 1, "8x48"},
        {"ExactIgnoresShape", {.shape = Shape::Rectangle, .size = {18, 18}}, 1, "18x18"},
        {"MinimumSquare", {.minSize = {18, 18}}, 1, "18x18"},
        {"MinimumBetween", {.minSize = {15, 15}}, 1, "16x16"},
        {"MinimumStillFits", {.minSize = {18, 18}}, 30, "22x22"},
        {"MinimumRect", {.shape = Shape::Rectangle, .minSize = {10, 30}}, 1, "12x36"},
        {"MinimumAny", {.shape = Shape::Any, .minSize = {12, 26}}, 1, "12x26"},
        {"MinimumNone", {.minSize = {145, 145}}, 1, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Name(ChooseSize(c.k, c.request)), c.expected);
    }
}

// The allowed sizes in order of preference: smallest area first, and the
// choice the first of them that holds the data.
TEST(SymbolSizes, AllowedSizesInOrderOfPreference)
{
    std::string squares;
    const SizeList allSquares = AllowedSizes({});
    for (const SymbolSize* size : allSquares.list())
        squares += Name(size) + " ";
    EXPECT_EQ(squares, "10x10 12x12 14x14 16x16 18x18 20x20 22x22 24x24 26x26 32x32 36x36 40x40 44x44 48x48 52x52 "
                       "64x64 72x72 80x80 88x88 96x96 104x104 120x120 132x132 144x144 ");
    std::string rects;
    const SizeList allRects = AllowedSizes({.shape = Shape::Rectangle, .dmre = true});
    for (const SymbolSize* size : allRects.list())
        rects += Name(size) + " ";
    EXPECT_EQ(rects, "8x18 8x32 12x26 8x48 12x36 8x64 16x36 8x80 20x36 16x48 8x96 12x64 20x44 8x120 16x64 26x40 "
                     "12x88 22x48 8x144 24x48 26x48 20x64 24x64 26x64 ");
    EXPECT_EQ(AllowedSizes({.shape = Shape::Any}).count, 30u);
    EXPECT_EQ(AllowedSizes({.shape = Shape::Any, .dmre = true}).count, 48u);
    for (const Shape shape : {Shape::Square, Shape::Rectangle, Shape::Any}) {
        const SizeRequest request{.shape = shape, .dmre = true};
        const SizeList allowed = AllowedSizes(request);
        for (int k = 0; k <= 1559; ++k) {
            const SymbolSize* first = nullptr;
            for (const SymbolSize* size : allowed.list())
                if (first == nullptr && size->dataCapacity >= k)
                    first = size;
            ASSERT_EQ(ChooseSize(k, request), first) << k;
        }
    }
}

} // namespace
} // namespace ecc200
