#include "output/png.h"

#include "output/deflate.h"
#include "output/page.h"

#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace ecc200 {

namespace {

constexpr int BitsPerByte = 8;
constexpr std::uint32_t MaxPixelsPerMetre = 2147483647; // pHYs holds 31 bits
constexpr std::uint8_t Grey = 0, Palette = 3;

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < BitsPerByte; ++k)
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void Word(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= BitsPerByte)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A chunk: its length, type and data, and the CRC of type and data.
void Chunk(std::string& out, const char* type, const std::string& data)
{
    Word(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out += type;
    out += data;
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t k = from; k < out.size(); ++k)
        crc = CrcTable[(crc ^ static_cast<std::uint8_t>(out[k])) & 0xFF] ^ (crc >> BitsPerByte);
    Word(out, crc ^ 0xFFFFFFFFU);
}

// Every row behind its filter byte (0, none), packed by PackRow: grey sets
// the bit of a light pixel, a palette that of a dark one.
std::vector<std::uint8_t> Scanlines(const Raster& raster, bool palette, std::size_t rowBytes)
{
    std::vector<std::uint8_t> lines(rowBytes * static_cast<std::size_t>(raster.height));
    const auto width = static_cast<std::size_t>(raster.width);
    for (int y = 0; y < raster.height; ++y)
        PackRow(raster.pixels.data() + width * static_cast<std::size_t>(y), raster.width,
                lines.data() + rowBytes * static_cast<std::size_t>(y) + 1, !palette);
    return lines;
}

} // namespace

Result<std::string> Png(const Symbol& symbol, const OutputOptions& options) noexcept
{
    auto raster = rasterize(symbol, options);
    if (!raster)
        return raster.error();
    try {
        const Colour& f = options.foreground;
        const Colour& b = options.background;
        const bool palette = f != Black || b != White;
        std::string out = "\x89PNG\r\n\x1a\n";
        std::string header;
        Word(header, static_cast<std::uint32_t>(raster->width));
        Word(header, static_cast<std::uint32_t>(raster->height));
        header += {1, static_cast<char>(palette ? Palette : Grey), 0, 0, 0}; // 1 bit, deflate, no interlace
        Chunk(out, "IHDR", header);
        if (palette) {
            Chunk(out, "PLTE",
                  {static_cast<char>(b.red), static_cast<char>(b.green), static_cast<char>(b.blue),
                   static_cast<char>(f.red), static_cast<char>(f.green), static_cast<char>(f.blue)});
            if (b.alpha != 255 || f.alpha != 255)
                Chunk(out, "tRNS", {static_cast<char>(b.alpha), static_cast<char>(f.alpha)});
        }
        const std::uint32_t perMetre = PixelsPerMetre(options.dpi, MaxPixelsPerMetre);
        std::string density;
        Word(density, perMetre);
        Word(density, perMetre);
        density.push_back(1); // per metre
        Chunk(out, "pHYs", density);
        const std::size_t rowBytes = 1 + (static_cast<std::size_t>(raster->width) + BitsPerByte - 1) / BitsPerByte;
        std::string compressed;
        AppendZlibStream(Scanlines(*raster, palette, rowBytes), rowBytes, compressed);
        Chunk(out, "IDAT", compressed);
        Chunk(out, "IEND", "");
        return out;
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

#if !ECC200_OUTPUT_LIBPNG
// The writer of Format::Png where libpng is not found (output/libpng.cpp
// where it is): one bit a pixel.
std::optional<Error> WritePng(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    if (options.depth == 8)
        return Invalid("this build writes PNG without libpng, one bit a pixel: a depth of 8 bits needs libpng");
    if (options.depth != 1)
        return Invalid("the PNG depth must be 1 or 8 bits, not " + std::to_string(options.depth));
    Turned checked; // the checks of the format, as libpng's writer makes them
    if (auto bad = Prepare(Format::Png, symbol, options, checked))
        return bad;
    auto file = Png(symbol, options);
    if (!file)
        return file.error();
    out.put(*file);
    return std::nullopt;
}
#endif

} // namespace ecc200
