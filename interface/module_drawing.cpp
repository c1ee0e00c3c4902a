#include "interface/module_drawing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace ecc200 {

namespace {

std::array<std::uint8_t, 4> Channels(std::uint32_t rgba)
{
    return {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
            static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

// One pixel row of the band of symbol row `row`, modules only (the quiet
// zones are the caller's). RGBA: the dark modules over a light row.
void DrawRgbaBandRow(const Symbol& symbol, const ModuleRaster& layout, int row, std::uint8_t* out)
{
    const std::size_t module = static_cast<std::size_t>(layout.scale) * 4;
    std::uint8_t* cell = out + static_cast<std::size_t>(layout.quietZone) * module;
    const std::uint8_t* modules = symbol.modules.data() + static_cast<std::size_t>(row) * symbol.cols;
    const auto dark = Channels(layout.dark);
    for (int col = 0; col < symbol.cols; ++col, cell += module) {
        if (modules[col] == '1') {
            for (std::size_t i = 0; i < module; i += 4)
                std::memcpy(cell + i, dark.data(), 4);
        }
    }
}

// Grey: every module written, 0 or 255. When every module can take one
// 8-byte store without passing imageEnd (up to 8 pixels a module), each does,
// branch-free, and what a store spills is rewritten after: by the next module,
// the right quiet zone, the row copies or the next band. (A call to memset per
// module costs more than all the rest of drawing a small symbol.)
void DrawGreyBandRow(const Symbol& symbol, const ModuleRaster& layout, int row, std::uint8_t* out,
                     const std::uint8_t* imageEnd)
{
    const auto scale = static_cast<std::size_t>(layout.scale);
    const auto cols = static_cast<std::size_t>(symbol.cols);
    std::uint8_t* cell = out + static_cast<std::size_t>(layout.quietZone) * scale;
    const std::uint8_t* modules = symbol.modules.data() + static_cast<std::size_t>(row) * cols;
    if (scale <= 8 && cell + cols * scale + 8 <= imageEnd) {
        for (std::size_t col = 0; col < cols; ++col, cell += scale) {
            // '1' (dark) has its low bit set: 1 - 1 = 0; '0' gives all ones.
            const std::uint64_t pattern = static_cast<std::uint64_t>(modules[col] & 1U) - 1U;
            std::memcpy(cell, &pattern, 8);
        }
        return;
    }
    for (std::size_t col = 0; col < cols; ++col, cell += scale)
        std::memset(cell, modules[col] == '1' ? 0 : 255, scale);
}

void FillLight(const ModuleRaster& layout, std::span<std::uint8_t> pixels)
{
    if (!layout.rgba) {
        std::memset(pixels.data(), 255, pixels.size());
        return;
    }
    const auto light = Channels(layout.light);
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4)
        std::memcpy(pixels.data() + i, light.data(), 4);
}

void AppendColour(std::string& svg, const char* attribute, std::uint32_t rgba)
{
    char text[64];
    const auto c = Channels(rgba);
    std::snprintf(text, sizeof text, " %s=\"#%02x%02x%02x\"", attribute, c[0], c[1], c[2]);
    svg += text;
    if (c[3] != 255) {
        std::snprintf(text, sizeof text, " %s-opacity=\"%.4g\"", attribute, c[3] / 255.0);
        svg += text;
    }
}

} // namespace

std::optional<RasterShape> RasterShapeOf(const Symbol& symbol, const ModuleRaster& layout) noexcept
{
    if (layout.scale < 1 || layout.scale > MaxScale || layout.quietZone < 0 || layout.quietZone > MaxQuietZone ||
        symbol.rows < 1 || symbol.cols < 1)
        return std::nullopt;
    RasterShape shape;
    const std::size_t width = (static_cast<std::size_t>(symbol.cols) + 2 * layout.quietZone) * layout.scale;
    const std::size_t height = (static_cast<std::size_t>(symbol.rows) + 2 * layout.quietZone) * layout.scale;
    shape.stride = width * (layout.rgba ? 4 : 1);
    shape.size = shape.stride * height;
    if (shape.size > MaxRasterBytes)
        return std::nullopt;
    shape.width = static_cast<int>(width);
    shape.height = static_cast<int>(height);
    return shape;
}

void DrawRaster(const Symbol& symbol, const ModuleRaster& layout, std::span<std::uint8_t> pixels) noexcept
{
    const auto shape = RasterShapeOf(symbol, layout);
    if (!shape || pixels.size() < shape->size)
        return;
    // Each pixel written once (but the modules of RGBA rows): the quiet zone
    // above and below filled whole, each band drawn in one row and copied.
    const std::size_t stride = shape->stride;
    const std::size_t band = stride * static_cast<std::size_t>(layout.scale);
    const std::size_t zone = band * static_cast<std::size_t>(layout.quietZone);
    const std::size_t side = static_cast<std::size_t>(layout.quietZone) * layout.scale * (layout.rgba ? 4 : 1);
    FillLight(layout, pixels.first(zone));
    std::uint8_t* row = pixels.data() + zone;
    for (int r = 0; r < symbol.rows; ++r, row += band) {
        if (layout.rgba) {
            FillLight(layout, {row, stride});
            DrawRgbaBandRow(symbol, layout, r, row);
        } else {
            FillLight(layout, {row, side});
            DrawGreyBandRow(symbol, layout, r, row, pixels.data() + shape->size);
            FillLight(layout, {row + stride - side, side});
        }
        for (int copy = 1; copy < layout.scale; ++copy)
            std::memcpy(row + copy * stride, row, stride);
    }
    FillLight(layout, pixels.subspan(shape->size - zone, zone));
}

std::string ModuleSvg(const Symbol& symbol, const ModuleRaster& layout)
{
    const int q = std::max(layout.quietZone, 0);
    const int s = std::max(layout.scale, 1);
    const int width = symbol.cols + 2 * q;
    const int height = symbol.rows + 2 * q;
    std::string svg;
    // Appended piece by piece: long operator+ chains trip GCC 12's -Wrestrict at -O3.
    auto put = [&svg](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces)
            svg.append(piece);
    };
    auto number = [](int n) { return std::to_string(n); };
    put({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
         "width=\"",
         number(width * s), "\" height=\"", number(height * s), "\" viewBox=\"0 0 ", number(width), " ", number(height),
         "\" shape-rendering=\"crispEdges\">\n"});
    if ((layout.light & 0xFF) != 0) {
        svg += "<rect width=\"100%\" height=\"100%\"";
        AppendColour(svg, "fill", layout.light);
        svg += "/>\n";
    }
    svg += "<path";
    AppendColour(svg, "fill", layout.dark);
    svg += " stroke=\"none\" d=\"";
    for (int r = 0; r < symbol.rows; ++r) {
        for (int c = 0; c < symbol.cols;) {
            if (!symbol.dark(r, c)) {
                ++c;
                continue;
            }
            const int begin = c;
            while (c < symbol.cols && symbol.dark(r, c))
                ++c;
            const std::string run = number(c - begin);
            put({"M", number(begin + q), " ", number(r + q), "h", run, "v1h-", run, "z"});
        }
    }
    svg += "\"/>\n</svg>\n";
    return svg;
}

} // namespace ecc200
