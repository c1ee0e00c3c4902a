// The page size, the layout as drawn and the raster of <ecc200/output.h>.
#include <ecc200/output.h>

#include "output/page.h"
#include "output/vector.h"
#include "render/decimal.h"
#include "render/shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <utility>

namespace ecc200 {

namespace {

// The page of every function here: options checked, the symbol turned, the
// page in millimetres checked; then draw(turned) gives the result.
template <class Draw> auto OnPage(const Symbol& symbol, const OutputOptions& o, Draw&& draw) noexcept
{
    using Out = decltype(draw(std::declval<const Turned&>()));
    try {
        Turned t;
        if (auto bad = PrepareLayout(symbol, o, t))
            return Out(std::move(*bad));
        return draw(t);
    } catch (const std::bad_alloc&) {
        return Out(Error{ErrorCode::OutOfMemory, "out of memory"});
    }
}

// What a face shows people about a layout that works but may read poorly.
std::vector<std::string> LayoutWarnings(const PixelLayout& layout, const PageGeometry& page, ModuleWidths widths)
{
    constexpr double MillimetresPerInch = 25.4;
    std::vector<std::string> warnings;
    if (widths.narrowest != widths.widest) {
        const double dots = ModulePixels(layout);
        const double whole = std::max(1.0, std::round(dots)) * MillimetresPerInch / static_cast<double>(layout.dpi);
        warnings.push_back("under the KZPB7 pixel rule the modules are " + std::to_string(widths.narrowest) + " and " +
                           std::to_string(widths.widest) + " dots (" + Number(layout.moduleSize) + " mm at " +
                           Number(layout.dpi) + " dpi is " + Number(dots) +
                           " dots): unequal modules read poorly; draw in whole dots, or give a module of whole dots (" +
                           Number(whole) + " mm)");
    }
    const double quiet = std::min(page.marginX, page.marginY) / static_cast<double>(page.moduleSize);
    if (quiet < 1.0)
        warnings.push_back("the quiet zone is " + FixedShortest(static_cast<float>(quiet)) +
                           " modules; readers need at least one module of light space around the symbol: raise the "
                           "margins (or the quiet zone), unless the label leaves that space");
    return warnings;
}

} // namespace

Result<DrawnLayout> drawnLayout(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return OnPage(symbol, options, [&](const Turned& t) -> Result<DrawnLayout> {
        const PageGeometry page = t.page();
        DrawnLayout d;
        const ModuleWidths widths = ModuleWidthRange(t.layout, t.view.rows, t.view.cols);
        d.narrowestModule = widths.narrowest;
        d.widestModule = widths.widest;
        if (const auto grid = DotsOf(t.layout)) {
            d.marginXDots = grid->marginX;
            d.marginYDots = grid->marginY;
            d.inkSpreadDots = SpreadDots(options.inkSpread, grid->module);
        }
        d.moduleSize = page.moduleSize;
        d.marginX = page.marginX;
        d.marginY = page.marginY;
        d.page = {PageSide(t.view.cols, page.moduleSize, page.marginX),
                  PageSide(t.view.rows, page.moduleSize, page.marginY)};
        const PixelSize size = ImageSize(t.layout, t.view.rows, t.view.cols);
        d.width = size.width;
        d.height = size.height;
        d.warnings = LayoutWarnings(t.layout, page, widths);
        return d;
    });
}

Result<PageSize> pageSize(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return OnPage(symbol, options, [](const Turned& t) -> Result<PageSize> {
        const PageGeometry page = t.page();
        return PageSize{PageSide(t.view.cols, page.moduleSize, page.marginX),
                        PageSide(t.view.rows, page.moduleSize, page.marginY)};
    });
}

Result<Raster> rasterize(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return OnPage(symbol, options, [&](const Turned& t) -> Result<Raster> {
        if (auto bad = CheckRaster(t))
            return std::move(*bad);
        const PixelSize size = ImageSize(t.layout, t.view.rows, t.view.cols);
        if (static_cast<long long>(size.width) * size.height > MaxRasterPixels)
            return Invalid("the image would be " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                           " pixels, more than " + std::to_string(MaxRasterPixels) +
                           " in all: lower the dpi, the module size or the margins");
        const PixelRows rows(t.view, t.layout);
        Raster raster{rows.width(), rows.height(), options.dpi, {}};
        raster.pixels.resize(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
        rows.draw(raster.pixels, PixelColours{});
        return raster;
    });
}

} // namespace ecc200
