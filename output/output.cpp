// The output functions of <ecc200/output.h>: options checked, the symbol
// turned, then drawn by render/.
#include <ecc200/output.h>

#include "output/print_files.h"
#include "output/raster_page.h"
#include "output/vector.h"
#include "render/decimal.h"
#include "render/module_view.h"
#include "render/pixels.h"
#include "render/shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace ecc200 {

namespace {

constexpr int DegreesPerTurn = 90;
constexpr int Turns = 4;

Error Invalid(std::string message)
{
    return {ErrorCode::InvalidOption, std::move(message)};
}

std::string Number(double value)
{
    constexpr int Digits = 4;
    return General(value, Digits);
}

// The symbol turned as the options say, and the layout turned with it.
struct Turned {
    std::vector<std::uint8_t> storage;
    ModuleView view;
    PixelLayout layout;
};

std::optional<Error> CheckLayout(const OutputOptions& o)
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
    for (const Colour* c : {&o.foreground, &o.background}) {
        if (!c->cmyk)
            continue;
        for (const float ink : {c->cmyk->cyan, c->cmyk->magenta, c->cmyk->yellow, c->cmyk->black})
            if (!(ink >= 0 && ink <= 100))
                return Invalid("a CMYK ink must be 0 to 100 percent, not " + Number(ink));
        if (c->alpha != White.alpha)
            return Invalid("a CMYK colour is opaque: its alpha must be ff");
    }
    return std::nullopt;
}

// A module under one dot as asked: in a raster, and in whole dots on any page.
std::optional<Error> CheckModuleDots(const PixelLayout& layout)
{
    const double module = ModulePixels(layout);
    if (module >= 1.0)
        return std::nullopt;
    return Invalid("a module would be " + Number(module) + " pixels at " + Number(layout.dpi) +
                   " dpi: raise the dpi or the module size to at least one pixel a module");
}

// Shapes in a raster need whole dots.
std::optional<Error> CheckRasterShapes(const OutputOptions& o)
{
    if (o.scale == 0 && o.pixelRule == PixelRule::Kzpb7 && (o.inkSpread > 0 || o.dotDiameter > 0))
        return Invalid("ink spread and dots are drawn in whole dots, not under the KZPB7 pixel rule");
    return std::nullopt;
}

Turned Turn(const Symbol& symbol, const OutputOptions& o)
{
    const int turns = static_cast<int>(o.rotation);
    Turned t;
    t.layout = {o.moduleSize, o.marginX,    o.marginY, o.dpi, o.scale, o.quietZone, o.pixelRule == PixelRule::Kzpb7,
                o.inkSpread,  o.dotDiameter};
    const ModuleView view{symbol.rows, symbol.cols, symbol.modules};
    t.view = turns == 0 ? view : Rotate(view, turns, t.storage);
    if (turns % 2 == 1)
        std::swap(t.layout.marginX, t.layout.marginY);
    return t;
}

std::optional<Error> CheckPage(const PageGeometry& page, const ModuleView& view)
{
    if (!std::isfinite(PageSide(view.cols, page.moduleSize, page.marginX)) ||
        !std::isfinite(PageSide(view.rows, page.moduleSize, page.marginY)) || !(page.moduleSize > 0))
        return Invalid("the page cannot be measured in millimetres: change the module size, margins or dpi");
    return std::nullopt;
}

Paint ToPaint(const Colour& c)
{
    constexpr float Percent = 100;
    if (!c.cmyk)
        return {c.red, c.green, c.blue, c.alpha};
    const Cmyk& k = *c.cmyk;
    return {c.red,
            c.green,
            c.blue,
            c.alpha,
            true,
            k.cyan / Percent,
            k.magenta / Percent,
            k.yellow / Percent,
            k.black / Percent};
}

// The page of every output: options checked, the symbol turned, the page in
// millimetres checked; then draw(turned, page) gives the result.
template <class Draw>
auto OnPage(const Symbol& symbol, const OutputOptions& o, Draw&& draw) noexcept
    -> decltype(draw(Turned{}, PageGeometry{}))
{
    try {
        if (auto bad = CheckLayout(o))
            return std::move(*bad);
        const Turned t = Turn(symbol, o);
        const PageGeometry page = PageOf(t.layout);
        if (auto bad = CheckPage(page, t.view))
            return std::move(*bad);
        return draw(t, page);
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

// A vector page within MinVectorModule, MaxVectorPage and MaxVectorModules.
std::optional<Error> CheckVectorPage(const PageGeometry& page, const ModuleView& view)
{
    if (!(page.moduleSize >= MinVectorModule))
        return Invalid("a module would be " + Number(page.moduleSize) + " mm, under the " + Number(MinVectorModule) +
                       " mm a vector page draws: raise the module size (or lower the dpi)");
    const double width = PageSide(view.cols, page.moduleSize, page.marginX);
    const double height = PageSide(view.rows, page.moduleSize, page.marginY);
    if (width > MaxVectorPage || height > MaxVectorPage)
        return Invalid("the page would be " + Number(width) + " x " + Number(height) + " mm, more than " +
                       Number(MaxVectorPage) + " mm a side: lower the module size or the margins");
    if (std::max(width, height) / page.moduleSize > MaxVectorModules)
        return Invalid("the page would be more than " + std::to_string(MaxVectorModules) +
                       " modules a side: lower the margins");
    return std::nullopt;
}

// A vector page: write(view, page, style, out) into a new string.
template <class Write> Result<std::string> Vector(const Symbol& symbol, const OutputOptions& o, Write&& write) noexcept
{
    return OnPage(symbol, o, [&](const Turned& t, const PageGeometry& page) -> Result<std::string> {
        if (auto bad = CheckVectorPage(page, t.view))
            return std::move(*bad);
        if (auto bad = DotsOf(t.layout) ? CheckModuleDots(t.layout) : std::nullopt)
            return std::move(*bad);
        std::string out;
        write(t.view, page, VectorStyle{ToPaint(o.foreground), ToPaint(o.background), o.inkSpread, o.dotDiameter}, out);
        return out;
    });
}

// A raster of the symbol: options checked, the symbol turned, every module
// at least one pixel, the image within MaxRasterSide and MaxRasterPixels;
// then draw(rows) gives the result.
template <class Draw>
auto OnRaster(const Symbol& symbol, const OutputOptions& options, Draw&& draw) noexcept
    -> decltype(draw(std::declval<const PixelRows&>()))
{
    return OnPage(
        symbol, options, [&](const Turned& t, const PageGeometry&) -> decltype(draw(std::declval<const PixelRows&>())) {
            if (auto bad = CheckModuleDots(t.layout))
                return std::move(*bad);
            if (auto bad = CheckRasterShapes(options))
                return std::move(*bad);
            const PixelSize size = ImageSize(t.layout, t.view.rows, t.view.cols);
            if (size.width < 1 || size.height < 1 || size.width > MaxRasterSide || size.height > MaxRasterSide)
                return Invalid("the image would be more than " + std::to_string(MaxRasterSide) +
                               " pixels a side: lower the dpi, the module size or the margins");
            if (static_cast<long long>(size.width) * size.height > MaxRasterPixels)
                return Invalid("the image would be " + std::to_string(size.width) + " x " +
                               std::to_string(size.height) + " pixels, more than " + std::to_string(MaxRasterPixels) +
                               " in all: lower the dpi, the module size or the margins");
            const PixelRows rows(t.view, t.layout);
            return draw(rows);
        });
}

// What a face shows people about a layout that works but may read poorly.
std::vector<std::string> LayoutWarnings(const PixelLayout& layout, const PageGeometry& page, ModuleWidths widths)
{
    std::vector<std::string> warnings;
    if (widths.narrowest != widths.widest) {
        const double dots = ModulePixels(layout);
        const double whole = std::max(1.0, std::round(dots)) * 25.4 / static_cast<double>(layout.dpi);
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

bool Opaque(std::uint8_t alpha)
{
    return alpha == 0 || alpha == std::numeric_limits<std::uint8_t>::max();
}

} // namespace

// A format without CMYK (all but EPS, PostScript and PDF) refuses it.
std::optional<Error> CheckNoCmyk(const OutputOptions& o, std::string_view format)
{
    if (!o.foreground.cmyk && !o.background.cmyk)
        return std::nullopt;
    return Invalid(std::string(format) + " has no CMYK colours: give them as RRGGBB (CMYK is for EPS, PostScript and "
                                         "PDF)");
}

// Formats of one bit a pixel in black and white only.
std::optional<Error> CheckBlackOnWhite(const OutputOptions& o, std::string_view format)
{
    if (o.foreground == Black && o.background == White)
        return std::nullopt;
    return Invalid(std::string(format) + " is black on white: leave the colours at 000000 and ffffff");
}

Rgb ToRgb(const Colour& c)
{
    return {c.red, c.green, c.blue};
}

Result<std::string> RasterFile(const Symbol& symbol, const OutputOptions& options, const RasterWriter& write) noexcept
{
    return OnRaster(symbol, options, [&](const PixelRows& rows) -> Result<std::string> {
        std::string out;
        if (auto bad = write(rows, out))
            return std::move(*bad);
        return out;
    });
}

std::optional<Rotation> rotationFromDegrees(int degrees) noexcept
{
    if (degrees % DegreesPerTurn != 0)
        return std::nullopt;
    const int turns = ((degrees / DegreesPerTurn) % Turns + Turns) % Turns;
    return static_cast<Rotation>(turns);
}

Result<PageSize> pageSize(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return OnPage(symbol, options, [](const Turned& t, const PageGeometry& page) -> Result<PageSize> {
        return PageSize{PageSide(t.view.cols, page.moduleSize, page.marginX),
                        PageSide(t.view.rows, page.moduleSize, page.marginY)};
    });
}

Result<DrawnLayout> drawnLayout(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return OnPage(symbol, options, [&](const Turned& t, const PageGeometry& page) -> Result<DrawnLayout> {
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

Result<Raster> rasterize(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return OnRaster(symbol, options, [&](const PixelRows& rows) -> Result<Raster> {
        Raster raster{rows.width(), rows.height(), options.dpi, {}};
        raster.pixels.resize(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
        rows.draw(raster.pixels, PixelColours{});
        return raster;
    });
}

Result<std::string> zpl(const Symbol& symbol, const OutputOptions& options) noexcept
{
    if (auto bad = CheckBlackOnWhite(options, "ZPL"))
        return std::move(*bad);
    return RasterFile(symbol, options, [](const PixelRows& rows, std::string& out) -> std::optional<Error> {
        AppendZpl(rows, out);
        return std::nullopt;
    });
}

Result<std::string> bmp(const Symbol& symbol, const OutputOptions& options) noexcept
{
    if (auto bad = CheckNoCmyk(options, "BMP"))
        return std::move(*bad);
    if (options.foreground.alpha != White.alpha || options.background.alpha != White.alpha)
        return Invalid("BMP has no transparency: give opaque colours (alpha ff)");
    if (options.bmpDepth != 1 && options.bmpDepth != 8)
        return Invalid("a BMP is of 1 or 8 bits a pixel, not " + std::to_string(options.bmpDepth));
    return RasterFile(symbol, options, [&](const PixelRows& rows, std::string& out) -> std::optional<Error> {
        AppendBmp(rows, options.dpi, ToRgb(options.foreground), ToRgb(options.background), options.bmpDepth, out);
        return std::nullopt;
    });
}

Result<std::string> svg(const Symbol& symbol, const OutputOptions& options) noexcept
{
    if (auto bad = CheckNoCmyk(options, "SVG"))
        return std::move(*bad);
    return Vector(symbol, options, AppendSvg);
}

Result<std::string> eps(const Symbol& symbol, const OutputOptions& options) noexcept
{
    if (!Opaque(options.foreground.alpha) || !Opaque(options.background.alpha))
        return Invalid("EPS draws only opaque or fully transparent colours (alpha 00 or ff)");
    return Vector(symbol, options, AppendEps);
}

Result<std::string> pdf(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return pdf(std::span(&symbol, 1), options);
}

// A document of a page per symbol, through render's Document.
template <class Document>
Result<std::string> Pages(std::span<const Symbol> symbols, const OutputOptions& options) noexcept
{
    if (symbols.empty())
        return Invalid("a document needs at least one symbol");
    try {
        Document document;
        for (const Symbol& symbol : symbols) {
            const auto added = Vector(symbol, options,
                                      [&](const ModuleView& v, const PageGeometry& p, const VectorStyle& s,
                                          std::string&) { document.addPage(v, p, s); });
            if (!added)
                return added.error();
        }
        return document.finish();
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

Result<std::string> pdf(std::span<const Symbol> symbols, const OutputOptions& options) noexcept
{
    return Pages<PdfDocument>(symbols, options);
}

Result<std::string> postscript(std::span<const Symbol> symbols, const OutputOptions& options) noexcept
{
    if (!Opaque(options.foreground.alpha) || !Opaque(options.background.alpha))
        return Invalid("PostScript draws only opaque or fully transparent colours (alpha 00 or ff)");
    return Pages<PostScriptDocument>(symbols, options);
}

} // namespace ecc200
