// Symbol assembly: codewords + mapping matrix -> the complete symbol.
//
// AssembleSymbol(codewords, matrix, regionRows, regionCols): splits the
// rows x cols data area into v x h data regions of regionRows x regionCols
// modules (v = rows / regionRows, h = cols / regionCols: one region, several
// side by side, or a grid), frames each region with the finder pattern (solid
// left column and bottom row) and the clock track (alternating top row and
// right column, ISO/IEC 16022 5.1), and sets each data module from its
// codeword bit. The result is a BitPattern of (rows + 2v) x (cols + 2h)
// modules. Empty optional when the regions do not divide the data area, when
// no memory can be had, or when a placement value names a codeword beyond
// the sequence.
#pragma once

#include "symbol/placement.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200 {

inline constexpr std::uint8_t DarkModule = '1';
inline constexpr std::uint8_t LightModule = '0';

// The symbol as rows x cols bytes '1' (dark) / '0' (light), row-major from the
// top left: row 0 is the top clock track, the last row the solid finder line.
// No terminator, no quiet zone.
struct BitPattern {
    int rows = 0;
    int cols = 0;
    std::vector<std::uint8_t> modules;

    bool dark(int row, int column) const
    {
        return modules[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                       static_cast<std::size_t>(column)] == DarkModule;
    }
    bool operator==(const BitPattern&) const = default;
};

// Row (or column) of the symbol that shows data-area row (or column) d: each
// region before it adds its two frame lines, the outer frame one more.
constexpr int SymbolCoordinate(int d, int regionSize) { return d + 2 * (d / regionSize) + 1; }

std::optional<BitPattern> AssembleSymbol(std::span<const std::uint8_t> codewords, const MappingMatrix& matrix,
                                         int regionRows, int regionCols);

}  // namespace ecc200
