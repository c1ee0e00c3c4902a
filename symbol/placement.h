// Module placement (ISO/IEC 16022 Annex F): which bit of which codeword each
// module of the data area shows.
//
// CreateMappingMatrix(rows, cols): the filled mapping matrix for a data area of
//   rows x cols modules (all data regions joined; 8..132 for the square sizes).
//   Cell (i, j) is cells[i * cols + j] and holds 10 n + b for bit b (1 = most
//   significant) of codeword n (1-based over data then check words), 1 for a
//   fixed dark corner module, or 0 for a fixed light one. Refused (empty
//   optional, nothing allocated) when rows is odd, cols < 6 or cols is odd,
//   in that order of testing; also empty when no memory can be had. Other odd
//   dimensions (such as 6 x 8) never write outside the cells: placements that
//   would fall outside are dropped.
// The matrix depends only on the dimensions, never on the data.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ecc200 {

struct MappingMatrix {
    std::vector<std::int32_t> cells;
    int rowCount = 0;
    int columnCount = 0;

    std::int32_t at(int row, int column) const
    {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount) +
                     static_cast<std::size_t>(column)];
    }
};

inline constexpr std::int32_t LightCornerModule = 0;
inline constexpr std::int32_t DarkCornerModule = 1;
inline constexpr int BitsPerCodeword = 8;

// The codeword number and bit (1..8) of a placement value of 11 or more.
constexpr int PlacedCodeword(std::int32_t value) { return value / 10; }
constexpr int PlacedBit(std::int32_t value) { return value % 10; }

std::optional<MappingMatrix> CreateMappingMatrix(int rows, int cols);

// The fill itself, for a matrix whose cells are already sized.
void FillMappingMatrix(MappingMatrix& matrix);

// The building blocks of the fill, exposed for tests of the corner cases.
void PlaceModule(MappingMatrix& matrix, int row, int column, int codeword, int bit);
void PlaceCharacter(MappingMatrix& matrix, int row, int column, int codeword);
void PlaceCorner1(MappingMatrix& matrix, int codeword);
void PlaceCorner2(MappingMatrix& matrix, int codeword);
void PlaceCorner3(MappingMatrix& matrix, int codeword);
void PlaceCorner4(MappingMatrix& matrix, int codeword);

}  // namespace ecc200
