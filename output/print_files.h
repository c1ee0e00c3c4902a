// The raster files printers and office software take, written from the rows
// of render/pixels.h (1 dark, 0 light), appended to `out`.
//
// AppendZpl: a whole ZPL II label, ^XA ... ^XZ, of the image's size in dots
// (^PW, ^LL), the image as one ^GFA graphic field at the origin: eight dots a
// byte, the leftmost in the top bit, a set bit black; both byte counts the
// exact bytes of the field (bytes a row x rows). Every row is written in
// ZPL's compressed form: ':' for a row equal to the one before, ',' for
// zeros to the row's end, '!' for ones to the row's end, and runs of one hex
// digit as a repeat count before it (G..Y 1..19, g..z 20..400, summed).
// ZplRow: that compressed form of one row's hex digits.
// AppendBmp: a Windows bitmap (BITMAPINFOHEADER), rows bottom up, each padded
// to four bytes; 1 bit a pixel with the palette {dark, light}, or 8 bits a
// pixel, grey 0 dark and 255 light in black on white (a palette of 256
// greys), else the palette {dark, light}; the resolution in pixels a metre.
// AppendTiff: a TIFF of one page, one bit a pixel, a set bit black
// (MinIsWhite), CCITT Group 4 in one strip, the resolution in dots an inch;
// through libtiff. AppendGif: a GIF of two colours, index 0 light and 1
// dark, one of them transparent when `transparent` is 0 or 1 (GIF89a);
// through giflib. Both false when the library fails (nothing appended), and
// std::bad_alloc when memory runs out.
#pragma once

#include "render/pixels.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ecc200 {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

void AppendZpl(const PixelRows& rows, std::string& out);
std::string ZplRow(std::string_view hex);

void AppendBmp(const PixelRows& rows, float dpi, Rgb dark, Rgb light, int depth, std::string& out);

bool AppendTiff(const PixelRows& rows, float dpi, std::string& out);

struct GifColours {
    Rgb dark, light;
    int transparent = -1; // the index drawn transparent, or -1
};
bool AppendGif(const PixelRows& rows, const GifColours& colours, std::string& out);

} // namespace ecc200
