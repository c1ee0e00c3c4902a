// The one PNG writer (output/png.cpp): every chunk's CRC, the header,
// palette and density, and the rows inflated by zlib, through their filters,
// give back exactly the pixels of rasterize at 1 and 8 bits; the image read
// back by both readers. The deflate compiled in (output/deflate.h), which
// builds without zlib compress with, inflates back by zlib.
#include "output/deflate.h"

#include <ecc200/output.h>

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace ecc200;

// Reads four bytes at `at` as a big-endian number, the byte order of PNG: 00 00 01 2C gives 300.
// The cast to an unsigned byte keeps values of 0x80 and above from being sign-extended into the
// higher bits.
std::uint32_t Word(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(k)]);
    return v;
}

// The chunks by type, each CRC checked; the IDAT chunks joined, `idats` of
// them.
std::map<std::string, std::string> Chunks(const std::string& png, int& idats)
{
    std::map<std::string, std::string> chunks;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Starts behind the eight signature bytes. A chunk is its data plus 12 bytes: length, type and
    // CRC of four each, so with fewer than 12 bytes left the walk ends.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = Word(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        // The CRC of a chunk covers its type and data but not its length field, hence the start at
        // `at + 4` and the count `length + 4`.
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        EXPECT_EQ(Word(png, at + 8 + length), crc) << type;
        // Appending in file order matters for IDAT: its chunks are pieces of one zlib stream,
        // which can be inflated only once joined.
        chunks[type] += data;
        idats += type == "IDAT" ? 1 : 0;
        at += 12 + length;
    }
    return chunks;
}

// The pixel x of an unfiltered row, dark or light, as `depth` and the
// colour type write it.
bool Dark(const std::uint8_t* row, int x, int depth, bool palette)
{
    // At 8 bits a pixel is one byte: palette index 1 is the foreground, while in grey 0 is black.
    if (depth == 8)
        return palette ? row[x] == 1 : row[x] == 0;
    // Packed pixels run from the highest bit down: x = 10 is bit 5 of byte 1. A set bit is the
    // foreground in a palette but white in grey, so the grey answer is inverted.
    const bool bit = ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
    return palette ? bit : !bit;
}

// Printable bytes in no order: a large symbol of irregular modules.
std::string Varied(std::size_t size)
{
    std::string data;
    // 167 leaves 72 modulo 95, which shares no factor with 95, so all 95 characters from 32 to 126
    // come up before the sequence repeats: space, 'h', 'Q' and so on.
    for (std::size_t k = 0; k < size; ++k)
        data.push_back(static_cast<char>(32 + k * 167 % 95));
    return data;
}

TEST(Png, InflatesToTheRasterAndReadsBack)
{
    struct Case {
        const char* name;
        std::string data;
        OutputOptions options;
        bool manyIdats = false; // more than the writer keeps for one IDAT chunk
    };
    const Case cases[] = {
        {"MillimetresAt300", "Datamatrix", {}},
        {"WholePixels", "Hello, world", {.scale = 3, .quietZone = 2}},
        {"PaletteWithAlpha",
         "ABC123",
         {.scale = 2, .foreground = {26, 35, 126, 255}, .background = {255, 255, 255, 0}}},
        {"RotatedOddWidth", std::string(300, 'x'), {.scale = 2, .quietZone = 3, .rotation = Rotation::Clockwise90}},
        {"EightBitGrey", "Eight bits", {.scale = 3, .quietZone = 1, .depth = 8}},
        {"EightBitPalette", "Eight bits", {.dpi = 600, .foreground = {200, 0, 0, 255}, .depth = 8}},
        {"ManyIdatChunks", Varied(1200), {.scale = 50, .depth = 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.data);
        ASSERT_TRUE(symbol);
        const auto file = png(*symbol, c.options);
        const auto raster = rasterize(*symbol, c.options);
        ASSERT_TRUE(file && raster);
        int idats = 0;
        // Not const, because the lookups below use operator[], which adds an empty entry for a
        // type the file lacks. The count() checks therefore look at PLTE and tRNS without creating
        // them.
        auto chunks = Chunks(*file, idats);
        EXPECT_EQ(idats > 1, c.manyIdats) << chunks["IDAT"].size();
        const std::string& header = chunks["IHDR"];
        ASSERT_EQ(header.size(), 13U);
        EXPECT_EQ(Word(header, 0), static_cast<std::uint32_t>(raster->width));
        EXPECT_EQ(Word(header, 4), static_cast<std::uint32_t>(raster->height));
        // Grey can stand for plain black on white alone; a change to either colour, its alpha
        // included, calls for a palette (colour type 3 instead of 0).
        const bool palette = c.options.foreground != Black || c.options.background != White;
        const int depth = c.options.depth;
        EXPECT_EQ(header[8], depth);
        EXPECT_EQ(header[9], palette ? 3 : 0);
        EXPECT_EQ(chunks.count("PLTE"), palette ? 1U : 0U);
        EXPECT_EQ(chunks.count("tRNS"), c.options.background.alpha != 255 ? 1U : 0U);
        // pHYs holds pixels per metre, rounded to a whole number: 300 dpi / 0.0254 is 11811.02,
        // stored as 11811.
        EXPECT_EQ(Word(chunks["pHYs"], 0), static_cast<std::uint32_t>(c.options.dpi / 0.0254 + 0.5));
        EXPECT_EQ(chunks["IEND"], "");

        const auto width = static_cast<std::size_t>(raster->width);
        // A row is one filter byte and then its pixels, padded to a whole byte: at 1 bit a width
        // of 10 takes 1 + 2 bytes.
        const std::size_t rowBytes = 1 + (depth == 8 ? width : (width + 7) / 8);
        std::string rows(rowBytes * static_cast<std::size_t>(raster->height), '\0');
        // On entry the room in the buffer, on return the bytes inflated. Too much data fails in
        // uncompress itself, too little in the size check after it.
        uLongf size = rows.size();
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                             reinterpret_cast<const Bytef*>(chunks["IDAT"].data()), chunks["IDAT"].size()),
                  Z_OK);
        ASSERT_EQ(size, rows.size());
        test::GreyImage image{raster->width, raster->height, {}};
        // PNG takes the row above the first one as zeros, so an Up filter on row 0 adds nothing.
        std::vector<std::uint8_t> above(rowBytes - 1, 0), row(rowBytes - 1);
        for (int y = 0; y < raster->height; ++y) {
            const auto* line =
                reinterpret_cast<const std::uint8_t*>(rows.data()) + rowBytes * static_cast<std::size_t>(y);
            ASSERT_TRUE(line[0] == 0 || (depth == 8 && line[0] == 2)) << "filter " << int{line[0]}; // None or Up
            // Up stores the difference from the byte above modulo 256; the cast wraps the sum the
            // same way, so 250 + 10 gives 4.
            for (std::size_t k = 0; k + 1 < rowBytes; ++k)
                row[k] = static_cast<std::uint8_t>(line[1 + k] + (line[0] == 2 ? above[k] : 0));
            for (int x = 0; x < raster->width; ++x) {
                const bool dark = Dark(row.data(), x, depth, palette);
                ASSERT_EQ(dark, raster->dark(x, y)) << x << ", " << y;
                image.pixels.push_back(dark ? 0 : 255);
            }
            // Up refers to the row above after its filter is undone, so the restored bytes are
            // kept, not `line`.
            above = row;
        }
        // Leaves the very large image of the 50-pixel modules out of the readers; its pixels were
        // compared with the raster above.
        if (raster->width <= 1000) {
            EXPECT_EQ(test::ReadWithZxing(image), c.data);
            EXPECT_EQ(test::ReadWithDmtx(image), c.data);
        }
    }
}

TEST(Png, TheDeflateCompiledInInflatesBack)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        std::size_t rowBytes;
    };
    std::vector<std::uint8_t> rows; // rows of 37 bytes, every third one new
    // Rows of a group of three are equal except where y is a multiple of 5: rows 3 and 4 are both
    // 7 + k, row 5 is 7 + 13k. So there are repeats of the row above as well as misses.
    for (int y = 0; y < 90; ++y)
        for (int k = 0; k < 37; ++k)
            rows.push_back(static_cast<std::uint8_t>(y / 3 * 7 + k * (y % 5 == 0 ? 13 : 1)));
    std::vector<std::uint8_t> far(70000); // rows wider than the window: runs only
    // Blocks of 300 counting bytes alternate with 600 zeros, so there are long runs to find
    // although the row above, 40000 bytes back, is out of reach of deflate's 32768-byte window.
    for (std::size_t k = 0; k < far.size(); ++k)
        far[k] = static_cast<std::uint8_t>(k / 300 % 3 == 0 ? k : 0);
    // A deflate match is at most 258 bytes long, so the run of 1000 needs several.
    const Case cases[] = {
        {"Empty", {}, 1},
        {"OneByte", {42}, 1},
        {"RunsLongerThanAMatch", std::vector<std::uint8_t>(1000, 0xFF), 1},
        {"RepeatedRows", rows, 37},
        {"RowBeyondTheWindow", far, 40000},
        {"EveryByteValue",
         [] {
             std::vector<std::uint8_t> v(256);
             for (int k = 0; k < 256; ++k)
                 v[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
             return v;
         }(),
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stream;
        AppendZlibStream(c.data, c.rowBytes, stream);
        // The spare byte gives the empty case a buffer to point to, and lets a stream one byte too
        // long show up as a difference in the comparison.
        std::vector<std::uint8_t> back(c.data.size() + 1);
        uLongf size = back.size();
        ASSERT_EQ(uncompress(back.data(), &size, reinterpret_cast<const Bytef*>(stream.data()), stream.size()), Z_OK);
        back.resize(size);
        EXPECT_EQ(back, c.data);
    }
}

} // namespace
