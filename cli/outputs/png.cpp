// PNG through libpng. libpng reports errors by longjmp; every C++ object
// lives in WritePng, outside the frame that calls setjmp, so the jump skips
// no destructor. Write errors are not libpng's business: the sink keeps them.
#include "cli/outputs/output.h"

#include "cli/failure.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <png.h>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr double MillimetresPerMetre = 1000.0;
constexpr double ExactMillimetresPerInch = 25.4;
constexpr int BitsPerByte = 8;
constexpr std::uint8_t BlackGrey = 0;
constexpr std::uint8_t WhiteGrey = 255;
constexpr std::uint8_t Opaque = 255;

void PngWrite(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<Sink*>(png_get_io_ptr(png))->write(data, size);
}
void PngFlush(png_structp) {}
[[noreturn]] void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

struct Rows {
    const Raster& raster;
    std::uint8_t* pixels; // width bytes, 1 dark
    std::uint8_t* packed; // the row as the PNG carries it
    int depth;
    bool palette; // index 0 the background, 1 the foreground; else grey
};

void PackRow(const Rows& rows)
{
    const int width = rows.raster.width();
    // Grey: 0 is black; a palette: index 1 the foreground.
    const std::uint8_t dark = rows.palette ? 1 : BlackGrey;
    const std::uint8_t light = rows.palette ? 0 : (rows.depth == BitsPerByte ? WhiteGrey : 1);
    if (rows.depth == BitsPerByte) {
        for (int x = 0; x < width; ++x)
            rows.packed[x] = rows.pixels[x] ? dark : light;
        return;
    }
    // One bit a pixel, the leftmost pixel in the top bit.
    for (int x = 0; x < width; x += BitsPerByte) {
        unsigned byte = 0;
        for (int b = 0; b < BitsPerByte; ++b)
            byte = (byte << 1) | (x + b < width ? (rows.pixels[x + b] ? dark : light) : 0U);
        rows.packed[x / BitsPerByte] = static_cast<std::uint8_t>(byte);
    }
}

// Black on white stays greyscale, as it always was; other colours take a
// two-entry palette, with their alpha in tRNS when either is not opaque.
void SetColours(png_structp png, png_infop info, const Rows& rows, const Layout& layout)
{
    const png_uint_32 width = static_cast<png_uint_32>(rows.raster.width());
    const png_uint_32 height = static_cast<png_uint_32>(rows.raster.height());
    if (!rows.palette) {
        png_set_IHDR(png, info, width, height, rows.depth, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        return;
    }
    png_set_IHDR(png, info, width, height, rows.depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const Colour& b = layout.background;
    const Colour& f = layout.foreground;
    png_color entries[2] = {{b.red, b.green, b.blue}, {f.red, f.green, f.blue}};
    png_set_PLTE(png, info, entries, 2);
    if (b.alpha != Opaque || f.alpha != Opaque) {
        png_byte alpha[2] = {b.alpha, f.alpha};
        png_set_tRNS(png, info, alpha, 2, nullptr);
    }
}

bool EncodePng(png_structp png, png_infop info, Sink* sink, const Rows& rows, const Layout& layout,
               png_uint_32 pixelsPerMetre)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, PngWrite, PngFlush);
    SetColours(png, info, rows, layout);
    png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < rows.raster.height(); ++y) {
        if (!rows.raster.sameAsRowAbove(y)) { // else the packed row above, as it stands
            rows.raster.row(y, {rows.pixels, static_cast<std::size_t>(rows.raster.width())});
            PackRow(rows);
        }
        png_write_row(png, rows.packed);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

void WritePng(const Symbol& symbol, const OutputSettings& settings, Sink& sink)
{
    const Raster raster(symbol, settings.layout);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(raster.width()));
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(raster.width()));
    // pHYs holds at most 2^31 - 1 pixels per metre.
    const double ppm =
        std::min(std::round(static_cast<double>(settings.layout.dpi) * MillimetresPerMetre / ExactMillimetresPerInch),
                 static_cast<double>(PNG_UINT_31_MAX));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool palette = settings.layout.foreground != Black || settings.layout.background != White;
    const Rows rows{raster, pixels.data(), packed.data(), settings.pngDepth, palette};
    const bool ok = info && EncodePng(png, info, &sink, rows, settings.layout, static_cast<png_uint_32>(ppm));
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw Failure(ExitStatus::Io, "cannot encode the PNG image (out of memory?)");
}

} // namespace ecc200::cli
