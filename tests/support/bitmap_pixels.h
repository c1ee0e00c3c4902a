// Reading a GDI+ bitmap back as a host would: whole rows through LockBits.
// Header-only: for test binaries that link the GDI+ stand-in.
#pragma once

#include "support/test_support.h"

#include <gdiplus.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ecc200::test {

// width x height ARGB words, row-major from the top left; empty when the
// bitmap cannot be locked.
struct ArgbPixels {
    int width = 0;
    int height = 0;
    std::vector<Gdiplus::ARGB> argb;

    Gdiplus::ARGB at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

inline ArgbPixels ReadPixels(Gdiplus::Bitmap& bitmap)
{
    ArgbPixels pixels;
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return pixels;
    pixels.width = static_cast<int>(data.Width);
    pixels.height = static_cast<int>(data.Height);
    pixels.argb.resize(static_cast<std::size_t>(data.Width) * data.Height);
    for (UINT y = 0; y < data.Height; ++y)
        std::memcpy(&pixels.argb[static_cast<std::size_t>(y) * data.Width],
                    static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    data.Width * sizeof(Gdiplus::ARGB));
    bitmap.UnlockBits(&data);
    return pixels;
}

// For the readers: opaque black 0, everything else 255.
inline GreyImage ToGrey(const ArgbPixels& pixels)
{
    GreyImage grey{pixels.width, pixels.height, {}};
    grey.pixels.reserve(pixels.argb.size());
    for (const Gdiplus::ARGB argb : pixels.argb)
        grey.pixels.push_back(argb == 0xFF000000u ? 0 : 255);
    return grey;
}

} // namespace ecc200::test
