// The one PNG writer (Format::Png), for every build: the page of the pixel
// rule (render/pixels.h), 1 or 8 bits a pixel; black on white as greyscale,
// other colours as a two-entry palette (0 the background, 1 the foreground)
// with their alpha in tRNS when either is not opaque; the dpi in pHYs; the
// rows compressed by output/zlib_stream.h as they are made. 8-bit rows: a
// pixel row that repeats the one above goes through the Up filter, which
// makes it all zeros, every other row as it stands (None). 1-bit rows all as
// they stand: a repeated row is then a match of the row above.
#include "output/page.h"
#include "output/zlib_stream.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ecc200 {

namespace {

constexpr int BitsPerByte = 8;
constexpr std::uint32_t MaxPixelsPerMetre = 2147483647; // pHYs holds 31 bits
constexpr std::uint8_t Grey = 0, Palette = 3;
constexpr std::uint8_t FilterNone = 0, FilterUp = 2;
constexpr std::uint8_t BlackGrey = 0, WhiteGrey = 255, Opaque = 255;
constexpr std::size_t IdatBytes = 65536; // an IDAT chunk is written once this much is ready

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

std::uint32_t Crc(std::uint32_t crc, std::string_view bytes)
{
    for (const char c : bytes)
        crc = CrcTable[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF] ^ (crc >> BitsPerByte);
    return crc;
}

// A chunk: its length and type, its data as they stand, and the CRC of type
// and data.
void Chunk(OutputSink& out, const char* type, std::string_view data)
{
    std::string head;
    Word(head, static_cast<std::uint32_t>(data.size()));
    head += type;
    out.put(head);
    if (!data.empty())
        out.put(data);
    std::string crc;
    Word(crc, Crc(Crc(0xFFFFFFFFU, head.substr(4)), data) ^ 0xFFFFFFFFU);
    out.put(crc);
}

// One row of pixels (1 dark) into `packed` as the PNG carries it: 8 bits,
// grey 0 black and 255 white, or palette index 1 the foreground; 1 bit by
// the one row packer, grey setting the bit of a light pixel.
void PackPngRow(std::span<const std::uint8_t> pixels, int depth, bool palette, std::uint8_t* packed)
{
    const auto width = static_cast<int>(pixels.size());
    if (depth != BitsPerByte) {
        PackRow(pixels.data(), width, packed, !palette);
        return;
    }
    const std::uint8_t dark = palette ? 1 : BlackGrey;
    const std::uint8_t light = palette ? 0 : WhiteGrey;
    for (int x = 0; x < width; ++x)
        packed[x] = pixels[static_cast<std::size_t>(x)] ? dark : light;
}

void Header(OutputSink& out, const PixelRows& raster, int depth, bool palette, const OutputOptions& options)
{
    std::string header;
    Word(header, static_cast<std::uint32_t>(raster.width()));
    Word(header, static_cast<std::uint32_t>(raster.height()));
    header += {static_cast<char>(depth), static_cast<char>(palette ? Palette : Grey), 0, 0, 0}; // deflate, no interlace
    Chunk(out, "IHDR", header);
    const Colour& f = options.foreground;
    const Colour& b = options.background;
    if (palette) {
        const char entries[] = {static_cast<char>(b.red), static_cast<char>(b.green), static_cast<char>(b.blue),
                                static_cast<char>(f.red), static_cast<char>(f.green), static_cast<char>(f.blue)};
        Chunk(out, "PLTE", {entries, sizeof entries});
        if (b.alpha != Opaque || f.alpha != Opaque) {
            const char alpha[] = {static_cast<char>(b.alpha), static_cast<char>(f.alpha)};
            Chunk(out, "tRNS", {alpha, sizeof alpha});
        }
    }
    const std::uint32_t perMetre = PixelsPerMetre(options.dpi, MaxPixelsPerMetre);
    std::string density;
    Word(density, perMetre);
    Word(density, perMetre);
    density.push_back(1); // per metre
    Chunk(out, "pHYs", density);
}

// The rows, each behind its filter byte, compressed into IDAT chunks.
void Rows(OutputSink& out, const PixelRows& raster, int depth, bool palette)
{
    const auto width = static_cast<std::size_t>(raster.width());
    const std::size_t packedBytes = depth == BitsPerByte ? width : (width + BitsPerByte - 1) / BitsPerByte;
    std::vector<std::uint8_t> pixels(width);
    std::vector<std::uint8_t> line(1 + packedBytes);  // filter None and the packed row
    std::vector<std::uint8_t> zeros(1 + packedBytes); // filter Up of a repeated row
    line[0] = FilterNone;
    zeros[0] = FilterUp;
    const bool up = depth == BitsPerByte;
    ZlibStream stream(line.size(), depth);
    std::string idat;
    for (int y = 0; y < raster.height(); ++y) {
        const bool repeat = raster.sameAsRowAbove(y);
        if (!repeat) { // else the packed row above, as it stands
            raster.row(y, pixels);
            PackPngRow(pixels, depth, palette, line.data() + 1);
        }
        stream.add(repeat && up ? zeros : line, idat);
        if (idat.size() >= IdatBytes) {
            Chunk(out, "IDAT", idat);
            idat.clear();
        }
    }
    stream.finish(idat);
    Chunk(out, "IDAT", idat);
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
    const bool palette = options.foreground != Black || options.background != White;
    out.put("\x89PNG\r\n\x1a\n");
    Header(out, raster, options.depth, palette, options);
    Rows(out, raster, options.depth, palette);
    Chunk(out, "IEND", "");
    return std::nullopt;
}

} // namespace ecc200
