#include "render/page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ecc200 {

namespace {

constexpr double ExactMillimetresPerInch = 25.4;

} // namespace

PixelSpan ModuleSpan(const PixelLayout& layout, int k, float margin, int limit)
{
    // The far edge in single precision, as GDI+ adds a rectangle's width.
    const float start = ModuleEdge(k, layout.moduleSize, margin);
    const float end = start + layout.moduleSize;
    return CoveredPixels(MillimetresToPixels(start, layout.dpi), MillimetresToPixels(end, layout.dpi), limit);
}

double ModulePixels(const PixelLayout& layout)
{
    if (layout.scale > 0)
        return layout.scale;
    return MillimetresToPixels(layout.moduleSize, layout.dpi);
}

std::optional<DotGrid> DotsOf(const PixelLayout& layout)
{
    if (layout.scale > 0) {
        const std::int64_t margin = std::int64_t{layout.quietZone} * layout.scale;
        if (layout.quietZone < 0 || margin > INT32_MAX)
            return std::nullopt;
        return DotGrid{layout.scale, static_cast<int>(margin), static_cast<int>(margin)};
    }
    if (layout.kzpb7)
        return std::nullopt;
    const double perMillimetre = static_cast<double>(layout.dpi) / ExactMillimetresPerInch;
    const auto dots = [&](float millimetres) -> std::optional<int> {
        const double exact = std::round(static_cast<double>(millimetres) * perMillimetre);
        if (!(exact >= 0 && exact <= INT32_MAX)) // also false for NaN
            return std::nullopt;
        return static_cast<int>(exact);
    };
    const auto module = dots(layout.moduleSize);
    const auto x = dots(layout.marginX);
    const auto y = dots(layout.marginY);
    if (!module || !x || !y)
        return std::nullopt;
    return DotGrid{std::max(*module, 1), *x, *y};
}

PixelSize ImageSize(const PixelLayout& layout, int rows, int cols)
{
    if (layout.scale <= 0 && layout.kzpb7)
        return BitmapPixelSize(layout.dpi, layout.moduleSize, layout.marginX, layout.marginY, rows, cols);
    const auto grid = DotsOf(layout);
    if (!grid)
        return {};
    const auto side = [&](int modules, int margin) {
        const std::int64_t pixels = std::int64_t{modules} * grid->module + 2 * std::int64_t{margin};
        return pixels > INT32_MAX ? 0 : static_cast<int>(pixels);
    };
    const int width = side(cols, grid->marginX);
    const int height = side(rows, grid->marginY);
    return width == 0 || height == 0 ? PixelSize{} : PixelSize{width, height};
}

PageGeometry PageOf(const PixelLayout& layout)
{
    const auto grid = DotsOf(layout);
    if (!grid)
        return {layout.moduleSize, layout.marginX, layout.marginY};
    // The inch exactly: nothing here need match the float of the GDI+ road.
    const auto millimetres = [&](int dots) {
        return static_cast<float>(dots * ExactMillimetresPerInch / static_cast<double>(layout.dpi));
    };
    const float module = millimetres(grid->module);
    if (layout.scale > 0) {
        const auto margin = static_cast<float>(static_cast<double>(module) * layout.quietZone);
        return {module, margin, margin};
    }
    return {module, millimetres(grid->marginX), millimetres(grid->marginY)};
}

ModuleWidths ModuleWidthRange(const PixelLayout& layout, int rows, int cols)
{
    if (const auto grid = DotsOf(layout))
        return {grid->module, grid->module};
    const PixelSize size = ImageSize(layout, rows, cols);
    ModuleWidths widths{INT32_MAX, 0};
    const auto measure = [&](int count, float margin, int limit) {
        for (int k = 0; k < count; ++k) {
            const PixelSpan s = ModuleSpan(layout, k, margin, limit);
            widths.narrowest = std::min(widths.narrowest, s.end - s.begin);
            widths.widest = std::max(widths.widest, s.end - s.begin);
        }
    };
    measure(cols, layout.marginX, size.width);
    measure(rows, layout.marginY, size.height);
    return widths.widest == 0 ? ModuleWidths{} : widths;
}

} // namespace ecc200
