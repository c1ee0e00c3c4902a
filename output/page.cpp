#include "output/page.h"

#include "output/vector.h"
#include "render/decimal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ecc200 {

Error Invalid(std::string message)
{
    return {ErrorCode::InvalidOption, std::move(message)};
}

std::string Number(double value)
{
    constexpr int Digits = 4;
    return General(value, Digits);
}

namespace {

std::optional<Error> CheckOptions(const OutputOptions& o)
{
    const auto finite = [](float v) { return std::isfinite(v); };
    if (o.scale < 0)
        return Invalid("scale must be 0 (millimetres) or more, not " + std::to_string(o.scale));
    if (o.scale > 0 && o.quietZone < 0)
        return Invalid("the quiet zone must be 0 modules or more, not " + std::to_string(o.quietZone));
    if (!finite(o.dpi) || o.dpi <= 0)
        return Invalid("dpi must be a finite number greater than 0");
    if (o.scale == 0 && (!finite(o.moduleSize) || o.moduleSize <= 0))
        return Invalid("the module size must be a finite number of millimetres greater than 0");
    if (o.scale == 0 && (!finite(o.marginX) || !finite(o.marginY) || o.marginX < 0 || o.marginY < 0))
        return Invalid("the margins must be finite numbers of millimetres, 0 or more");
    if (static_cast<int>(o.rotation) > static_cast<int>(Rotation::Clockwise270))
        return Invalid("the rotation must be none or a quarter, half or three-quarter turn");
    return std::nullopt;
}

} // namespace

std::optional<Error> PrepareLayout(const Symbol& symbol, const OutputOptions& o, Turned& t)
{
    if (auto bad = CheckOptions(o))
        return bad;
    const int turns = static_cast<int>(o.rotation);
    t.layout = {o.moduleSize, o.marginX, o.marginY, o.dpi, o.scale, o.quietZone};
    const ModuleView view{symbol.rows, symbol.cols, symbol.modules};
    t.view = turns == 0 ? view : Rotate(view, turns, t.storage);
    if (turns % 2 == 1)
        std::swap(t.layout.marginX, t.layout.marginY);
    const PageGeometry page = t.page();
    if (!std::isfinite(PageSide(t.view.cols, page.moduleSize, page.marginX)) ||
        !std::isfinite(PageSide(t.view.rows, page.moduleSize, page.marginY)) || !(page.moduleSize > 0))
        return Invalid("the page cannot be measured in millimetres: change the module size, margins or dpi");
    return std::nullopt;
}

std::optional<Error> CheckRaster(const Turned& t)
{
    const double module = ModulePixels(t.layout);
    if (!(module >= 1.0))
        return Invalid("a module would be " + Number(module) + " pixels at " + Number(t.layout.dpi) +
                       " dpi: raise the dpi or the module size to at least one pixel a module");
    const PixelSize size = ImageSize(t.layout, t.view.rows, t.view.cols);
    if (size.width < 1 || size.height < 1 || size.width > MaxRasterSide || size.height > MaxRasterSide)
        return Invalid("the image would be more than " + std::to_string(MaxRasterSide) +
                       " pixels a side: lower the dpi, the module size or the margins");
    return std::nullopt;
}

namespace {

std::optional<Error> CheckVector(const Turned& t)
{
    const PageGeometry page = t.page();
    if (!(page.moduleSize >= MinVectorModule))
        return Invalid("a module would be " + Number(page.moduleSize) + " mm, under the " + Number(MinVectorModule) +
                       " mm a vector page draws: raise the module size (or lower the dpi)");
    const double width = PageSide(t.view.cols, page.moduleSize, page.marginX);
    const double height = PageSide(t.view.rows, page.moduleSize, page.marginY);
    if (width > MaxVectorPage || height > MaxVectorPage)
        return Invalid("the page would be " + Number(width) + " x " + Number(height) + " mm, more than " +
                       Number(MaxVectorPage) + " mm a side: lower the module size or the margins");
    if (std::max(width, height) / page.moduleSize > MaxVectorModules)
        return Invalid("the page would be more than " + std::to_string(MaxVectorModules) +
                       " modules a side: lower the margins");
    return std::nullopt;
}

std::optional<Error> CheckColours(const FormatInfo& info, const OutputOptions& o)
{
    if (!info.colours && (o.foreground != Black || o.background != White))
        return Invalid(std::string(info.name) + " draws black on white only: leave the colours at their defaults");
    const auto opaque = [](const Colour& c) {
        return c.alpha == 0 || c.alpha == std::numeric_limits<std::uint8_t>::max();
    };
    if ((info.format == Format::Eps || info.format == Format::PostScript) &&
        !(opaque(o.foreground) && opaque(o.background)))
        return Invalid(std::string(info.format == Format::Eps ? "EPS" : "PostScript") +
                       " draws only opaque or fully transparent colours (alpha 00 or ff)");
    return std::nullopt;
}

} // namespace

std::optional<Error> Prepare(Format format, const Symbol& symbol, const OutputOptions& options, Turned& t)
{
    const FormatInfo& info = formatInfo(format);
    if (auto bad = CheckColours(info, options))
        return bad;
    if (auto bad = PrepareLayout(symbol, options, t))
        return bad;
    if (info.kind == FormatKind::Raster)
        return CheckRaster(t);
    if (info.kind == FormatKind::Vector)
        return CheckVector(t);
    return std::nullopt;
}

} // namespace ecc200
