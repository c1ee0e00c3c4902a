// The rendering group: a symbol drawn into a bitmap at 300 dpi, from the
// stored data to the finished pixels, against the floor of writing the same
// number of 32-bit pixels and against zint's own bitmap output.
//   KZPB7createCode: the stored data encoded and drawn through the GDI+
//     stand-in (default module size 1 mm, margins 5 mm), locked and
//     unlocked for reading as a host does to get the pixels, then deleted;
//   memset floor: one memset of width x height 32-bit pixels of that same
//     bitmap, into a buffer kept between calls (no allocation);
//   blank page: the same bitmap with no module drawn (its symbol's modules
//     all light: created, filled white, locked, deleted), no encoding: what
//     KZPB7createCode takes beyond it is its fills, one per dark module;
//   zint bitmap: ZBarcode_Encode_and_Buffer (FAST_MODE, square) with 12
//     pixels per module, the nearest whole number to 1 mm at 300 dpi, and a
//     quiet zone of 5 modules, so its side is within 2 % of ecc200's.
// Each returns the bitmap's width in pixels, or 0 when it failed.
#pragma once

#include "encoders.h"
#include "inputs.h"

namespace Gdiplus {
class Bitmap;
}

namespace bench {

inline constexpr float RenderDpi = 300.0F;
inline constexpr const char* FloorName = "memset floor";
inline constexpr const char* CreateCodeName = "ecc200 KZPB7createCode";
inline constexpr const char* BlankPageName = "ecc200 blank page";
inline constexpr const char* ZintBitmapName = "zint bitmap";

// "Datamatrix" (the default data) and 3,116 digits (144 x 144).
std::vector<Input> RenderInputs();

// The floor, the blank page, zint's bitmap, then KZPB7createCode.
const std::vector<Encoder>& Renderers();

// The dark modules of the input's symbol: the fills KZPB7createCode makes.
int DarkModules(const std::string& bytes);

// GDI+ started as KZPB7createCode's first call starts it, once, for drawing
// through DrawSymbol directly; true.
bool GraphicsStarted();

// The bitmap locked for reading and unlocked, as a host does to read the
// pixels out, so that every pixel is written whatever the bitmap left for
// later; its width, or 0 when it cannot be locked.
int ReadOut(Gdiplus::Bitmap& bitmap);

} // namespace bench
