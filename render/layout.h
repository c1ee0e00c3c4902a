// Where a symbol's pixels go: the rasterisation of the tool's images and of
// the bitmap size of KZPB7createCode. It follows the rule by which GDI+ (and
// the stand-in of faces/kzpb7/gdiplus/, which has its own copy of the rule)
// fills a rectangle: a pixel is covered when its centre lies inside, so the
// tool's images match the bitmaps of KZPB7createCode pixel for pixel.
//
// BitmapPixelSize: the bitmap of a rows x cols symbol with square modules of
//   moduleSize mm and margins of marginX / marginY mm each side, at dpi. In
//   exactly this order and precision: k = dpi / MillimetresPerInch (25.4 held
//   as a float) in double; page width = cols * moduleSize + marginX * 2.0 in
//   double, rounded to float; pixel width = page width * k in double, rounded
//   to float; likewise the height; both truncated toward zero. A NaN, infinite
//   or out-of-int-range pixel size gives 0 (a bitmap that cannot be created).
// CoveredPixels: the pixels [begin, end) along one axis whose centres lie in
//   [start, start + length) mm, left edge inclusive, right edge exclusive, so
//   neighbouring modules tile without gaps or overlap; clipped to [0, limit).
//
// The pixels of module (row, column), as the bitmap and the PNG both draw it:
//   left = float(column * double(moduleSize) + marginX), right = left +
//   moduleSize in float (as GDI+ adds a rectangle's width), columns =
//   CoveredPixels(MillimetresToPixels(left, dpi), MillimetresToPixels(right,
//   dpi), width); rows likewise with marginY and height. The background
//   covers all width x height pixels.
#pragma once

namespace ecc200 {

inline constexpr float MillimetresPerInch = 25.4F;

struct PixelSize {
    int width = 0;
    int height = 0;
};

PixelSize BitmapPixelSize(float dpi, float moduleSize, float marginX, float marginY, int rows, int cols);

// The largest bitmap drawn: 4 bytes a pixel, width x height x 4 within a
// signed 32-bit byte count. GDI+ counts stride x height in 32 bits: past 4 GiB
// the count wraps, GDI+ reports Ok for a few bytes and its first fill writes
// past them. Sides alone are no limit. FitsBitmapLimit is false for 0 too.
inline constexpr long long LargestBitmapBytes = 2147483647;
inline constexpr int BytesPerArgbPixel = 4;
bool FitsBitmapLimit(PixelSize size);

// Millimetres on the page to device pixels at dpi (what a drawing context
// in millimetre page units does): millimetres x PixelsPerMillimetre(dpi),
// that factor being dpi / MillimetresPerInch in double.
double MillimetresToPixels(double millimetres, float dpi);
constexpr double PixelsPerMillimetre(float dpi)
{
    return static_cast<double>(dpi) / static_cast<double>(MillimetresPerInch);
}

struct PixelSpan {
    int begin = 0;
    int end = 0;
};

PixelSpan CoveredPixels(double startPixels, double endPixels, int limit);

// The page coordinate of a module's left or top edge: index * moduleSize +
// margin in double, then single precision.
// Inline: the bitmap asks for it once per dark module.
constexpr float ModuleEdge(int index, float moduleSize, float margin)
{
    return static_cast<float>(index * static_cast<double>(moduleSize) + margin);
}

} // namespace ecc200
