// The stand-in's rectangle fills: source over for a translucent colour, plain
// stores for an opaque one, covering the pixels of CoveredPixels (native.h).
#include "native.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Gdiplus::Native {

namespace {

// Below 2^52 a double may have a fraction, which a conversion to a 64-bit
// integer drops toward zero; from there on (and for infinities and NaN) the
// value is its own ceiling.
constexpr double Integral = 4503599627370496.0; // 2^52

// std::ceil, inline: without SSE4.1 std::ceil is a call, which a fill per
// module cannot afford.
double Ceiling(double value)
{
    if (!(value > -Integral && value < Integral))
        return value;
    const auto truncated = static_cast<double>(static_cast<long long>(value));
    return truncated < value ? truncated + 1 : truncated;
}

// The rule in doubles, for every input.
PixelSpan CoveredAnywhere(double start, double end, INT limit)
{
    const double first = Ceiling(start - 0.5);
    const double last = Ceiling(end - 0.5);
    if (!(first < last) || limit <= 0) // also false for NaN
        return {};
    const double lo = first < 0 ? 0 : first;
    const double hi = last > limit ? limit : last;
    if (!(lo < hi))
        return {};
    return {static_cast<INT>(lo), static_cast<INT>(hi)};
}

// The ceiling of a finite value below 2^52 in magnitude, in integers and
// without a branch: where a module's edge falls within its pixel is as good
// as random, and a branch on it mispredicts every other fill.
[[gnu::always_inline]] inline long long IntegerCeiling(double value)
{
    const auto truncated = static_cast<long long>(value);
    return truncated + static_cast<long long>(static_cast<double>(truncated) < value);
}

// CoveredPixels, inline in the fills.
[[gnu::always_inline]] inline PixelSpan Coverage(double start, double end, INT limit)
{
    const double from = start - 0.5;
    const double to = end - 0.5;
    // Both magnitudes below 2^52 when their sum is (the one test false for
    // NaN and the infinities too); a pair that only fails the sum is left to
    // the general rule, which gives every input its answer.
    if (!(std::fabs(from) + std::fabs(to) < Integral))
        return CoveredAnywhere(start, end, limit);
    const long long first = IntegerCeiling(from);
    const long long last = IntegerCeiling(to);
    const long long lo = std::max(first, 0LL);
    const long long hi = std::min(last, static_cast<long long>(limit));
    if (!(first < last && lo < hi)) // lo < hi also holds limit > 0
        return {};
    return {static_cast<INT>(lo), static_cast<INT>(hi)};
}

} // namespace

PixelSpan CoveredPixels(double start, double end, INT limit)
{
    return Coverage(start, end, limit);
}

namespace {

// Source over destination, both non-premultiplied ARGB.
ARGB SourceOver(ARGB source, ARGB destination)
{
    const std::uint32_t sa = source >> 24;
    if (sa == 255)
        return source;
    const std::uint32_t da = destination >> 24;
    const std::uint32_t outA255 = sa * 255 + da * (255 - sa); // alpha x 255
    if (outA255 == 0)
        return 0;
    ARGB result = (outA255 + 127) / 255 << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = source >> shift & 0xFF;
        const std::uint32_t dc = destination >> shift & 0xFF;
        const std::uint32_t channel = (sc * sa * 255 + dc * da * (255 - sa) + outA255 / 2) / outA255;
        result |= channel << shift;
    }
    return result;
}

// Page units to device pixels along one axis; a page scale of 1.
[[gnu::always_inline]] inline double ToPixels(double value, Unit unit, const ContextAxis& axis)
{
    switch (unit) {
    case UnitMillimeter:
        return value * axis.pixelsPerMillimetre;
    case UnitInch:
        return value * axis.dpi;
    case UnitPoint:
        return value * axis.dpi / 72.0;
    case UnitDocument:
        return value * axis.dpi / 300.0;
    default: // UnitDisplay and UnitPixel: pixels on a bitmap
        return value;
    }
}

// The pixels of [start, end) page units along one axis of a context.
[[gnu::always_inline]] inline PixelSpan Covered(double start, double end, Unit unit, const ContextAxis& axis, int limit)
{
    return Coverage(ToPixels(start, unit, axis), ToPixels(end, unit, axis), limit);
}

using FourPixels = ARGB __attribute__((vector_size(16)));

// From this many pixels a span is long (a background): FillSpan hands it to
// memset or FillLongSpan; shorter ones (a module's row) are FillShortSpan's.
constexpr std::size_t LongSpan = 64;

// Fewer than LongSpan pixels (a module's row), inline: four at a time, the last
// four overlapping the ones before if need be; up to twelve without a loop.
[[gnu::always_inline]] inline void FillShortSpan(ARGB* first, std::size_t count, ARGB color)
{
    if (count < 4) {
        for (std::size_t i = 0; i < count; ++i)
            first[i] = color;
        return;
    }
    const FourPixels four = FourPixels{} + color; // a broadcast, not four stores and a load
    constexpr std::size_t n = sizeof four / sizeof(ARGB);
    std::memcpy(first, &four, sizeof four);
    if (count > 2 * n) {
        std::memcpy(first + n, &four, sizeof four);
        for (std::size_t i = 2 * n; i + n < count; i += n)
            std::memcpy(first + i, &four, sizeof four);
    }
    std::memcpy(first + count - n, &four, sizeof four);
}

void Blend(NativeBitmap& bitmap, PixelSpan columns, PixelSpan rows, ARGB color)
{
    bitmap.settleTo(rows.end);
    for (INT y = rows.begin; y < rows.end; ++y) {
        ARGB* row = bitmap.row(y);
        for (INT x = columns.begin; x < columns.end; ++x)
            row[x] = SourceOver(color, row[x]);
    }
}

// Source over with an opaque source gives the source itself.
void Paint(NativeBitmap& bitmap, PixelSpan columns, PixelSpan rows, ARGB color)
{
    if (rows.begin == 0 && rows.end == bitmap.height && columns.begin == 0 && columns.end == bitmap.width) {
        bitmap.owe(color);
        return;
    }
    if (rows.begin >= rows.end)
        return;
    const auto count = static_cast<std::size_t>(columns.end - columns.begin);
    if (bitmap.isBand(rows.begin, rows.end) || bitmap.startBand(rows.begin, rows.end)) {
        FillSpan(bitmap.row(rows.begin) + columns.begin, count, color); // the other rows copy it
        return;
    }
    bitmap.settleTo(rows.end);
    const auto stride = static_cast<std::size_t>(bitmap.width);
    ARGB* row = bitmap.row(rows.begin) + columns.begin;
    for (INT y = rows.begin; y < rows.end; ++y, row += stride)
        FillSpan(row, count, color);
}

} // namespace

namespace {

// Every pixel whose centre lies in [left, right) x [top, bottom) page units:
// the status of GdipFillRectangle and GdipFillRectangleI. `rows`: the
// FillKey of a float fill's y and height, null for an integer fill; an
// opaque millimetre fill over the rows of a band standing after it leaves
// the band to the context's later fills of the same rows (PaintBandRow).
[[gnu::noinline]] Status Fill(GpGraphics* graphics, GpBrush* brush, double left, double top, double right,
                              double bottom, const std::uint64_t* rows)
{
    if (!Started())
        return GdiplusNotInitialized;
    NativeGraphics* context = AsGraphics(graphics);
    if (context == nullptr || brush == nullptr)
        return InvalidParameter;
    NativeBitmap& bitmap = *context->target;
    if (bitmap.locked)
        return ObjectBusy;
    const PixelSpan columns = Covered(left, right, context->unit, context->x, bitmap.width);
    NativeGraphics::RowMemo& memo = context->lastRows;
    if (!(memo.valid && memo.top == top && memo.bottom == bottom && memo.unit == context->unit))
        memo = {true, top, bottom, context->unit, Covered(top, bottom, context->unit, context->y, bitmap.height)};
    const ARGB color = AsSolidFill(brush)->color;
    if (color >> 24 != 0xFF) {
        Blend(bitmap, columns, memo.rows, color);
        return Ok;
    }
    Paint(bitmap, columns, memo.rows, color);
    if (rows != nullptr && context->unit == UnitMillimeter && bitmap.isBand(memo.rows.begin, memo.rows.end))
        context->band = {*rows, bitmap.generation, bitmap.row(memo.rows.begin)};
    return Ok;
}

// The entry of the column cache for a fill at x of this width: the nearest
// whole number to x / width, which for modules side by side (x = margin +
// column x width) counts up by one a column, so a symbol's columns take
// entries of their own; its low bits are those of the float sum below
// (exact for magnitudes under 2^22, any bits beyond, NaN included, still an
// entry: the key decides).
[[gnu::always_inline]] inline std::size_t ColumnSlot(REAL x, REAL width)
{
    constexpr REAL RoundingBias = 12582912.0F;        // 1.5 x 2^23: the sum's last bits are the rounded quotient
    const REAL quotient = width != 0 ? x / width : x; // a fill of no width still has an entry
    const REAL sum = quotient + RoundingBias;
    std::uint32_t bits;
    std::memcpy(&bits, &sum, sizeof bits);
    static_assert((NativeGraphics::ColumnEntries & (NativeGraphics::ColumnEntries - 1)) == 0);
    return bits & (NativeGraphics::ColumnEntries - 1);
}

// Fill's commonest case, a module after the first in its row: the y and
// height of the fill that left the context's band, an opaque brush and the
// target unchanged since, so the band's first row alone is painted, in the
// columns that this x and width were found to cover before (or now, once).
// Inline in GdipFillRectangle and with none of Fill's other cases, it costs
// a few dozen instructions where Fill costs a hundred and more. False, with
// nothing done, for every other fill.
[[gnu::always_inline]] inline bool PaintBandRow(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                                                REAL height)
{
    NativeGraphics* context = AsGraphics(graphics);
    if (context == nullptr || brush == nullptr)
        return false;
    const NativeGraphics::BandFill& band = context->band;
    const ARGB color = AsSolidFill(brush)->color;
    if (!(band.rows == FillKey(y, height) && band.generation == context->target->generation && color >> 24 == 0xFF &&
          Started()))
        return false;
    const std::uint64_t key = FillKey(x, width);
    NativeGraphics::ColumnEntry& entry = context->columns[ColumnSlot(x, width)];
    if (entry.key != key) {
        // The far edge in single precision, as GDI+ computes its rectangles.
        const REAL right = x + width;
        const double scale = context->x.pixelsPerMillimetre;
        entry = {key,
                 Coverage(static_cast<double>(x) * scale, static_cast<double>(right) * scale, context->target->width)};
    }
    const auto count = static_cast<std::size_t>(entry.columns.end - entry.columns.begin);
    ARGB* first = band.row + entry.columns.begin;
    if (count < LongSpan)
        FillShortSpan(first, count, color);
    else
        FillSpan(first, count, color);
    return true;
}

} // namespace

namespace {

// Eight pixels of one colour as one 32-byte value: stored through memcpy (no
// ARGB word is written through another type's pointer), which the compiler
// makes one vector store with AVX2 and two without.
using EightPixels = ARGB __attribute__((vector_size(32)));

// A long span (a background; count >= 8): a clone for CPUs with AVX2 and a
// plain one, chosen once when the library is loaded. Not under
// ThreadSanitizer: the clone's resolver runs during relocation, before the
// sanitizer's runtime is ready, and crashes the process.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void FillLongSpan(ARGB* first, std::size_t count, ARGB color)
{
    const EightPixels eight = {color, color, color, color, color, color, color, color};
    constexpr std::size_t n = sizeof eight / sizeof(ARGB);
    // The first eight as they fall, then stores aligned to 32 bytes, none of
    // which then straddles two cache lines.
    std::memcpy(first, &eight, sizeof eight);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(first) % sizeof eight;
    std::size_t i = (sizeof eight - misalignment) % sizeof eight / sizeof(ARGB);
    for (; i + 4 * n <= count; i += 4 * n) {
        std::memcpy(first + i, &eight, sizeof eight);
        std::memcpy(first + i + n, &eight, sizeof eight);
        std::memcpy(first + i + 2 * n, &eight, sizeof eight);
        std::memcpy(first + i + 3 * n, &eight, sizeof eight);
    }
    for (; i + n <= count; i += n)
        std::memcpy(first + i, &eight, sizeof eight);
    std::memcpy(first + count - n, &eight, sizeof eight); // overlapping the last ones
}

} // namespace

// A module's row is a few dozen pixels at most, where a call would cost more
// than the stores themselves.
void FillSpan(ARGB* first, std::size_t count, ARGB color)
{
    if (count < LongSpan) {
        FillShortSpan(first, count, color);
        return;
    }
    constexpr ARGB byteRepeated = 0x01010101;
    if (color == (color & 0xFF) * byteRepeated)
        std::memset(first, static_cast<int>(color & 0xFF), count * sizeof(ARGB));
    else
        FillLongSpan(first, count, color);
}

} // namespace Gdiplus::Native

namespace Gdiplus {

extern "C" {
namespace DllExports {

Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    if (Native::PaintBandRow(graphics, brush, x, y, width, height))
        return Ok;
    // The far edges in single precision, as GDI+ computes its rectangles.
    const REAL right = x + width;
    const REAL bottom = y + height;
    const std::uint64_t rows = Native::FillKey(y, height);
    return Native::Fill(graphics, brush, x, y, right, bottom, &rows);
}

Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    const double right = static_cast<double>(x) + width;
    const double bottom = static_cast<double>(y) + height;
    return Native::Fill(graphics, brush, x, y, right, bottom, nullptr);
}

} // namespace DllExports
} // extern "C"

} // namespace Gdiplus
