#include "symbol/placement.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

namespace ecc200 {

namespace {

constexpr int MinColumns = 6;
constexpr int StartRow = 4;

struct Offset {
    int row;
    int column;
};

// The nominal symbol character: bits 1..8 relative to its bottom right
// module, bit 8 (Annex F.3, "utah" shape).
constexpr std::array<Offset, BitsPerCodeword> CharacterShape{{
    {-2, -2},
    {-2, -1},
    {-1, -2},
    {-1, -1},
    {-1, 0},
    {0, -2},
    {0, -1},
    {0, 0},
}};

// The four corner arrangements, bits 1..8. A negative coordinate counts from
// the far edge: -1 is the last row (or column), -3 the third from last.
using CornerShape = std::array<Offset, BitsPerCodeword>;
constexpr CornerShape Corner1{{{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
constexpr CornerShape Corner2{{{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}}};
constexpr CornerShape Corner3{{{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
constexpr CornerShape Corner4{{{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}}};

bool Inside(const MappingMatrix& m, int row, int column)
{
    return row >= 0 && row < m.rowCount && column >= 0 && column < m.columnCount;
}

std::int32_t& Cell(MappingMatrix& m, int row, int column)
{
    return m.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m.columnCount) +
                   static_cast<std::size_t>(column)];
}

bool IsFree(const MappingMatrix& m, int row, int column)
{
    return Inside(m, row, column) && m.at(row, column) == 0;
}

void PlaceModule(MappingMatrix& m, int row, int column, int codeword, int bit)
{
    if (row < 0) {
        row += m.rowCount;
        column += 4 - ((m.rowCount + 4) % 8);
    }
    if (column < 0) {
        column += m.columnCount;
        row += 4 - ((m.columnCount + 4) % 8);
        // 24 rows and 36 or 44 columns (DMRE 26 x 40, 26 x 48): a module
        // wrapped off the left edge below the last row continues at the top.
        if (row >= m.rowCount)
            row -= m.rowCount;
    }
    // The sizes of the table never leave the matrix; other dimensions may,
    // and such a module is dropped rather than written outside the cells.
    if (Inside(m, row, column))
        Cell(m, row, column) = PlacementValue(codeword, bit);
}

void PlaceCharacter(MappingMatrix& m, int row, int column, int codeword)
{
    for (int bit = 1; bit <= BitsPerCodeword; ++bit) {
        const Offset& o = CharacterShape[static_cast<std::size_t>(bit - 1)];
        PlaceModule(m, row + o.row, column + o.column, codeword, bit);
    }
}

void PlaceCorner(MappingMatrix& m, const CornerShape& shape, int codeword)
{
    for (int bit = 1; bit <= BitsPerCodeword; ++bit) {
        const Offset& o = shape[static_cast<std::size_t>(bit - 1)];
        PlaceModule(m, o.row < 0 ? m.rowCount + o.row : o.row, o.column < 0 ? m.columnCount + o.column : o.column,
                    codeword, bit);
    }
}

void FillMappingMatrix(MappingMatrix& m)
{
    const int nrow = m.rowCount, ncol = m.columnCount;
    std::fill(m.cells.begin(), m.cells.end(), 0);
    int n = 1, row = StartRow, column = 0;
    do {
        if (row == nrow && column == 0)
            PlaceCorner(m, Corner1, n++);
        if (row == nrow - 2 && column == 0 && ncol % 4 != 0)
            PlaceCorner(m, Corner2, n++);
        if (row == nrow - 2 && column == 0 && ncol % 8 == 4)
            PlaceCorner(m, Corner3, n++);
        if (row == nrow + 4 && column == 2 && ncol % 8 == 0)
            PlaceCorner(m, Corner4, n++);
        do { // upward and to the right
            if (row < nrow && column >= 0 && IsFree(m, row, column))
                PlaceCharacter(m, row, column, n++);
            row -= 2;
            column += 2;
        } while (row >= 0 && column < ncol);
        row += 1;
        column += 3;
        do { // downward and to the left
            if (row >= 0 && column < ncol && IsFree(m, row, column))
                PlaceCharacter(m, row, column, n++);
            row += 2;
            column -= 2;
        } while (row < nrow && column >= 0);
        row += 3;
        column += 1;
    } while (row < nrow || column < ncol);
    if (IsFree(m, nrow - 1, ncol - 1) && Inside(m, nrow - 2, ncol - 2)) {
        Cell(m, nrow - 1, ncol - 1) = DarkCornerModule;
        Cell(m, nrow - 2, ncol - 2) = DarkCornerModule;
    }
}

} // namespace

std::optional<MappingMatrix> CreateMappingMatrix(int rows, int cols)
{
    if (rows % 2 != 0 || cols < MinColumns || cols % 2 != 0 || rows <= 0)
        return std::nullopt;
    try {
        MappingMatrix m;
        m.rowCount = rows;
        m.columnCount = cols;
        m.cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        FillMappingMatrix(m);
        return m;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

} // namespace ecc200
