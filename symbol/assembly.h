// Symbol assembly: the mapping matrix framed into the complete symbol.
//
// FixedModules(matrix, regionRows, regionCols): splits the rows x cols data
// area into v x h data regions of regionRows x regionCols modules
// (v = rows / regionRows, h = cols / regionCols: one region, several side by
// side, or a grid), frames each with the finder pattern (solid left column and
// bottom row) and the clock track (alternating top row and right column,
// ISO/IEC 16022 5.1), and sets the matrix's fixed corner modules; every module
// that shows a codeword bit is left light. The result is a ModuleGrid of
// (rows + 2v) x (cols + 2h) modules, in which data module (i, j) sits at
// (SymbolCoordinate(i, regionRows), SymbolCoordinate(j, regionCols)). Empty
// optional when the regions do not divide the data area, or no memory can be
// had. The module maps (symbol/module_map.h) add the codeword bits.
#pragma once

#include "symbol/placement.h"
#include <ecc200/core/vocabulary.h>

#include <optional>

namespace ecc200 {

// Row (or column) of the symbol that shows data-area row (or column) d: each
// region before it adds its two frame lines, the outer frame one more.
constexpr int SymbolCoordinate(int d, int regionSize)
{
    return d + 2 * (d / regionSize) + 1;
}

std::optional<ModuleGrid> FixedModules(const MappingMatrix& matrix, int regionRows, int regionCols);

} // namespace ecc200
