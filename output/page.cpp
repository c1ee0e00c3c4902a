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

std::optional<Error> CheckCmyk(const Colour& c)
{
    if (!c.cmyk)
        return std::nullopt;
    for (const float ink : {c.cmyk->cyan, c.cmyk->magenta, c.cmyk->yellow, c.cmyk->black})
        if (!(ink >= 0 && ink <= 100))
            return Invalid("a CMYK ink must be 0 to 100 percent, not " + Number(ink));
    if (c.alpha != White.alpha)
        return Invalid("a CMYK colour is opaque: its alpha must be ff");
    return std::nullopt;
}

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
    if (o.pixelRule != PixelRule::WholeDots && o.pixelRule != PixelRule::Kzpb7)
        return Invalid("the pixel rule is neither whole dots nor KZPB7");
    if (!(o.inkSpread >= 0 && o.inkSpread < MaxInkSpread))
        return Invalid("the ink spread must be a fraction of a module from 0 to under 0.5, not " + Number(o.inkSpread));
    if (!(o.dotDiameter >= 0 && o.dotDiameter <= 1))
        return Invalid("the dot diameter must be a fraction of a module over 0 and at most 1, not " +
                       Number(o.dotDiameter));
    if (o.dotDiameter > 0 && !(o.dotDiameter > 2 * o.inkSpread))
        return Invalid("an ink spread of " + Number(o.inkSpread) + " leaves nothing of a dot of " +
                       Number(o.dotDiameter) + ": the dot must be wider than twice the spread");
    for (const Colour* c : {&o.foreground, &o.background})
        if (auto bad = CheckCmyk(*c))
            return bad;
    return std::nullopt;
}

} // namespace

std::optional<Error> PrepareLayout(const Symbol& symbol, const OutputOptions& o, Turned& t)
{
    if (auto bad = CheckOptions(o))
        return bad;
    const int turns = static_cast<int>(o.rotation);
    t.layout = {o.moduleSize, o.marginX,    o.marginY, o.dpi, o.scale, o.quietZone, o.pixelRule == PixelRule::Kzpb7,
                o.inkSpread,  o.dotDiameter};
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

namespace {

// A module under one dot as asked: in a raster, and in whole dots on any page.
std::optional<Error> CheckModuleDots(const PixelLayout& layout)
{
    const double module = ModulePixels(layout);
    if (module >= 1.0)
        return std::nullopt;
    return Invalid("a module would be " + Number(module) + " pixels at " + Number(layout.dpi) +
                   " dpi: raise the dpi or the module size to at least one pixel a module");
}

} // namespace

std::optional<Error> CheckRaster(const Turned& t)
{
    if (auto bad = CheckModuleDots(t.layout))
        return bad;
    if (t.layout.scale == 0 && t.layout.kzpb7 && (t.layout.inkSpread > 0 || t.layout.dotDiameter > 0))
        return Invalid("ink spread and dots are drawn in whole dots, not under the KZPB7 pixel rule");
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
    return DotsOf(t.layout) ? CheckModuleDots(t.layout) : std::nullopt;
}

bool Opaque(const Colour& c)
{
    return c.alpha == std::numeric_limits<std::uint8_t>::max();
}

bool Clear(const Colour& c)
{
    return c.alpha == 0;
}

std::optional<Error> CheckColours(const FormatInfo& info, const OutputOptions& o)
{
    const Colour& f = o.foreground;
    const Colour& b = o.background;
    const Format format = info.format;
    const bool inks = format == Format::Eps || format == Format::PostScript || format == Format::Pdf;
    if (!inks && (f.cmyk || b.cmyk))
        return Invalid(std::string(info.name) +
                       " has no CMYK colours: give them as RRGGBB (CMYK is for eps, ps and pdf)");
    if (!info.colours && (f != Black || b != White))
        return Invalid(std::string(info.name) + " draws black on white only: leave the colours at their defaults");
    if ((format == Format::Eps || format == Format::PostScript) &&
        !((Opaque(f) || Clear(f)) && (Opaque(b) || Clear(b))))
        return Invalid(std::string(format == Format::Eps ? "EPS" : "PostScript") +
                       " draws only opaque or fully transparent colours (alpha 00 or ff)");
    if (format == Format::Bmp && !(Opaque(f) && Opaque(b)))
        return Invalid("BMP has no transparency: give opaque colours (alpha ff)");
    if (format == Format::Gif && (!(Opaque(f) || Clear(f)) || !(Opaque(b) || Clear(b)) || (Clear(f) && Clear(b))))
        return Invalid("GIF draws opaque colours, one of them may be fully transparent (alpha 00 or ff)");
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

namespace {
constexpr int Bits = 8; // a byte
} // namespace

void PackRow(const std::uint8_t* pixels, int width, std::uint8_t* packed, bool lightSet)
{
    // Eight pixel bytes (0 or 1, the first at the lowest address) as one
    // byte, the first in the top bit: the multiply moves the bit of byte i
    // to bit 63 - i without carries, so the top byte holds the eight in order.
    constexpr std::uint64_t LowBits = 0x0101010101010101U;
    constexpr std::uint64_t Gather = 0x8040201008040201U;
    const std::uint8_t flip = lightSet ? 0xFF : 0;
    const int whole = width / Bits;
    for (int k = 0; k < whole; ++k) {
        std::uint64_t eight = 0;
        for (int i = 0; i < Bits; ++i)
            eight |= static_cast<std::uint64_t>(pixels[k * Bits + i]) << (Bits * i);
        packed[k] = static_cast<std::uint8_t>((((eight & LowBits) * Gather) >> (64 - Bits)) ^ flip);
    }
    if (whole * Bits == width)
        return;
    unsigned last = 0;
    for (int x = whole * Bits; x < width; ++x)
        last |= ((pixels[x] != 0) != lightSet ? 1U : 0U) << (Bits - 1 - x % Bits);
    packed[whole] = static_cast<std::uint8_t>(last);
}

std::uint32_t PixelsPerMetre(float dpi, std::uint32_t limit)
{
    constexpr double MillimetresPerMetre = 1000.0;
    constexpr double MillimetresPerInch = 25.4;
    const double ppm = std::round(static_cast<double>(dpi) * MillimetresPerMetre / MillimetresPerInch);
    return ppm > limit ? limit : static_cast<std::uint32_t>(ppm);
}

} // namespace ecc200
