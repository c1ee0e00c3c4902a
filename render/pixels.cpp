#include "render/pixels.h"

#include "render/layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ecc200 {

namespace {

// Short fills and copies stay inline: a small image is rows of tens of
// bytes, where a call into the C library costs more than the bytes do.
constexpr std::size_t ShortRun = 256;

template <std::size_t N> void Move(std::uint8_t* to, const std::uint8_t* from)
{
    std::uint8_t chunk[N];
    std::memcpy(chunk, from, N);
    std::memcpy(to, chunk, N);
}

template <class Word> void Put(std::uint8_t* out, Word word)
{
    std::memcpy(out, &word, sizeof word);
}

constexpr std::size_t WordBytes = sizeof(std::uint64_t);
constexpr std::uint64_t Bytewise = 0x0101010101010101ULL; // a byte times this: the byte in every place

// n <= WordBytes bytes of `value`, in at most two overlapping stores.
inline void FillWord(std::uint8_t* out, std::size_t n, std::uint8_t value)
{
    const std::uint64_t word = Bytewise * value;
    if (n == WordBytes) {
        Put(out, word);
    } else if (n >= 4) {
        Put(out, static_cast<std::uint32_t>(word));
        Put(out + n - 4, static_cast<std::uint32_t>(word));
    } else if (n >= 2) {
        Put(out, static_cast<std::uint16_t>(word));
        Put(out + n - 2, static_cast<std::uint16_t>(word));
    } else if (n == 1) {
        *out = value;
    }
}

// n bytes of `value`, the ends in overlapping words.
void FillBytes(std::uint8_t* out, std::size_t n, std::uint8_t value)
{
    if (n >= ShortRun) {
        std::memset(out, value, n);
        return;
    }
    if (n <= WordBytes) {
        FillWord(out, n, value);
        return;
    }
    const std::uint64_t word = Bytewise * value;
    for (std::size_t i = 0; i + WordBytes < n; i += WordBytes)
        Put(out + i, word);
    Put(out + n - WordBytes, word);
}

// n bytes from `from` to `to`, which do not overlap.
void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n)
{
    constexpr std::size_t Chunk = 16;
    if (n >= ShortRun) {
        std::memcpy(to, from, n);
    } else if (n >= Chunk) {
        for (std::size_t i = 0; i + Chunk < n; i += Chunk)
            Move<Chunk>(to + i, from + i);
        Move<Chunk>(to + n - Chunk, from + n - Chunk);
    } else if (n >= 8) {
        Move<8>(to, from);
        Move<8>(to + n - 8, from + n - 8);
    } else if (n >= 4) {
        Move<4>(to, from);
        Move<4>(to + n - 4, from + n - 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

template <int Bytes> void Fill(std::uint8_t* out, std::size_t pixels, const std::array<std::uint8_t, 4>& colour)
{
    if constexpr (Bytes == 1) {
        FillBytes(out, pixels, colour[0]);
    } else {
        for (std::size_t k = 0; k < pixels; ++k)
            std::memcpy(out + k * Bytes, colour.data(), Bytes);
    }
}

// Rows [1, count) of a band of `count` equal rows of `stride` bytes made
// copies of row 0. Each from row 0 itself: a copy of a row just written
// waits for its stores to land, once a band rather than once a row.
void CopyDown(std::uint8_t* first, std::size_t stride, std::size_t count)
{
    for (std::size_t k = 1; k < count; ++k)
        CopyBytes(first + k * stride, first, stride);
}

} // namespace

std::vector<PixelRows::Span> PixelRows::spans(int count, float margin, int limit) const
{
    std::vector<Span> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const PixelSpan s = ModuleSpan(layout_, k, margin, limit);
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
    if (const auto grid = DotsOf(layout)) { // whole dots: every span is counted as it is needed
        grid_ = *grid;
        const auto module = static_cast<std::size_t>(grid_.module);
        spread_ = SpreadDots(layout.inkSpread, grid_.module);
        if (layout.dotDiameter > 0) {
            const double diameter = static_cast<double>(layout.dotDiameter) * grid_.module - 2.0 * spread_;
            discRows_ = DiscRows(grid_.module, std::max(diameter, 1.0));
        }
        mode_ = spread_ > 0 || !discRows_.empty() ? Mode::Shapes : Mode::Squares;
        const auto zone = static_cast<std::size_t>(grid_.marginX);
        const auto width = static_cast<std::size_t>(width_);
        if (mode_ == Mode::Squares && module <= WordBytes && zone + WordBytes <= width)
            wordModules_ = static_cast<int>(
                std::min<std::size_t>((width - zone - WordBytes) / module + 1, static_cast<std::size_t>(view.cols)));
        return;
    }
    mode_ = Mode::Kzpb7;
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

int PixelRows::moduleRow(int y) const
{
    const int above = y - grid_.marginY;
    const int i = above < 0 ? -1 : above / grid_.module;
    return i < view_.rows ? i : -1;
}

bool PixelRows::sameAsRowAbove(int y) const
{
    if (y <= 0)
        return false;
    if (mode_ == Mode::Kzpb7)
        return rowModules_[static_cast<std::size_t>(y)] == rowModules_[static_cast<std::size_t>(y - 1)];
    const int i = moduleRow(y);
    if (i != moduleRow(y - 1))
        return false;
    if (mode_ == Mode::Squares || i < 0)
        return true;
    const int v = dotRow(y, i);
    if (!discRows_.empty())
        return discRows_[static_cast<std::size_t>(v)] == discRows_[static_cast<std::size_t>(v - 1)];
    return BandOf(v, grid_.module, spread_) == BandOf(v - 1, grid_.module, spread_);
}

// Pixel row y; under the KZPB7 rule, light, then every dark module over it.
template <int Bytes> void PixelRows::line(int y, std::uint8_t* out, const PixelColours& colours) const
{
    if (mode_ == Mode::Squares) {
        scaledLine<Bytes>(moduleRow(y), out, colours);
        return;
    }
    if (mode_ == Mode::Shapes) {
        shapedLine<Bytes>(y, out, colours);
        return;
    }
    Fill<Bytes>(out, static_cast<std::size_t>(width_), colours.light);
    const Span& modules = rowModules_[static_cast<std::size_t>(y)];
    for (int i = modules.begin; i < modules.end; ++i) {
        const Span& r = rows_[static_cast<std::size_t>(i)];
        if (y < r.begin || y >= r.end)
            continue;
        for (int j = 0; j < view_.cols; ++j) {
            if (!view_.dark(i, j))
                continue;
            const Span& c = columns_[static_cast<std::size_t>(j)];
            Fill<Bytes>(out + static_cast<std::size_t>(c.begin) * Bytes, static_cast<std::size_t>(c.end - c.begin),
                        colours.dark);
        }
    }
}

// A pixel row of module row i (-1: the quiet zone) in whole pixels. No
// branch depends on the modules: where runs of one colour end is as good as
// random, and a branch on it mispredicts at every other module.
template <int Bytes> void PixelRows::scaledLine(int i, std::uint8_t* out, const PixelColours& colours) const
{
    const auto width = static_cast<std::size_t>(width_);
    if (i < 0) {
        Fill<Bytes>(out, width, colours.light);
        return;
    }
    const ModuleView view = view_; // a local: the stores below cannot change it
    const auto scale = static_cast<std::size_t>(grid_.module);
    const auto zone = static_cast<std::size_t>(grid_.marginX);
    Fill<Bytes>(out, zone, colours.light);
    std::uint8_t* p = out + zone * Bytes;
    int j = 0;
    if constexpr (Bytes == 1) {
        // Narrow modules: a word of the module's colour each, overlapping
        // the next module (written after it) or the right quiet zone; the
        // last modules, whose word would pass the row's end, get the short
        // fills after.
        const std::uint64_t light = Bytewise * colours.light[0];
        const std::uint64_t flip = light ^ (Bytewise * colours.dark[0]);
        const int words = wordModules_; // a local too
        for (; j < words; ++j, p += scale) {
            const std::uint64_t word = light ^ (flip & (0 - static_cast<std::uint64_t>(view.dark(i, j))));
            std::memcpy(p, &word, WordBytes);
        }
        if (scale <= WordBytes) {
            for (; j < view.cols; ++j, p += scale)
                FillWord(p, scale,
                         static_cast<std::uint8_t>(light ^ (flip & (0 - static_cast<std::uint64_t>(view.dark(i, j))))));
        }
    }
    const std::array<std::uint8_t, 4>* const pair[2] = {&colours.light, &colours.dark};
    for (; j < view.cols; ++j, p += scale * Bytes)
        Fill<Bytes>(p, scale, *pair[view.dark(i, j) ? 1 : 0]);
    Fill<Bytes>(p, zone, colours.light);
}

// A pixel row in whole dots with shapes: light, then the part of each dark
// module that row y crosses: its disc's run, or the cells of its band that
// the spread leaves dark.
template <int Bytes> void PixelRows::shapedLine(int y, std::uint8_t* out, const PixelColours& colours) const
{
    Fill<Bytes>(out, static_cast<std::size_t>(width_), colours.light);
    const int i = moduleRow(y);
    if (i < 0)
        return;
    const int n = grid_.module;
    const int v = dotRow(y, i);
    const auto fill = [&](int j, int begin, int end) {
        if (begin < end)
            Fill<Bytes>(out + static_cast<std::size_t>(grid_.marginX + j * n + begin) * Bytes,
                        static_cast<std::size_t>(end - begin), colours.dark);
    };
    const Band band = BandOf(v, n, spread_);
    const DotRun disc = discRows_.empty() ? DotRun{} : discRows_[static_cast<std::size_t>(v)];
    for (int j = 0; j < view_.cols; ++j) {
        if (!view_.dark(i, j))
            continue;
        if (!discRows_.empty()) {
            fill(j, disc.begin, disc.end);
            continue;
        }
        const int cuts[4] = {0, spread_, n - spread_, n};
        for (int k = 0; k < 3; ++k)
            if (CellDark(view_, i, j, band, static_cast<Band>(k)))
                fill(j, cuts[k], cuts[k + 1]);
    }
}

// Each band of equal pixel rows drawn once and copied down.
template <int Bytes> void PixelRows::drawAll(std::uint8_t* out, const PixelColours& colours) const
{
    const std::size_t stride = static_cast<std::size_t>(width_) * Bytes;
    const auto band = [&](int y, int count, auto&& draw) {
        if (count <= 0)
            return;
        std::uint8_t* const first = out + static_cast<std::size_t>(y) * stride;
        draw(first);
        CopyDown(first, stride, static_cast<std::size_t>(count));
    };
    if (mode_ == Mode::Squares) {
        // The quiet zone above and below: light pixels, one fill each.
        const auto zone = static_cast<std::size_t>(grid_.marginY);
        const std::size_t symbol = static_cast<std::size_t>(view_.rows) * static_cast<std::size_t>(grid_.module);
        Fill<Bytes>(out, zone * static_cast<std::size_t>(width_), colours.light);
        for (int i = 0; i < view_.rows; ++i)
            band(grid_.marginY + i * grid_.module, grid_.module,
                 [&](std::uint8_t* first) { scaledLine<Bytes>(i, first, colours); });
        Fill<Bytes>(out + (zone + symbol) * stride, zone * static_cast<std::size_t>(width_), colours.light);
        return;
    }
    for (int y = 0; y < height_;) {
        int end = y + 1;
        while (end < height_ && sameAsRowAbove(end))
            ++end;
        band(y, end - y, [&](std::uint8_t* first) { line<Bytes>(y, first, colours); });
        y = end;
    }
}

void PixelRows::row(int y, std::span<std::uint8_t> out) const
{
    line<1>(y, out.data(), PixelColours{});
}

void PixelRows::draw(std::span<std::uint8_t> out, const PixelColours& colours) const
{
    if (width_ == 0 || height_ == 0)
        return;
    if (colours.bytes == 4)
        drawAll<4>(out.data(), colours);
    else
        drawAll<1>(out.data(), colours);
}

} // namespace ecc200
