#include "cli/raster.h"

#include "output/vector.h"
#include "render/decimal.h"

#include <utility>

namespace ecc200::cli {

Turned::Turned(const ModuleGrid& symbol, const Layout& layout)
    : pixels{layout.moduleSize,
             layout.marginX,
             layout.marginY,
             layout.dpi,
             layout.scale,
             layout.quietZone,
             layout.pixelRule == PixelRule::Kzpb7,
             layout.inkSpread,
             layout.dotDiameter}
{
    const int turns = static_cast<int>(layout.rotation);
    const ModuleView upright{symbol.rows, symbol.cols, symbol.modules};
    view = turns == 0 ? upright : Rotate(upright, turns, storage);
    if (turns % 2 == 1)
        std::swap(pixels.marginX, pixels.marginY);
}

float PageSize(int modules, float moduleSize, float margin)
{
    return PageSide(modules, moduleSize, margin);
}

std::string Shortest(float value)
{
    return FixedShortest(value);
}

Raster::Raster(const ModuleGrid& symbol, const Layout& layout)
    : turned_(symbol, layout), rows_(turned_.view, turned_.pixels)
{
}

} // namespace ecc200::cli
