// Colours, rotation, the page size and the raster of <ecc200/output.h>.
#include <ecc200/output.h>

#include "output/page.h"
#include "output/vector.h"

#include <charconv>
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

} // namespace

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
