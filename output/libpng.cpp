// PNG through libpng, the writer of the table where libpng is found (a
// build without it takes output/png.h). libpng reports errors by longjmp;
// every C++ object lives in WritePng, outside the frame that calls setjmp,
// so the jump skips no destructor. The sink's std::bad_alloc is caught in
// libpng's write callback and becomes libpng's error, so no exception
// crosses libpng.
#include "output/page.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <new>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace ecc200 {

namespace {

constexpr int BitsPerByte = 8;
constexpr std::uint8_t BlackGrey = 0;
constexpr std::uint8_t WhiteGrey = 255;
constexpr std::uint8_t Opaque = 255;

void PngWrite(png_structp png, png_bytep data, png_size_t size)
{
    bool failed = false;
    try {
        static_cast<OutputSink*>(png_get_io_ptr(png))->put({reinterpret_cast<const char*>(data), size});
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed)
        png_error(png, "out of memory");
}
void PngFlush(png_structp) {}
[[noreturn]] void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

struct Rows {
    const PixelRows& raster;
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
    // One bit a pixel: grey sets the bit of a light pixel, a palette that of a dark one.
    ecc200::PackRow(rows.pixels, width, rows.packed, !rows.palette);
}

// How the rows are compressed; the pixels are the same whichever way. 8-bit
// rows: a pixel row that repeats the one above goes through the Up filter,
// which makes it all zeros, and any other row as it stands (None); the first
// row leaves libpng to choose between the two (against the zero row above
// they are the same): libpng keeps the row above for Up only when Up is
// among the filters of the first row. Z_RLE, which looks one byte back, as a
// module's pixels repeat, makes a label's PNG some five times faster than
// zlib's default, for files between a little smaller and half as large
// again. 1-bit rows: zlib's level 2 makes a label's PNG in about half the
// time of the default level 6 and libpng's own filter choice, and every row
// goes as it stands (None): a repeated row is then a match of the row above,
// which zlib finds at once, and libpng takes no Up difference, byte by byte,
// of the repeated rows: about 8 % less time again than Up for them, for files
// about a sixth larger (some 400 bytes, far below a file system's block).
constexpr int OneBitLevel = 2;

bool UpForRepeats(int depth)
{
    return depth == BitsPerByte;
}

void SetCompression(png_structp png, int depth)
{
    if (UpForRepeats(depth)) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_UP);
        png_set_compression_strategy(png, Z_RLE);
    } else {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, OneBitLevel);
    }
}

// Black on white stays greyscale, as it always was; other colours take a
// two-entry palette, with their alpha in tRNS when either is not opaque.
void SetColours(png_structp png, png_infop info, const Rows& rows, const OutputOptions& layout)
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

bool EncodePng(png_structp png, png_infop info, OutputSink* sink, const Rows& rows, const OutputOptions& layout,
               png_uint_32 pixelsPerMetre)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, PngWrite, PngFlush);
    SetColours(png, info, rows, layout);
    png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    SetCompression(png, rows.depth);
    png_write_info(png, info);
    const bool up = UpForRepeats(rows.depth);
    int filter = up ? PNG_FILTER_NONE | PNG_FILTER_UP : PNG_FILTER_NONE;
    for (int y = 0; y < rows.raster.height(); ++y) {
        const bool repeat = rows.raster.sameAsRowAbove(y);
        if (!repeat) { // else the packed row above, as it stands
            rows.raster.row(y, {rows.pixels, static_cast<std::size_t>(rows.raster.width())});
            PackRow(rows);
        }
        const int wanted = repeat && up ? PNG_FILTER_UP : PNG_FILTER_NONE;
        if (y > 0 && wanted != filter) {
            png_set_filter(png, PNG_FILTER_TYPE_BASE, wanted);
            filter = wanted;
        }
        png_write_row(png, rows.packed);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

std::optional<Error> WritePng(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    if (options.depth != 1 && options.depth != BitsPerByte)
        return Invalid("the PNG depth must be 1 or 8 bits, not " + std::to_string(options.depth));
    Turned t;
    if (auto bad = Prepare(Format::Png, symbol, options, t))
        return bad;
    const PixelRows raster(t.view, t.layout);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(raster.width()));
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(raster.width()));
    // pHYs holds at most 2^31 - 1 pixels per metre.
    const std::uint32_t ppm = PixelsPerMetre(options.dpi, PNG_UINT_31_MAX);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool palette = options.foreground != Black || options.background != White;
    const Rows rows{raster, pixels.data(), packed.data(), options.depth, palette};
    const bool ok = info && EncodePng(png, info, &out, rows, options, ppm);
    png_destroy_write_struct(&png, &info);
    if (!ok)
        return Error{ErrorCode::OutOfMemory, "out of memory while encoding the PNG image"};
    return std::nullopt;
}

} // namespace ecc200
