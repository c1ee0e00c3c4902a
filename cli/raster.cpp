#include "cli/raster.h"

#include "render/layout.h"

#include <algorithm>
#include <charconv>

namespace ecc200::cli {

float PageSize(int modules, float moduleSize, float margin)
{
    return static_cast<float>(modules * static_cast<double>(moduleSize) + static_cast<double>(margin) * 2.0);
}

std::string Shortest(float value)
{
    // Fixed notation ("100000", not "1e+05"); 64 characters hold any float.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return {buffer, result.ptr};
}

Raster::Raster(const ModuleGrid& symbol, const Layout& layout) : symbol_(symbol)
{
    const PixelSize size =
        BitmapPixelSize(layout.dpi, layout.moduleSize, layout.marginX, layout.marginY, symbol.rows, symbol.cols);
    width_ = size.width;
    height_ = size.height;
    const auto spans = [&](int count, float margin, int limit) {
        std::vector<Span> out;
        out.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            // The far edge in single precision, as GDI+ adds a rectangle's width.
            const float start = ModuleEdge(k, layout.moduleSize, margin);
            const float end = start + layout.moduleSize;
            const PixelSpan s =
                CoveredPixels(MillimetresToPixels(start, layout.dpi), MillimetresToPixels(end, layout.dpi), limit);
            out.push_back({s.begin, s.end});
        }
        return out;
    };
    columns_ = spans(symbol.cols, layout.marginX, width_);
    rows_ = spans(symbol.rows, layout.marginY, height_);
    // The spans run down the page in order (neither edge ever goes back up),
    // so the module rows over pixel row y are those past `first` (ending
    // below y) and before `last` (starting at or above y).
    rowModules_.resize(static_cast<std::size_t>(std::max(height_, 0)));
    int first = 0;
    int last = 0;
    for (int y = 0; y < height_; ++y) {
        while (first < symbol.rows && rows_[static_cast<std::size_t>(first)].end <= y)
            ++first;
        while (last < symbol.rows && rows_[static_cast<std::size_t>(last)].begin <= y)
            ++last;
        rowModules_[static_cast<std::size_t>(y)] = first < last ? Span{first, last} : Span{0, 0};
    }
}

void Raster::row(int y, std::span<std::uint8_t> out) const
{
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    // Neighbouring squares may share a pixel row where their edges round
    // apart; a pixel is dark when any dark module covers it, as fills overlay.
    for (int i = 0; i < symbol_.rows; ++i) {
        const Span& r = rows_[static_cast<std::size_t>(i)];
        if (y < r.begin || y >= r.end)
            continue;
        for (int j = 0; j < symbol_.cols; ++j) {
            if (!symbol_.dark(i, j))
                continue;
            const Span& c = columns_[static_cast<std::size_t>(j)];
            std::fill(out.begin() + c.begin, out.begin() + c.end, std::uint8_t{1});
        }
    }
}

} // namespace ecc200::cli
