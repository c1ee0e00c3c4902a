// BMP: a Windows bitmap of 1 or 8 bits a pixel with its palette.
#include "output/page.h"
#include "output/print_files.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace ecc200 {

namespace {

constexpr int BitsPerByte = 8;
constexpr std::uint32_t FileHeaderBytes = 14;
constexpr std::uint32_t InfoHeaderBytes = 40;
constexpr int GreyLevels = 256;

void Put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFFU);
    out += static_cast<char>((value >> 8) & 0xFFU);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFFU);
    Put16(out, value >> 16);
}

void PutColour(std::string& out, Rgb c)
{
    out += static_cast<char>(c.blue);
    out += static_cast<char>(c.green);
    out += static_cast<char>(c.red);
    out += '\0';
}

} // namespace

void AppendBmp(const PixelRows& rows, float dpi, Rgb dark, Rgb light, int depth, std::string& out)
{
    const bool grey = depth == BitsPerByte && dark == Rgb{0, 0, 0} && light == Rgb{255, 255, 255};
    const std::uint32_t colours = grey ? GreyLevels : 2;
    const auto width = static_cast<std::uint32_t>(rows.width());
    const auto height = static_cast<std::uint32_t>(rows.height());
    const std::uint32_t rowBytes = (width * static_cast<std::uint32_t>(depth) + 31) / 32 * 4;
    const std::uint32_t offset = FileHeaderBytes + InfoHeaderBytes + 4 * colours;
    const std::uint32_t ppm = PixelsPerMetre(dpi);
    out += "BM";
    Put32(out, offset + rowBytes * height);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, InfoHeaderBytes);
    Put32(out, width);
    Put32(out, height); // positive: the rows bottom up
    Put16(out, 1);      // planes
    Put16(out, static_cast<std::uint32_t>(depth));
    Put32(out, 0); // no compression
    Put32(out, rowBytes * height);
    Put32(out, ppm);
    Put32(out, ppm);
    Put32(out, colours);
    Put32(out, 0); // every colour matters
    if (grey) {
        for (int level = 0; level < GreyLevels; ++level)
            PutColour(out, {static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                            static_cast<std::uint8_t>(level)});
    } else {
        PutColour(out, dark);
        PutColour(out, light);
    }
    // Index 0 dark, 1 light (grey: 0 and 255); the padding zeros.
    const std::uint8_t lightIndex = grey ? GreyLevels - 1 : 1;
    std::vector<std::uint8_t> pixels(width);
    const std::size_t body = out.size();
    out.resize(body + static_cast<std::size_t>(rowBytes) * height);
    auto* file = reinterpret_cast<std::uint8_t*>(out.data() + body);
    const std::uint8_t* above = nullptr;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Image row y is the file's row height - 1 - y.
        std::uint8_t* row = file + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        if (above && rows.sameAsRowAbove(static_cast<int>(y))) {
            std::memcpy(row, above, rowBytes);
        } else {
            rows.row(static_cast<int>(y), pixels);
            if (depth == BitsPerByte)
                for (std::uint32_t x = 0; x < width; ++x)
                    row[x] = pixels[x] ? 0 : lightIndex;
            else
                PackRow(pixels.data(), rows.width(), row, true);
        }
        above = row;
    }
}

std::optional<Error> WriteBmp(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    if (options.depth != 1 && options.depth != BitsPerByte)
        return Invalid("a BMP is of 1 or 8 bits a pixel, not " + std::to_string(options.depth));
    const Colour& f = options.foreground;
    const Colour& b = options.background;
    return WriteRasterFile(
        Format::Bmp, symbol, options, out, [&](const PixelRows& rows, std::string& file) -> std::optional<Error> {
            AppendBmp(rows, options.dpi, {f.red, f.green, f.blue}, {b.red, b.green, b.blue}, options.depth, file);
            return std::nullopt;
        });
}

} // namespace ecc200
