// The GDI+ stand-in's flat functions, with C names, as gdiplus.dll exports
// them on Windows. Every function returns a Status and
// never throws; a null or failed object gives InvalidParameter and no effect.
// Before GdiplusStartup every call but GdipAlloc/GdipFree returns
// GdiplusNotInitialized.
//
// Bitmaps: 32 bpp ARGB only, created zeroed (transparent) for width x height
//   > 0 with stride 0 and no buffer; OutOfMemory when 4 x width x height does
//   not fit a signed 32-bit int or the memory cannot be had. 96 dpi unless set.
// Graphics: a context on a bitmap, with the bitmap's resolution at creation;
//   page unit UnitDisplay (pixels) until set. A fill covers exactly the pixels
//   whose centres lie inside the rectangle (left/top inclusive, right/bottom
//   exclusive), clipped to the bitmap; the brush colour is composited source
//   over. No smoothing, no transforms.
#pragma once

#include "gdiplus_types.h"

namespace Gdiplus {

// Native objects, opaque to their users: the stand-in derives its own
// records from these empty bases.
class GpImage {
  protected:
    GpImage() = default;
};
class GpBitmap : public GpImage {
  protected:
    GpBitmap() = default;
};
class GpGraphics {
  protected:
    GpGraphics() = default;
};
class GpBrush {
  protected:
    GpBrush() = default;
};
class GpSolidFill : public GpBrush {
  protected:
    GpSolidFill() = default;
};

extern "C" {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

namespace DllExports {

void* GdipAlloc(std::size_t size);
void GdipFree(void* memory);

Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0, GpBitmap** bitmap);
Status GdipDisposeImage(GpImage* image);
Status GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
Status GdipGetImageWidth(GpImage* image, UINT* width);
Status GdipGetImageHeight(GpImage* image, UINT* height);
Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
// Read and/or write access to rect (the whole bitmap when null) in the
// bitmap's own memory; one lock at a time (WrongState otherwise).
Status GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* lockedData);
Status GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedData);

Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
Status GdipDeleteGraphics(GpGraphics* graphics);
Status GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
Status GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);

Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
Status GdipDeleteBrush(GpBrush* brush);

Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);

} // namespace DllExports
} // extern "C"

} // namespace Gdiplus
