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

// A placement value 10 n + b and its codeword number n and bit b (1..8); the
// values of codeword bits are 11 or more, above the fixed corner modules.
inline constexpr std::int32_t PlacementRadix = 10;
constexpr std::int32_t PlacementValue(int codeword, int bit)
{
    return PlacementRadix * codeword + bit;
}
constexpr int PlacedCodeword(std::int32_t value)
{
    return value / PlacementRadix;
}
constexpr int PlacedBit(std::int32_t value)
{
    return value % PlacementRadix;
}

std::optional<MappingMatrix> CreateMappingMatrix(int rows, int cols);

} // namespace ecc200
