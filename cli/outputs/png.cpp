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
constexpr std::uint8_t Black = 0;
constexpr std::uint8_t White = 255;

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
};

void PackRow(const Rows& rows)
{
    const int width = rows.raster.width();
    if (rows.depth == BitsPerByte) {
        for (int x = 0; x < width; ++x)
            rows.packed[x] = rows.pixels[x] ? Black : White;
        return;
    }
    // 1-bit greyscale: 0 is black, 1 white, the leftmost pixel in the top bit.
    for (int x = 0; x < width; x += BitsPerByte) {
        unsigned byte = 0;
        for (int b = 0; b < BitsPerByte; ++b)
            byte = (byte << 1) | ((x + b < width && !rows.pixels[x + b]) ? 1U : 0U);
        rows.packed[x / BitsPerByte] = static_cast<std::uint8_t>(byte);
    }
}

bool EncodePng(png_structp png, png_infop info, Sink* sink, const Rows& rows, png_uint_32 pixelsPerMetre)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.raster.width()),
                 static_cast<png_uint_32>(rows.raster.height()), rows.depth, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
    const Rows rows{raster, pixels.data(), packed.data(), settings.pngDepth};
    const bool ok = info && EncodePng(png, info, &sink, rows, static_cast<png_uint_32>(ppm));
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw Failure(ExitStatus::Io, "cannot encode the PNG image (out of memory?)");
}

} // namespace ecc200::cli
