// The GDI+ stand-in: the part of GDI+ that ecc200 draws with and that hosts
// need to read a bitmap back, for platforms without GDI+. Include it as
// <gdiplus.h> and link ecc200_gdiplus (a static library of this tree, never
// installed); host code written for Windows compiles unchanged for these
// calls. Start GDI+ with GdiplusStartup first.
//
// The wrapper classes are inline over the flat functions of gdiplus_flat.h,
// as on Windows. Every object is allocated through GdipAlloc and freed through
// GdipFree (GdiplusBase); deleting a Bitmap through its virtual destructor
// disposes of its pixels. A failed call records its status, which
// GetLastStatus() returns once and then resets to Ok; construction failures
// leave no native object, and every later call on it fails without effect.
#pragma once

#include "gdiplus_flat.h"
#include "gdiplus_types.h"

#include <new>

namespace Gdiplus {

class GdiplusBase {
  public:
    static void* operator new(std::size_t size)
    {
        if (void* memory = DllExports::GdipAlloc(size))
            return memory;
        throw std::bad_alloc();
    }
    static void* operator new[](std::size_t size) { return operator new(size); }
    static void operator delete(void* memory) noexcept { DllExports::GdipFree(memory); }
    static void operator delete[](void* memory) noexcept { DllExports::GdipFree(memory); }
};

// The last failure of an object's calls, reported once by GetLastStatus.
class LastStatusRecord {
  public:
    Status GetLastStatus() const
    {
        const Status status = lastResult;
        lastResult = Ok;
        return status;
    }

  protected:
    Status SetStatus(Status status) const
    {
        if (status != Ok)
            lastResult = status;
        return status;
    }

    mutable Status lastResult = Ok;
};

class Image : public GdiplusBase, public LastStatusRecord {
  public:
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() { DllExports::GdipDisposeImage(nativeImage); }

    UINT GetWidth() { return Read<UINT>(DllExports::GdipGetImageWidth); }
    UINT GetHeight() { return Read<UINT>(DllExports::GdipGetImageHeight); }
    REAL GetHorizontalResolution() { return Read<REAL>(DllExports::GdipGetImageHorizontalResolution); }
    REAL GetVerticalResolution() { return Read<REAL>(DllExports::GdipGetImageVerticalResolution); }
    PixelFormat GetPixelFormat() { return Read<PixelFormat>(DllExports::GdipGetImagePixelFormat); }

  protected:
    Image() = default;

    // One property through its flat getter; 0 and the status kept on failure.
    template <typename Value> Value Read(Status (*getter)(GpImage*, Value*))
    {
        Value value{};
        SetStatus(getter(nativeImage, &value));
        return value;
    }

    GpImage* nativeImage = nullptr;

    friend class Graphics;
};

class Bitmap : public Image {
  public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB)
    {
        GpBitmap* bitmap = nullptr;
        lastResult = DllExports::GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &bitmap);
        nativeImage = bitmap;
    }

    Status SetResolution(REAL xdpi, REAL ydpi)
    {
        return SetStatus(DllExports::GdipBitmapSetResolution(native(), xdpi, ydpi));
    }
    Status GetPixel(INT x, INT y, Color* color)
    {
        ARGB argb = 0;
        const Status status = SetStatus(DllExports::GdipBitmapGetPixel(native(), x, y, &argb));
        if (status == Ok && color != nullptr)
            color->SetValue(argb);
        return status;
    }
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedData)
    {
        return SetStatus(DllExports::GdipBitmapLockBits(native(), rect, flags, format, lockedData));
    }
    Status UnlockBits(BitmapData* lockedData)
    {
        return SetStatus(DllExports::GdipBitmapUnlockBits(native(), lockedData));
    }

  private:
    GpBitmap* native() const { return static_cast<GpBitmap*>(nativeImage); }
};

class Brush : public GdiplusBase, public LastStatusRecord {
  public:
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    virtual ~Brush() { DllExports::GdipDeleteBrush(nativeBrush); }

  protected:
    Brush() = default;

    GpBrush* nativeBrush = nullptr;

    friend class Graphics;
};

class SolidBrush : public Brush {
  public:
    SolidBrush(const Color& color)
    {
        GpSolidFill* brush = nullptr;
        lastResult = DllExports::GdipCreateSolidFill(color.GetValue(), &brush);
        nativeBrush = brush;
    }
};

class Graphics : public GdiplusBase, public LastStatusRecord {
  public:
    Graphics(Image* image)
    {
        if (image != nullptr)
            lastResult = DllExports::GdipGetImageGraphicsContext(image->nativeImage, &nativeGraphics);
        else
            lastResult = InvalidParameter;
    }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics() { DllExports::GdipDeleteGraphics(nativeGraphics); }

    Status SetPageUnit(Unit unit) { return SetStatus(DllExports::GdipSetPageUnit(nativeGraphics, unit)); }
    Unit GetPageUnit()
    {
        Unit unit = UnitWorld;
        SetStatus(DllExports::GdipGetPageUnit(nativeGraphics, &unit));
        return unit;
    }
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
    {
        return SetStatus(DllExports::GdipFillRectangle(nativeGraphics, nativeOf(brush), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
    {
        return SetStatus(DllExports::GdipFillRectangleI(nativeGraphics, nativeOf(brush), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const Rect& rect)
    {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }

  private:
    static GpBrush* nativeOf(const Brush* brush) { return brush != nullptr ? brush->nativeBrush : nullptr; }

    GpGraphics* nativeGraphics = nullptr;
};

} // namespace Gdiplus
