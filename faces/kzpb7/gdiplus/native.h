// The GDI+ stand-in's native objects, shared by its flat functions
// (gdiplus.cpp) and its fills (fill.cpp). Private to the stand-in, which
// depends on nothing of the encoder's: it stands in for the operating system.
#pragma once

#include "gdiplus_flat.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace Gdiplus::Native {

inline constexpr REAL DefaultResolution = 96.0F;
// Millimetres per inch, in single precision as the page units convert.
inline constexpr REAL MillimetresPerInch = 25.4F;

// Device pixels per millimetre at dpi: dpi / MillimetresPerInch in double.
constexpr double PixelsPerMillimetre(REAL dpi)
{
    return static_cast<double>(dpi) / static_cast<double>(MillimetresPerInch);
}

// The pixels [begin, end) along one axis that a fill covers.
struct PixelSpan {
    INT begin = 0;
    INT end = 0;
};

// The coverage rule of every fill: from start to end device pixels along an
// axis, pixel p is covered exactly when its centre lies inside, start <=
// p + 0.5 < end (the left or top edge inclusive, the far edge exclusive), so
// rectangles laid edge to edge tile without gap or overlap; clipped to
// [0, limit). Empty for NaN, an empty or reversed range, or limit <= 0.
PixelSpan CoveredPixels(double start, double end, INT limit);

// GdiplusStartup more often than GdiplusShutdown.
inline std::atomic<int> startups{0};
inline bool Started()
{
    return startups.load() > 0;
}

struct FreeMemory {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

// count pixels of one colour from first on: a short span (a module's row)
// with inline stores, a long one (a background) with wide stores, or with the
// C library's fill when the colour's four bytes are one byte (white,
// transparent black): on a page larger than the cache that fill's string
// stores are faster than the loop of vector stores.
void FillSpan(ARGB* first, std::size_t count, ARGB color);

struct NativeBitmap final : GpBitmap {
    INT width = 0;
    INT height = 0;
    REAL dpiX = DefaultResolution;
    REAL dpiY = DefaultResolution;
    bool locked = false;
    // Rows settledRows.. still owe owedColour, not yet written: a new bitmap
    // owes transparent black, and an opaque fill over every pixel (the usual
    // background) changes what is owed instead of writing it. A fill settles
    // the rows down to its last one first, so a symbol drawn top down gets
    // its background one band at a time, while the band is in cache, and no
    // pixel is written twice; whatever hands out the pixels settles them all.
    //
    // A band [bandBegin, bandEnd) of rows that were all owed when an opaque
    // fill over exactly those rows came (a row of modules) is written in its
    // first row only: every later opaque fill over the same rows paints that
    // row alone, and rows bandBegin + 1.. are owed as copies of it, made
    // (bandDone) before anything else touches the bitmap. All rows of a band
    // have seen the same fills, so the copies are the pixels they would have.
    INT settledRows = 0;
    ARGB owedColour = 0;
    // Counts every change of the band, of what is owed and of the lock: a
    // context that saw a band stand (NativeGraphics::band) paints into its
    // first row directly for as long as this has not changed. Never 0.
    std::uint64_t generation = 1;
    // No band: [-1, -1), which no fill's rows (empty ones are [0, 0)) equal.
    static constexpr INT NoBand = -1;
    INT bandBegin = NoBand;
    INT bandEnd = NoBand; // bandBegin + 1 or less: no rows owed as copies
    std::unique_ptr<ARGB[], FreeMemory> pixels;

    ARGB* row(INT y) const { return pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
    bool isBand(INT rowBegin, INT rowEnd) const { return rowBegin == bandBegin && rowEnd == bandEnd; }
    void setLocked(bool on)
    {
        ++generation;
        locked = on;
    }
    // The copies double: rows made so far are the source of as many again,
    // so a band is written in a few long copies rather than one per row.
    void bandDone()
    {
        ++generation;
        if (bandEnd - bandBegin > 1) {
            const auto rowPixels = static_cast<std::size_t>(width);
            const auto rows = static_cast<std::size_t>(bandEnd - bandBegin);
            ARGB* first = row(bandBegin);
            for (std::size_t done = 1; done < rows;) {
                const std::size_t copied = std::min(done, rows - done);
                std::memcpy(first + done * rowPixels, first, copied * rowPixels * sizeof(ARGB));
                done += copied;
            }
        }
        bandBegin = bandEnd = NoBand;
    }
    // Starts a band when every one of its rows (two or more) is owed, with
    // the rows before it and its first row written; false otherwise.
    bool startBand(INT rowBegin, INT rowEnd)
    {
        bandDone(); // a new generation, whatever comes of it
        if (rowEnd - rowBegin < 2 || settledRows > rowBegin)
            return false;
        settleTo(rowBegin + 1);
        bandBegin = rowBegin;
        bandEnd = rowEnd;
        settledRows = rowEnd;
        return true;
    }
    void settleTo(INT rowEnd)
    {
        bandDone();
        if (settledRows >= rowEnd)
            return;
        const auto rowCount = static_cast<std::size_t>(rowEnd - settledRows);
        FillSpan(row(settledRows), rowCount * static_cast<std::size_t>(width), owedColour); // rows are contiguous
        settledRows = rowEnd;
    }
    void owe(ARGB colour)
    {
        ++generation;
        bandBegin = bandEnd = NoBand;
        settledRows = 0;
        owedColour = colour;
    }
    ARGB pixel(INT x, INT y) const
    {
        if (y > bandBegin && y < bandEnd)
            return row(bandBegin)[x];
        return y < settledRows ? row(y)[x] : owedColour;
    }
};

// One axis of a drawing context: the bitmap's resolution when the context
// was made, and the millimetre scale it gives, worked out once.
struct ContextAxis {
    REAL dpi = DefaultResolution;
    double pixelsPerMillimetre = PixelsPerMillimetre(DefaultResolution);

    explicit ContextAxis(REAL resolution = DefaultResolution)
        : dpi(resolution), pixelsPerMillimetre(PixelsPerMillimetre(resolution))
    {
    }
};

struct NativeGraphics final : GpGraphics {
    NativeBitmap* target = nullptr;
    ContextAxis x;
    ContextAxis y;
    Unit unit = UnitDisplay;
    // The rows of the last fill: fills along one row of modules share their
    // top and bottom, and the same edges always cover the same rows.
    struct RowMemo {
        bool valid = false;
        double top = std::numeric_limits<double>::quiet_NaN(); // equal to no top while !valid
        double bottom = 0;
        Unit unit = UnitDisplay;
        PixelSpan rows;
    } lastRows;
    // The band a millimetre fill of an opaque brush left standing on the
    // target: a later fill of the same y and height (the bits of the two
    // floats, FillKey) paints `row`, the band's first row, alone, while the
    // target's generation is the one seen here and the unit stays (setting
    // a unit clears it). Generation 0: none.
    struct BandFill {
        std::uint64_t rows = 0;
        std::uint64_t generation = 0;
        ARGB* row = nullptr;
    } band;
    // The columns of millimetre fills by their x and width (FillKey), for
    // this context's scale and target: the fills of a symbol's modules come
    // back to the same columns row after row. One entry a slot (fill.cpp's
    // ColumnSlot), kept until another key needs it; a zero entry is x =
    // width = +0, which covers nothing, as its span says.
    struct ColumnEntry {
        std::uint64_t key = 0;
        PixelSpan columns;
    };
    static constexpr std::size_t ColumnEntries = 256;
    std::array<ColumnEntry, ColumnEntries> columns{};
};

// Two floats as one key: their bits, the first in the high half.
inline std::uint64_t FillKey(REAL first, REAL second)
{
    static_assert(sizeof(REAL) == sizeof(std::uint32_t));
    std::uint32_t a;
    std::uint32_t b;
    std::memcpy(&a, &first, sizeof a);
    std::memcpy(&b, &second, sizeof b);
    return std::uint64_t{a} << 32 | b;
}

struct NativeSolidFill final : GpSolidFill {
    ARGB color = 0;
};

inline NativeBitmap* AsBitmap(GpImage* image)
{
    return static_cast<NativeBitmap*>(static_cast<GpBitmap*>(image));
}
inline NativeBitmap* AsBitmap(GpBitmap* bitmap)
{
    return static_cast<NativeBitmap*>(bitmap);
}
inline NativeGraphics* AsGraphics(GpGraphics* graphics)
{
    return static_cast<NativeGraphics*>(graphics);
}
inline NativeSolidFill* AsSolidFill(GpBrush* brush)
{
    return static_cast<NativeSolidFill*>(static_cast<GpSolidFill*>(brush));
}

} // namespace Gdiplus::Native
