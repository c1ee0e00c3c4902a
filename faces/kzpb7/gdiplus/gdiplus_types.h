// The GDI+ stand-in's value types: the Windows base types that GDI+ calls
// use, the Status values, units, pixel formats, Color, Rect, BitmapData and
// the start-up records. Their names and numeric values are those of GDI+'s
// documented interface, so host code written for Windows compiles unchanged.
// Self-contained: needs only the standard library.
#pragma once

#include <cstddef>
#include <cstdint>

// Windows base types as GDI+ signatures spell them (global, as on Windows).
typedef int INT;
typedef unsigned int UINT;
typedef std::uint32_t UINT32;
typedef int BOOL;
typedef unsigned char BYTE;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t UINT_PTR;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Pixel formats are macros on Windows too, written unqualified by hosts.
// Only 32 bpp ARGB is implemented.
#define PixelFormat32bppARGB 0x26200A

namespace Gdiplus {

typedef float REAL;
typedef std::uint32_t ARGB;
typedef INT PixelFormat;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};
typedef Status GpStatus;

enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1, // on a bitmap: pixels
    UnitPixel = 2,
    UnitPoint = 3, // 1/72 inch
    UnitInch = 4,
    UnitDocument = 5, // 1/300 inch
    UnitMillimeter = 6,
};
typedef Unit GpUnit;

enum ImageLockMode {
    ImageLockModeRead = 1,
    ImageLockModeWrite = 2,
    ImageLockModeUserInputBuf = 4,
};

// One colour as 0xAARRGGBB: alpha in the top byte, then red, green, blue.
class Color {
  public:
    enum : ARGB { Black = 0xFF000000u, White = 0xFFFFFFFFu, Transparent = 0x00FFFFFFu };

    Color() = default;
    Color(ARGB argb) : Argb(argb) {}
    Color(BYTE r, BYTE g, BYTE b) : Color(255, r, g, b) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b)
        : Argb(static_cast<ARGB>(a) << 24 | static_cast<ARGB>(r) << 16 | static_cast<ARGB>(g) << 8 | b)
    {
    }

    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }
    BYTE GetA() const { return static_cast<BYTE>(Argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(Argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(Argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(Argb); }

  protected:
    ARGB Argb = Black;
};

class Rect {
  public:
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};
typedef Rect GpRect;

// What LockBits hands out: Height rows of Width pixels, row r at
// Scan0 + r * Stride bytes; 32 bpp ARGB pixels are little-endian ARGB words.
struct BitmapData {
    UINT Width;
    UINT Height;
    INT Stride;
    Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

enum DebugEventLevel { DebugEventLevelFatal, DebugEventLevelWarning };
typedef void (*DebugEventProc)(DebugEventLevel level, char* message);

// Version 1, no debug callback, background thread and external codecs not
// suppressed: the defaults of the constructor.
struct GdiplusStartupInput {
    UINT32 GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;

    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(debugEventCallback), SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs)
    {
    }
};

typedef Status (*NotificationHookProc)(ULONG_PTR* token);
typedef void (*NotificationUnhookProc)(ULONG_PTR token);

struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};

} // namespace Gdiplus
