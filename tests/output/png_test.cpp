// The PNG written without libpng (output/png.h): every chunk's CRC, the
// header, palette and density, and the rows inflated by zlib give back
// exactly the pixels of rasterize; the image read back by both readers.
#include "output/png.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>

namespace {

using namespace ecc200;

std::uint32_t Word(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(k)]);
    return v;
}

// The chunks by type, each CRC checked; IDAT as it stands.
std::map<std::string, std::string> Chunks(const std::string& png)
{
    std::map<std::string, std::string> chunks;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = Word(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        EXPECT_EQ(Word(png, at + 8 + length), crc) << type;
        chunks[type] = data;
        at += 12 + length;
    }
    return chunks;
}

TEST(Png, InflatesToTheRasterAndReadsBack)
{
    struct Case {
        const char* name;
        std::string data;
        OutputOptions options;
    };
    const Case cases[] = {
        {"MillimetresAt300", "Datamatrix", {}},
        {"WholePixels", "Hello, world", {.scale = 3, .quietZone = 2}},
        {"PaletteWithAlpha",
         "ABC123",
         {.scale = 2, .foreground = {26, 35, 126, 255}, .background = {255, 255, 255, 0}}},
        {"RotatedOddWidth", std::string(300, 'x'), {.scale = 2, .quietZone = 3, .rotation = Rotation::Clockwise90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.data);
        ASSERT_TRUE(symbol);
        const auto png = Png(*symbol, c.options);
        const auto raster = rasterize(*symbol, c.options);
        ASSERT_TRUE(png && raster);
        auto chunks = Chunks(*png);
        const std::string& header = chunks["IHDR"];
        ASSERT_EQ(header.size(), 13U);
        EXPECT_EQ(Word(header, 0), static_cast<std::uint32_t>(raster->width));
        EXPECT_EQ(Word(header, 4), static_cast<std::uint32_t>(raster->height));
        const bool palette = c.options.foreground != Black || c.options.background != White;
        EXPECT_EQ(header[8], 1);
        EXPECT_EQ(header[9], palette ? 3 : 0);
        EXPECT_EQ(chunks.count("PLTE"), palette ? 1U : 0U);
        EXPECT_EQ(chunks.count("tRNS"), c.options.background.alpha != 255 ? 1U : 0U);
        EXPECT_EQ(Word(chunks["pHYs"], 0), static_cast<std::uint32_t>(c.options.dpi / 0.0254 + 0.5));

        const std::size_t rowBytes = 1 + (static_cast<std::size_t>(raster->width) + 7) / 8;
        std::string rows(rowBytes * static_cast<std::size_t>(raster->height), '\0');
        uLongf size = rows.size();
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                             reinterpret_cast<const Bytef*>(chunks["IDAT"].data()), chunks["IDAT"].size()),
                  Z_OK);
        ASSERT_EQ(size, rows.size());
        test::GreyImage image{raster->width, raster->height, {}};
        for (int y = 0; y < raster->height; ++y) {
            ASSERT_EQ(rows[rowBytes * static_cast<std::size_t>(y)], 0); // filter: none
            for (int x = 0; x < raster->width; ++x) {
                const auto byte = static_cast<std::uint8_t>(rows[rowBytes * static_cast<std::size_t>(y) + 1 + x / 8]);
                const bool bit = ((byte >> (7 - x % 8)) & 1) != 0;
                const bool dark = palette ? bit : !bit;
                ASSERT_EQ(dark, raster->dark(x, y)) << x << ", " << y;
                image.pixels.push_back(dark ? 0 : 255);
            }
        }
        EXPECT_EQ(test::ReadWithZxing(image), c.data);
        EXPECT_EQ(test::ReadWithDmtx(image), c.data);
    }
}

} // namespace
