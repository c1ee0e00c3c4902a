// The output functions of <ecc200/output.h>: options checked, the symbol
// turned, then drawn by render/.
#include <ecc200/output.h>

#include "output/vector.h"
#include "render/decimal.h"
#include "render/module_view.h"
#include "render/pixels.h"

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
    return std::nullopt;
}

Turned Turn(const Symbol& symbol, const OutputOptions& o)
{
    const int turns = static_cast<int>(o.rotation);
    Turned t;
    t.layout = {o.moduleSize, o.marginX, o.marginY, o.dpi, o.scale, o.quietZone};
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
    return {c.red, c.green, c.blue, c.alpha};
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
        std::string out;
        write(t.view, page, VectorStyle{ToPaint(o.foreground), ToPaint(o.background)}, out);
        return out;
    });
}

bool Opaque(std::uint8_t alpha)
{
    return alpha == 0 || alpha == std::numeric_limits<std::uint8_t>::max();
}

} // namespace

std::optional<Colour> parseColour(std::string_view text) noexcept
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < text.size() / 2; ++k) {
        const char* first = text.data() + 2 * k;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc{} || end != first + 2)
            return std::nullopt;
        channels[k] = static_cast<std::uint8_t>(value);
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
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

Result<Raster> rasterize(const Symbol& symbol, const OutputOptions& options) noexcept
{
    return OnPage(symbol, options, [&](const Turned& t, const PageGeometry&) -> Result<Raster> {
        const double module = ModulePixels(t.layout);
        if (!(module >= 1.0))
            return Invalid("a module would be " + Number(module) + " pixels at " + Number(t.layout.dpi) +
                           " dpi: raise the dpi or the module size to at least one pixel a module");
        const PixelSize size = ImageSize(t.layout, t.view.rows, t.view.cols);
        if (size.width < 1 || size.height < 1 || size.width > MaxRasterSide || size.height > MaxRasterSide)
            return Invalid("the image would be more than " + std::to_string(MaxRasterSide) +
                           " pixels a side: lower the dpi, the module size or the margins");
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

Result<std::string> svg(const Symbol& symbol, const OutputOptions& options) noexcept
{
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
