#include "render/pixels.h"

#include "render/layout.h"

#include <algorithm>
#include <cstdint>

namespace ecc200 {

namespace {
constexpr double ExactMillimetresPerInch = 25.4;
} // namespace

double ModulePixels(const PixelLayout& layout)
{
    if (layout.scale > 0)
        return layout.scale;
    return MillimetresToPixels(layout.moduleSize, layout.dpi);
}

PixelSize ImageSize(const PixelLayout& layout, int rows, int cols)
{
    if (layout.scale <= 0)
        return BitmapPixelSize(layout.dpi, layout.moduleSize, layout.marginX, layout.marginY, rows, cols);
    const auto side = [&](int modules) {
        const std::int64_t pixels = (std::int64_t{modules} + 2 * std::int64_t{layout.quietZone}) * layout.scale;
        return pixels > INT32_MAX ? 0 : static_cast<int>(pixels);
    };
    const int width = side(cols);
    const int height = side(rows);
    return width == 0 || height == 0 ? PixelSize{} : PixelSize{width, height};
}

PageGeometry PageOf(const PixelLayout& layout)
{
    if (layout.scale <= 0)
        return {layout.moduleSize, layout.marginX, layout.marginY};
    // The inch exactly: nothing here need match the float of the GDI+ road.
    const auto module = static_cast<float>(layout.scale * ExactMillimetresPerInch / static_cast<double>(layout.dpi));
    const auto margin = static_cast<float>(static_cast<double>(module) * layout.quietZone);
    return {module, margin, margin};
}

std::vector<PixelRows::Span> PixelRows::spans(int count, float margin, int limit) const
{
    std::vector<Span> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        if (layout_.scale > 0) {
            const int begin = (layout_.quietZone + k) * layout_.scale;
            out.push_back({begin, begin + layout_.scale});
            continue;
        }
        // The far edge in single precision, as GDI+ adds a rectangle's width.
        const float start = ModuleEdge(k, layout_.moduleSize, margin);
        const float end = start + layout_.moduleSize;
        const PixelSpan s =
            CoveredPixels(MillimetresToPixels(start, layout_.dpi), MillimetresToPixels(end, layout_.dpi), limit);
        out.push_back({s.begin, s.end});
    }
    return out;
}

PixelRows::PixelRows(const ModuleView& view, const PixelLayout& layout) : view_(view), layout_(layout)
{
    const PixelSize size = ImageSize(layout, view.rows, view.cols);
    width_ = size.width;
    height_ = size.height;
    if (width_ == 0 || height_ == 0) {
        width_ = height_ = 0;
        return;
    }
    columns_ = spans(view.cols, layout.marginX, width_);
    rows_ = spans(view.rows, layout.marginY, height_);
    // The spans run down the page in order (neither edge ever goes back up),
    // so the module rows over pixel row y are those past `first` (ending
    // below y) and before `last` (starting at or above y).
    rowModules_.resize(static_cast<std::size_t>(height_));
    int first = 0;
    int last = 0;
    for (int y = 0; y < height_; ++y) {
        while (first < view.rows && rows_[static_cast<std::size_t>(first)].end <= y)
            ++first;
        while (last < view.rows && rows_[static_cast<std::size_t>(last)].begin <= y)
            ++last;
        rowModules_[static_cast<std::size_t>(y)] = first < last ? Span{first, last} : Span{0, 0};
    }
}

void PixelRows::row(int y, std::span<std::uint8_t> out) const
{
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    const Span& modules = rowModules_[static_cast<std::size_t>(y)];
    for (int i = modules.begin; i < modules.end; ++i) {
        const Span& r = rows_[static_cast<std::size_t>(i)];
        if (y < r.begin || y >= r.end)
            continue;
        for (int j = 0; j < view_.cols; ++j) {
            if (!view_.dark(i, j))
                continue;
            const Span& c = columns_[static_cast<std::size_t>(j)];
            std::fill(out.begin() + c.begin, out.begin() + c.end, std::uint8_t{1});
        }
    }
}

} // namespace ecc200
