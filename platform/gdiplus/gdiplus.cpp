// The GDI+ stand-in's native objects and flat functions. Pixels are 32-bit
// ARGB words in one block per bitmap, row-major, stride 4 x width; a new
// bitmap is transparent black. Fills rasterise through render/layout.h, the
// rasterisation that the tool's PNG output shares, so both give the same
// pixels. An opaque fill writes its colour row by row; others blend.
#include "gdiplus_flat.h"

#include "render/layout.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <new>

namespace Gdiplus {

namespace {

constexpr REAL DefaultResolution = 96.0F;
constexpr int BytesPerPixel = 4;
constexpr UINT SupportedLockModes = ImageLockModeRead | ImageLockModeWrite;

std::atomic<int> startups{0};

bool Started()
{
    return startups.load() > 0;
}

struct FreeMemory {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

// count pixels of one colour from first on. A module's row is a few dozen
// pixels at most: stores of four pixels inline, as a call costs more than the
// stores; a long span (a background row) goes to the C library's wide fill.
void FillSpan(ARGB* first, std::size_t count, ARGB color)
{
    static_assert(sizeof(wchar_t) == sizeof(ARGB));
    constexpr std::size_t longSpan = 64;
    if (count >= longSpan) {
        std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(color), count);
        return;
    }
    if (count < 4) {
        for (std::size_t i = 0; i < count; ++i)
            first[i] = color;
        return;
    }
    // Four at a time, the last four overlapping the ones before if need be.
    const ARGB four[4] = {color, color, color, color};
    for (std::size_t i = 0; i + 4 < count; i += 4)
        std::memcpy(first + i, four, sizeof four);
    std::memcpy(first + count - 4, four, sizeof four);
}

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
    INT settledRows = 0;
    ARGB owedColour = 0;
    std::unique_ptr<ARGB[], FreeMemory> pixels;

    ARGB* row(INT y) const
    {
        return pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    void settleTo(INT rowEnd)
    {
        if (settledRows >= rowEnd)
            return;
        const auto rowCount = static_cast<std::size_t>(rowEnd - settledRows);
        FillSpan(row(settledRows), rowCount * static_cast<std::size_t>(width), owedColour); // rows are contiguous
        settledRows = rowEnd;
    }
    void owe(ARGB colour)
    {
        settledRows = 0;
        owedColour = colour;
    }
    ARGB pixel(INT x, INT y) const { return y < settledRows ? row(y)[x] : owedColour; }
};

// One axis of a drawing context: the bitmap's resolution when the context
// was made, and the millimetre scale it gives, worked out once.
struct ContextAxis {
    REAL dpi = DefaultResolution;
    double pixelsPerMillimetre = ecc200::PixelsPerMillimetre(DefaultResolution);

    explicit ContextAxis(REAL resolution = DefaultResolution)
        : dpi(resolution), pixelsPerMillimetre(ecc200::PixelsPerMillimetre(resolution))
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
        double top = 0;
        double bottom = 0;
        Unit unit = UnitDisplay;
        ecc200::PixelSpan rows;
    } lastRows;
};

struct NativeSolidFill final : GpSolidFill {
    ARGB color = 0;
};

NativeBitmap* AsBitmap(GpImage* image)
{
    return static_cast<NativeBitmap*>(static_cast<GpBitmap*>(image));
}
NativeBitmap* AsBitmap(GpBitmap* bitmap)
{
    return static_cast<NativeBitmap*>(bitmap);
}
NativeGraphics* AsGraphics(GpGraphics* graphics)
{
    return static_cast<NativeGraphics*>(graphics);
}
NativeSolidFill* AsSolidFill(GpBrush* brush)
{
    return static_cast<NativeSolidFill*>(static_cast<GpSolidFill*>(brush));
}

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
double ToPixels(double value, Unit unit, const ContextAxis& axis)
{
    switch (unit) {
    case UnitMillimeter:
        return value * axis.pixelsPerMillimetre; // ecc200::MillimetresToPixels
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
ecc200::PixelSpan Covered(double start, double end, Unit unit, const ContextAxis& axis, int limit)
{
    return ecc200::CoveredPixels(ToPixels(start, unit, axis), ToPixels(end, unit, axis), limit);
}

void Blend(NativeBitmap& bitmap, ecc200::PixelSpan columns, ecc200::PixelSpan rows, ARGB color)
{
    bitmap.settleTo(rows.end);
    for (INT y = rows.begin; y < rows.end; ++y) {
        ARGB* row = bitmap.row(y);
        for (INT x = columns.begin; x < columns.end; ++x)
            row[x] = SourceOver(color, row[x]);
    }
}

// Source over with an opaque source gives the source itself.
void Paint(NativeBitmap& bitmap, ecc200::PixelSpan columns, ecc200::PixelSpan rows, ARGB color)
{
    if (rows.begin == 0 && rows.end == bitmap.height && columns.begin == 0 && columns.end == bitmap.width) {
        bitmap.owe(color);
        return;
    }
    if (rows.begin >= rows.end)
        return;
    bitmap.settleTo(rows.end);
    const auto count = static_cast<std::size_t>(columns.end - columns.begin);
    const auto stride = static_cast<std::size_t>(bitmap.width);
    ARGB* row = bitmap.row(rows.begin) + columns.begin;
    for (INT y = rows.begin; y < rows.end; ++y, row += stride)
        FillSpan(row, count, color);
}

// Every pixel whose centre lies in [left, right) x [top, bottom) page units.
Status Fill(GpGraphics* graphics, GpBrush* brush, double left, double top, double right, double bottom)
{
    if (!Started())
        return GdiplusNotInitialized;
    NativeGraphics* context = AsGraphics(graphics);
    if (context == nullptr || brush == nullptr)
        return InvalidParameter;
    NativeBitmap& bitmap = *context->target;
    if (bitmap.locked)
        return ObjectBusy;
    const ecc200::PixelSpan columns = Covered(left, right, context->unit, context->x, bitmap.width);
    NativeGraphics::RowMemo& memo = context->lastRows;
    if (!(memo.valid && memo.top == top && memo.bottom == bottom && memo.unit == context->unit))
        memo = {true, top, bottom, context->unit, Covered(top, bottom, context->unit, context->y, bitmap.height)};
    const ARGB color = AsSolidFill(brush)->color;
    if (color >> 24 == 0xFF)
        Paint(bitmap, columns, memo.rows, color);
    else
        Blend(bitmap, columns, memo.rows, color);
    return Ok;
}

// A property of an image into *out, by property(bitmap).
template <typename Value, typename Property> Status ReadProperty(GpImage* image, Value* out, Property property)
{
    if (image == nullptr || out == nullptr)
        return InvalidParameter;
    *out = property(*AsBitmap(image));
    return Ok;
}

Status NoHook(ULONG_PTR* token)
{
    if (token != nullptr)
        *token = 0;
    return Ok;
}
void NoUnhook(ULONG_PTR) {}

} // namespace

extern "C" {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (token == nullptr || input == nullptr)
        return InvalidParameter;
    if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3)
        return UnsupportedGdiplusVersion;
    if (input->SuppressBackgroundThread && output == nullptr)
        return InvalidParameter;
    if (output != nullptr)
        *output = {NoHook, NoUnhook}; // no background thread to hook
    *token = static_cast<ULONG_PTR>(++startups);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR)
{
    int running = startups.load();
    while (running > 0 && !startups.compare_exchange_weak(running, running - 1)) {
    }
}

namespace DllExports {

void* GdipAlloc(std::size_t size)
{
    return std::malloc(size);
}
void GdipFree(void* memory)
{
    std::free(memory);
}

Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0, GpBitmap** bitmap)
{
    if (!Started())
        return GdiplusNotInitialized;
    if (bitmap == nullptr)
        return InvalidParameter;
    *bitmap = nullptr;
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    if (format != PixelFormat32bppARGB || stride != 0 || scan0 != nullptr)
        return NotImplemented; // only bitmaps in memory of their own
    // GDI+ addresses a bitmap's memory with signed 32-bit offsets.
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    const std::int64_t rowBytes = std::int64_t{width} * BytesPerPixel; // no overflow: width < 2^31
    if (height > largest / rowBytes)
        return OutOfMemory;
    const std::int64_t bytes = rowBytes * height;
    std::unique_ptr<NativeBitmap> created(new (std::nothrow) NativeBitmap);
    if (!created)
        return OutOfMemory;
    created->pixels.reset(static_cast<ARGB*>(std::malloc(static_cast<std::size_t>(bytes))));
    if (!created->pixels)
        return OutOfMemory;
    created->width = width;
    created->height = height;
    *bitmap = created.release();
    return Ok;
}

Status GdipDisposeImage(GpImage* image)
{
    if (image == nullptr)
        return InvalidParameter;
    delete AsBitmap(image);
    return Ok;
}

Status GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi)
{
    constexpr REAL infinity = std::numeric_limits<REAL>::infinity();
    if (bitmap == nullptr || !(xdpi > 0 && xdpi < infinity) || !(ydpi > 0 && ydpi < infinity))
        return InvalidParameter;
    AsBitmap(bitmap)->dpiX = xdpi;
    AsBitmap(bitmap)->dpiY = ydpi;
    return Ok;
}

Status GdipGetImageWidth(GpImage* image, UINT* width)
{
    return ReadProperty(image, width, [](const NativeBitmap& b) { return static_cast<UINT>(b.width); });
}

Status GdipGetImageHeight(GpImage* image, UINT* height)
{
    return ReadProperty(image, height, [](const NativeBitmap& b) { return static_cast<UINT>(b.height); });
}

Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution)
{
    return ReadProperty(image, resolution, [](const NativeBitmap& b) { return b.dpiX; });
}

Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution)
{
    return ReadProperty(image, resolution, [](const NativeBitmap& b) { return b.dpiY; });
}

Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format)
{
    return ReadProperty(image, format, [](const NativeBitmap&) { return PixelFormat{PixelFormat32bppARGB}; });
}

Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color)
{
    if (bitmap == nullptr || color == nullptr)
        return InvalidParameter;
    const NativeBitmap& native = *AsBitmap(bitmap);
    if (x < 0 || y < 0 || x >= native.width || y >= native.height)
        return InvalidParameter;
    if (native.locked)
        return ObjectBusy;
    *color = native.pixel(x, y);
    return Ok;
}

Status GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* lockedData)
{
    if (bitmap == nullptr || lockedData == nullptr)
        return InvalidParameter;
    NativeBitmap& native = *AsBitmap(bitmap);
    const Rect area = rect != nullptr ? *rect : Rect(0, 0, native.width, native.height);
    if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 || area.Width > native.width - area.X ||
        area.Height > native.height - area.Y || (flags & SupportedLockModes) == 0)
        return InvalidParameter;
    if ((flags & ~SupportedLockModes) != 0 || format != PixelFormat32bppARGB)
        return NotImplemented; // no caller buffers, no conversion
    if (native.locked)
        return WrongState;
    native.settleTo(native.height);
    native.locked = true;
    *lockedData = {static_cast<UINT>(area.Width), static_cast<UINT>(area.Height), native.width * BytesPerPixel,
                   PixelFormat32bppARGB,          native.row(area.Y) + area.X,    0};
    return Ok;
}

Status GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedData)
{
    if (bitmap == nullptr || lockedData == nullptr)
        return InvalidParameter;
    if (!AsBitmap(bitmap)->locked)
        return WrongState;
    AsBitmap(bitmap)->locked = false;
    return Ok;
}

Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics)
{
    if (!Started())
        return GdiplusNotInitialized;
    if (image == nullptr || graphics == nullptr)
        return InvalidParameter;
    auto* context = new (std::nothrow) NativeGraphics;
    if (context == nullptr)
        return OutOfMemory;
    context->target = AsBitmap(image);
    context->x = ContextAxis(context->target->dpiX);
    context->y = ContextAxis(context->target->dpiY);
    *graphics = context;
    return Ok;
}

Status GdipDeleteGraphics(GpGraphics* graphics)
{
    if (graphics == nullptr)
        return InvalidParameter;
    delete AsGraphics(graphics);
    return Ok;
}

Status GdipSetPageUnit(GpGraphics* graphics, GpUnit unit)
{
    if (graphics == nullptr || unit <= UnitWorld || unit > UnitMillimeter)
        return InvalidParameter;
    AsGraphics(graphics)->unit = unit;
    return Ok;
}

Status GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit)
{
    if (graphics == nullptr || unit == nullptr)
        return InvalidParameter;
    *unit = AsGraphics(graphics)->unit;
    return Ok;
}

Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    if (!Started())
        return GdiplusNotInitialized;
    if (brush == nullptr)
        return InvalidParameter;
    auto* fill = new (std::nothrow) NativeSolidFill;
    if (fill == nullptr)
        return OutOfMemory;
    fill->color = color;
    *brush = fill;
    return Ok;
}

Status GdipDeleteBrush(GpBrush* brush)
{
    if (brush == nullptr)
        return InvalidParameter;
    delete AsSolidFill(brush);
    return Ok;
}

Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    // The far edges in single precision, as GDI+ computes its rectangles.
    const REAL right = x + width;
    const REAL bottom = y + height;
    return Fill(graphics, brush, x, y, right, bottom);
}

Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    return Fill(graphics, brush, x, y, static_cast<double>(x) + width, static_cast<double>(y) + height);
}

} // namespace DllExports
} // extern "C"

} // namespace Gdiplus
