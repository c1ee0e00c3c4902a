#include "sizes/symbol_sizes.h"
#include "symbol/placement.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace ecc200 {
namespace {

std::string Row(const MappingMatrix& m, int row)
{
    std::ostringstream out;
    for (int j = 0; j < m.columnCount; ++j)
        out << (j ? " " : "") << m.at(row, j);
    return out.str();
}

TEST(Placement, MappingSize8IsTheStandardMatrix)
{
    const char* expected[] = {
        "21 22 36 37 38 43 44 45", "23 24 25 51 52 46 47 48", "26 27 28 53 54 55 11 12", "15 61 62 56 57 58 13 14",
        "18 63 64 65 81 82 16 17", "72 66 67 68 83 84 85 71", "74 75 31 32 86 87 88 73", "77 78 33 34 35 41 42 76",
    };
    const auto m = CreateMappingMatrix(8, 8);
    ASSERT_TRUE(m);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Row(*m, i), expected[i]) << "row " << i;
}

TEST(Placement, MappingSize10WrapsAndFixesTheCorner)
{
    const auto m = CreateMappingMatrix(10, 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(Row(*m, 0), "21 22 36 37 38 43 44 45 11 12");
    EXPECT_EQ(Row(*m, 8), "31 32 86 87 88 123 124 125 1 0");
    EXPECT_EQ(Row(*m, 9), "33 34 35 41 42 126 127 128 0 1");
    EXPECT_EQ(m->at(8, 0), 31); // bit 1 of codeword 3 wrapped from (-2, 2)
}

struct Position {
    int row, column;
};

// Whether bits 1..8 of some codeword stand at these eight positions.
int CodewordAt(const MappingMatrix& m, const std::vector<Position>& where)
{
    const int n = m.at(where[0].row, where[0].column) / 10;
    for (int bit = 1; bit <= 8; ++bit)
        if (m.at(where[bit - 1].row, where[bit - 1].column) != 10 * n + bit)
            return 0;
    return n;
}

TEST(Placement, CornerArrangementsAtTheirPositions)
{
    const auto m12 = CreateMappingMatrix(12, 12);
    EXPECT_EQ(CodewordAt(*m12, {{11, 0}, {11, 1}, {11, 2}, {0, 10}, {0, 11}, {1, 11}, {2, 11}, {3, 11}}), 8);
    const auto m14 = CreateMappingMatrix(14, 14);
    EXPECT_EQ(CodewordAt(*m14, {{11, 0}, {12, 0}, {13, 0}, {0, 10}, {0, 11}, {0, 12}, {0, 13}, {1, 13}}), 8);
    EXPECT_EQ(m14->at(12, 12), 1);
    EXPECT_EQ(m14->at(13, 13), 1);
    EXPECT_EQ(m14->at(12, 13), 0);
    EXPECT_EQ(m14->at(13, 12), 0);

    // Corners 3 and 4 need dimensions that are not square.
    const auto m6x16 = CreateMappingMatrix(6, 16);
    ASSERT_TRUE(m6x16);
    EXPECT_EQ(CodewordAt(*m6x16, {{5, 0}, {5, 15}, {0, 13}, {0, 14}, {0, 15}, {1, 13}, {1, 14}, {1, 15}}), 7);
    const auto m6x28 = CreateMappingMatrix(6, 28);
    ASSERT_TRUE(m6x28);
    EXPECT_EQ(CodewordAt(*m6x28, {{3, 0}, {4, 0}, {5, 0}, {0, 26}, {0, 27}, {1, 27}, {2, 27}, {3, 27}}), 1);
    int highest = 0;
    for (const int v : m6x28->cells)
        highest = std::max(highest, v / 10);
    EXPECT_EQ(highest, 21);
}

// Over all 24 sizes: every (codeword, bit) exactly once, the total placed,
// fixed corner modules only where the standard has them, and the corner
// arrangements only where they belong.
TEST(Placement, EverySizePlacesEveryBitOnce)
{
    const std::set<int> fixedCorner = {10, 14, 18, 22};
    const std::map<int, int> corner1 = {{12, 8}, {20, 23}, {28, 46}, {36, 77}, {44, 116}, {108, 716}, {132, 1073}};
    const std::map<int, int> corner2 = {{14, 8}, {22, 23}};
    for (const SymbolSize& size : SquareSizes) {
        const int s = size.mappingRows();
        SCOPED_TRACE(s);
        const auto m = CreateMappingMatrix(s, s);
        ASSERT_TRUE(m);
        std::set<int> seen;
        int fixed = 0;
        for (const int v : m->cells) {
            if (v <= 1) {
                ++fixed;
                continue;
            }
            EXPECT_TRUE(seen.insert(v).second) << "placed twice: " << v;
            EXPECT_GE(v % 10, 1);
            EXPECT_LE(v % 10, 8);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), 8 * size.total());
        EXPECT_EQ(*seen.rbegin() / 10, size.total());
        EXPECT_EQ(fixed, fixedCorner.contains(s) ? 4 : 0);

        const int c1 = CodewordAt(
            *m, {{s - 1, 0}, {s - 1, 1}, {s - 1, 2}, {0, s - 2}, {0, s - 1}, {1, s - 1}, {2, s - 1}, {3, s - 1}});
        const int c2 = CodewordAt(
            *m, {{s - 3, 0}, {s - 2, 0}, {s - 1, 0}, {0, s - 4}, {0, s - 3}, {0, s - 2}, {0, s - 1}, {1, s - 1}});
        EXPECT_EQ(c1, corner1.contains(s) ? corner1.at(s) : 0);
        EXPECT_EQ(c2, corner2.contains(s) ? corner2.at(s) : 0);
        EXPECT_EQ(CreateMappingMatrix(s, s)->cells, m->cells); // the data never enter
    }
}

// The rectangles too: every bit of every codeword exactly once, the fixed
// corner only where the area leaves four modules over. 24 x 36 and 24 x 44
// (DMRE 26 x 40, 26 x 48) need the wrap from below the last row to the top:
// codeword 23, anchored at (20, 0), ends at the top right.
TEST(Placement, EveryRectanglePlacesEveryBitOnce)
{
    for (const SymbolSize& size : SymbolSizeTable) {
        if (size.family == SizeFamily::Square)
            continue;
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
        const auto m = CreateMappingMatrix(size.mappingRows(), size.mappingCols());
        ASSERT_TRUE(m);
        std::set<int> seen;
        int fixed = 0;
        for (const int v : m->cells) {
            if (v <= 1)
                ++fixed;
            else
                EXPECT_TRUE(seen.insert(v).second) << "placed twice: " << v;
        }
        EXPECT_EQ(static_cast<int>(seen.size()), 8 * size.total());
        EXPECT_EQ(fixed, size.mappingRows() * size.mappingCols() - 8 * size.total());
    }
    const auto m = CreateMappingMatrix(24, 36);
    EXPECT_EQ(m->at(0, 34), 236);
    EXPECT_EQ(m->at(0, 35), 237);
    EXPECT_EQ(m->at(20, 0), 238);
}

TEST(Placement, RefusedAndUnsafeDimensions)
{
    EXPECT_FALSE(CreateMappingMatrix(9, 8));
    EXPECT_FALSE(CreateMappingMatrix(8, 4));
    EXPECT_FALSE(CreateMappingMatrix(8, 7));
    // Accepted, but the sweep reaches outside the cells for these: nothing
    // is written there (AddressSanitizer watches), and the matrix stays sane.
    for (auto [rows, cols] : {std::pair{6, 8}, {8, 6}, {12, 8}}) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
        const auto m = CreateMappingMatrix(rows, cols);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->cells.size(), static_cast<std::size_t>(rows * cols));
    }
}

} // namespace
} // namespace ecc200
