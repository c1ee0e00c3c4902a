#include "render/layout.h"

#include <cmath>
#include <limits>

namespace ecc200 {

namespace {

// Truncation toward zero, with every size that no int can hold (NaN, the
// infinities, beyond the range) turned into 0, the size no bitmap has.
int TruncatedPixels(float pixels)
{
    if (!std::isfinite(pixels) || pixels >= 2147483648.0F || pixels <= -2147483648.0F)
        return 0;
    return static_cast<int>(pixels);
}

} // namespace

PixelSize BitmapPixelSize(float dpi, float moduleSize, float marginX, float marginY, int rows, int cols)
{
    const double k = static_cast<double>(dpi) / static_cast<double>(MillimetresPerInch);
    const float pageWidth = static_cast<float>(cols * static_cast<double>(moduleSize) + marginX * 2.0);
    const float pageHeight = static_cast<float>(rows * static_cast<double>(moduleSize) + marginY * 2.0);
    const float pixelWidth = static_cast<float>(pageWidth * k);
    const float pixelHeight = static_cast<float>(pageHeight * k);
    return {TruncatedPixels(pixelWidth), TruncatedPixels(pixelHeight)};
}

bool FitsBitmapLimit(PixelSize size)
{
    if (size.width <= 0 || size.height <= 0)
        return false;
    return size.height <= LargestBitmapBytes / (static_cast<long long>(size.width) * BytesPerArgbPixel);
}

double MillimetresToPixels(double millimetres, float dpi)
{
    return millimetres * PixelsPerMillimetre(dpi);
}

PixelSpan CoveredPixels(double startPixels, double endPixels, int limit)
{
    // Pixel p is covered when start <= p + 0.5 < end.
    const double first = std::ceil(startPixels - 0.5);
    const double last = std::ceil(endPixels - 0.5);
    if (!(first < last) || limit <= 0) // also false for NaN
        return {};
    const double lo = first < 0 ? 0 : first;
    const double hi = last > limit ? limit : last;
    if (!(lo < hi))
        return {};
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

} // namespace ecc200
