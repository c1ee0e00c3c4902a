// A grid of modules as rows of pixels: the one rasterisation that the tool's
// images, ecc200::rasterize and (through the GDI+ stand-in) KZPB7createCode
// share.
//
// The layout: render/page.h.
// PixelRows::row(y, out) writes width() bytes, 1 dark and 0 light, for
// y in [0, height()). PixelRows::draw(out, colours) writes the whole image,
// height() rows of width() pixels of colours.bytes bytes each (1: grey, 4:
// RGBA), tightly packed: the same pixels as row() in the two colours.
#pragma once

#include "render/module_view.h"
#include "render/page.h"
#include "render/shapes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ecc200 {

// The bytes of a dark and of a light pixel: the first `bytes` of each (1 or 4).
struct PixelColours {
    std::array<std::uint8_t, 4> dark{1};
    std::array<std::uint8_t, 4> light{0};
    int bytes = 1;
};

// Colours as 0xRRGGBBAA words.
inline constexpr std::uint32_t OpaqueBlackRgba = 0x000000FF;
inline constexpr std::uint32_t OpaqueWhiteRgba = 0xFFFFFFFF;

// The colours of an image for people: grey bytes, 0 dark and 255 light, or
// the RGBA bytes of `dark` and `light`.
constexpr PixelColours ImageColours(bool rgba, std::uint32_t dark, std::uint32_t light)
{
    if (!rgba)
        return {{0}, {255}, 1};
    const auto bytes = [](std::uint32_t word) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
                                           static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
    };
    return {bytes(dark), bytes(light), 4};
}

class PixelRows {
  public:
    PixelRows(const ModuleView& view, const PixelLayout& layout);
    int width() const { return width_; }
    int height() const { return height_; }
    void row(int y, std::span<std::uint8_t> out) const;
    // out.size() == width() * height() * colours.bytes.
    void draw(std::span<std::uint8_t> out, const PixelColours& colours) const;
    // Pixel row y lies in the same module rows as row y - 1, so row() gives
    // the same pixels for both; false for y = 0.
    bool sameAsRowAbove(int y) const;

  private:
    struct Span {
        int begin, end;
        bool operator==(const Span&) const = default;
    };
    enum class Mode { Squares, Shapes, Kzpb7 };
    std::vector<Span> spans(int count, float margin, int limit) const;
    // The module row of pixel row y in whole dots, or -1 in the quiet zone.
    int moduleRow(int y) const;
    // The row within its module that pixel row y is, in whole dots.
    int dotRow(int y, int i) const { return y - grid_.marginY - i * grid_.module; }
    template <int Bytes> void line(int y, std::uint8_t* out, const PixelColours& colours) const;
    template <int Bytes> void scaledLine(int i, std::uint8_t* out, const PixelColours& colours) const;
    template <int Bytes> void shapedLine(int y, std::uint8_t* out, const PixelColours& colours) const;
    template <int Bytes> void drawAll(std::uint8_t* out, const PixelColours& colours) const;
    ModuleView view_;
    PixelLayout layout_;
    Mode mode_ = Mode::Squares;
    DotGrid grid_;
    int width_ = 0;
    int height_ = 0;
    // Shapes: the spread in dots, and for discs each dot row's run.
    int spread_ = 0;
    std::vector<DotRun> discRows_;
    // In whole pixels of at most a word a module: the modules of a row, from
    // the left, drawn a word each (those whose word ends within the row).
    int wordModules_ = 0;
    // Under the KZPB7 rule only (whole dots need no tables): the pixel spans of
    // the columns and rows of modules, and per pixel row the module rows
    // [begin, end) covering it.
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    std::vector<Span> rowModules_;
};

} // namespace ecc200
