#include "sizes/symbol_sizes.h"
#include "support/plain_road.h"
#include "support/test_support.h"
#include "symbol/assembly.h"

#include <gtest/gtest.h>

#include <random>

namespace ecc200 {
namespace {

using test::AssembleSymbol;
using test::Codewords;

std::string PatternRow(const ModuleGrid& p, int row)
{
    return std::string(reinterpret_cast<const char*>(p.modules.data()) + row * p.cols,
                       static_cast<std::size_t>(p.cols));
}

ModuleGrid Assemble(const SymbolSize& size, std::uint8_t fill)
{
    const std::vector<std::uint8_t> codewords(static_cast<std::size_t>(size.total()), fill);
    return *AssembleSymbol(codewords, *CreateMappingMatrix(size.mappingRows(), size.mappingCols()), size.regionRows,
                           size.regionCols);
}

TEST(Assembly, WorkedExample123456)
{
    const char* expected[] = {"1010101010", "1100101101", "1100000100", "1100011101", "1100001000",
                              "1000001111", "1110110000", "1111011001", "1001110100", "1111111111"};
    const auto p = AssembleSymbol(Codewords("142 164 186 114 25 5 88 102"), *CreateMappingMatrix(8, 8), 8, 8);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->rows, 10);
    ASSERT_EQ(p->cols, 10);
    ASSERT_EQ(p->modules.size(), 100u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(PatternRow(*p, i), expected[i]) << "row " << i;
}

TEST(Assembly, FourRegionsAt32x32)
{
    const ModuleGrid p = Assemble(SymbolSizeTable[9], 0);
    ASSERT_EQ(p.rows, 32);
    EXPECT_EQ(PatternRow(p, 1), "10000000000000011000000000000001");
    EXPECT_EQ(PatternRow(p, 16), "10101010101010101010101010101010");
    for (int y = 0; y < 32; ++y) {
        EXPECT_TRUE(p.dark(y, 16));
        EXPECT_EQ(p.dark(y, 15), y % 2 == 1);
    }
    EXPECT_EQ(PatternRow(p, 15), std::string(32, '1'));
}

// 8 x 32: two regions of 6 x 14 side by side, one frame pair between them
// (columns 15 and 16) and none across.
TEST(Assembly, TwoRegionsSideBySideAt8x32)
{
    const ModuleGrid p = Assemble(*FindSize(8, 32), 0);
    ASSERT_EQ(p.rows, 8);
    ASSERT_EQ(p.cols, 32);
    EXPECT_EQ(PatternRow(p, 0), "10101010101010101010101010101010");
    EXPECT_EQ(PatternRow(p, 7), std::string(32, '1'));
    for (int y = 0; y < 8; ++y) {
        EXPECT_TRUE(p.dark(y, 16));
        EXPECT_EQ(p.dark(y, 15), y % 2 == 1);
    }
    EXPECT_EQ(PatternRow(p, 3), "10000000000000011000000000000001");
    EXPECT_EQ(PatternRow(p, 4), "10000000000000001000000000000000");
}

TEST(Assembly, FixedCornerModulesAndSolidData)
{
    for (const SymbolSize& size : SymbolSizeTable) {
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
        const ModuleGrid zeros = Assemble(size, 0), ones = Assemble(size, 255);
        ASSERT_EQ(zeros.rows, size.rows);
        ASSERT_EQ(zeros.cols, size.cols);
        const int h = size.regionRows, w = size.regionCols;
        const bool hasCorner = size.mappingRows() * size.mappingCols() % 8 == 4;
        int darkZeros = 0, lightOnes = 0;
        for (int y = 0; y < zeros.rows; ++y) {
            for (int x = 0; x < zeros.cols; ++x) {
                const bool frame = y % (h + 2) == 0 || y % (h + 2) == h + 1 || x % (w + 2) == 0 || x % (w + 2) == w + 1;
                if (frame) {
                    EXPECT_EQ(zeros.dark(y, x), ones.dark(y, x));
                    continue;
                }
                darkZeros += zeros.dark(y, x);
                lightOnes += !ones.dark(y, x);
            }
        }
        EXPECT_EQ(darkZeros, hasCorner ? 2 : 0);
        EXPECT_EQ(lightOnes, hasCorner ? 2 : 0);
        // Outer edges: top 1010.., bottom solid, left solid, right 0101.. downward.
        std::string top, right;
        for (int i = 0; i < zeros.cols / 2; ++i)
            top += "10";
        for (int i = 0; i < zeros.rows / 2; ++i)
            right += "01";
        EXPECT_EQ(PatternRow(zeros, 0), top);
        EXPECT_EQ(PatternRow(zeros, zeros.rows - 1), std::string(static_cast<std::size_t>(zeros.cols), '1'));
        std::string left, rightColumn;
        for (int y = 0; y < zeros.rows; ++y)
            left += zeros.dark(y, 0) ? '1' : '0', rightColumn += zeros.dark(y, zeros.cols - 1) ? '1' : '0';
        EXPECT_EQ(left, std::string(static_cast<std::size_t>(zeros.rows), '1'));
        EXPECT_EQ(rightColumn, right);
    }
    const ModuleGrid p12 = Assemble(SymbolSizeTable[1], 0x5A);
    EXPECT_TRUE(p12.dark(9, 9) && p12.dark(10, 10));
    EXPECT_FALSE(p12.dark(9, 10) || p12.dark(10, 9));
}

// Read back through the same placement: the codewords that went in, at every size.
TEST(Assembly, ReadBackGivesTheCodewordsAtEverySize)
{
    std::mt19937 rng(16022);
    for (const SymbolSize& size : SymbolSizeTable) {
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
        std::vector<std::uint8_t> codewords(static_cast<std::size_t>(size.total()));
        for (auto& c : codewords)
            c = static_cast<std::uint8_t>(rng());
        const auto p = AssembleSymbol(codewords, *CreateMappingMatrix(size.mappingRows(), size.mappingCols()),
                                      size.regionRows, size.regionCols);
        ASSERT_TRUE(p);
        const auto back = test::ReadCodewords({reinterpret_cast<const char*>(p->modules.data()), p->modules.size()},
                                              p->rows, p->cols);
        ASSERT_TRUE(back) << "a region frame is broken";
        EXPECT_EQ(*back, codewords);
    }
    EXPECT_EQ(Assemble(SymbolSizeTable[23], 0).modules.size(), 20736u);
}

} // namespace
} // namespace ecc200
