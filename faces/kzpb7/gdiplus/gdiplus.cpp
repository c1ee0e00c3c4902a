// The GDI+ stand-in's flat functions over its native objects (native.h).
// Pixels are 32-bit ARGB words in one block per bitmap, row-major, stride
// 4 x width; a new bitmap is transparent black. Fills (fill.cpp) cover the
// pixels of the stand-in's own rule, CoveredPixels (native.h); the encoder's
// rasterisation (render/layout.h) follows the same documented rule, and the
// tests hold the two to the same pixels.
#include "native.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace Gdiplus {

using namespace Native;

namespace {

constexpr int BytesPerPixel = 4;
constexpr UINT SupportedLockModes = ImageLockModeRead | ImageLockModeWrite;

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
    native.setLocked(true);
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
    AsBitmap(bitmap)->setLocked(false);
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
    NativeGraphics& context = *AsGraphics(graphics);
    if (context.unit != unit)
        context.band = {}; // its fills were in the old unit
    context.unit = unit;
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

} // namespace DllExports
} // extern "C"

} // namespace Gdiplus
