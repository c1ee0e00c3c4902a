#include "symbol/assembly.h"

#include <new>

namespace ecc200 {

namespace {

struct Canvas {
    ModuleGrid& p;
    void Dark(int y, int x)
    {
        p.modules[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.cols) + static_cast<std::size_t>(x)] =
            DarkModule;
    }
};

// One solid and one alternating line on each axis at every region boundary
// f: column f solid, column f - 1 dark in odd rows; row f - 1 solid, row f
// dark in even columns. The outer frame is the same with f = 0 and f = size.
void DrawFrames(Canvas c, int regionRows, int regionCols)
{
    const int h = c.p.rows, w = c.p.cols;
    for (int f = 0; f < w; f += regionCols + 2) {
        for (int y = 0; y < h; ++y) {
            c.Dark(y, f);
            if (y % 2 == 1)
                c.Dark(y, f == 0 ? w - 1 : f - 1);
        }
    }
    for (int f = 0; f < h; f += regionRows + 2) {
        for (int x = 0; x < w; ++x) {
            c.Dark(f == 0 ? h - 1 : f - 1, x);
            if (x % 2 == 0)
                c.Dark(f, x);
        }
    }
}

} // namespace

std::optional<ModuleGrid> FixedModules(const MappingMatrix& matrix, int regionRows, int regionCols)
{
    const int nrow = matrix.rowCount, ncol = matrix.columnCount;
    if (regionRows <= 0 || regionCols <= 0 || nrow % regionRows != 0 || ncol % regionCols != 0)
        return std::nullopt;
    try {
        ModuleGrid grid;
        grid.rows = nrow + 2 * (nrow / regionRows);
        grid.cols = ncol + 2 * (ncol / regionCols);
        grid.modules.assign(static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.cols), LightModule);
        Canvas canvas{grid};
        DrawFrames(canvas, regionRows, regionCols);
        for (int i = 0; i < nrow; ++i)
            for (int j = 0; j < ncol; ++j)
                if (matrix.at(i, j) == DarkCornerModule)
                    canvas.Dark(SymbolCoordinate(i, regionRows), SymbolCoordinate(j, regionCols));
        return grid;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace ecc200
