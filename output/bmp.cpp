// BMP: a Windows bitmap of 1 or 8 bits a pixel with its palette.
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

void PackRow(const std::uint8_t* pixels, int width, std::uint8_t* packed, bool lightSet)
{
    // Eight pixel bytes (0 or 1, the first at the lowest address) as one
    // byte, the first in the top bit: the multiply moves the bit of byte i
    // to bit 63 - i without carries, so the top byte holds the eight in order.
    constexpr std::uint64_t LowBits = 0x0101010101010101U;
    constexpr std::uint64_t Gather = 0x8040201008040201U;
    const std::uint8_t flip = lightSet ? 0xFF : 0;
    const int whole = width / BitsPerByte;
    for (int k = 0; k < whole; ++k) {
        std::uint64_t eight = 0;
        for (int i = 0; i < BitsPerByte; ++i)
            eight |= static_cast<std::uint64_t>(pixels[k * BitsPerByte + i]) << (BitsPerByte * i);
        packed[k] = static_cast<std::uint8_t>((((eight & LowBits) * Gather) >> (64 - BitsPerByte)) ^ flip);
    }
    if (whole * BitsPerByte == width)
        return;
    unsigned last = 0;
    for (int x = whole * BitsPerByte; x < width; ++x)
        last |= ((pixels[x] != 0) != lightSet ? 1U : 0U) << (BitsPerByte - 1 - x % BitsPerByte);
    packed[whole] = static_cast<std::uint8_t>(last);
}

std::uint32_t PixelsPerMetre(float dpi)
{
    constexpr double MetresPerInch = 0.0254;
    const double ppm = std::round(static_cast<double>(dpi) / MetresPerInch);
    return ppm > 0xFFFFFFFFU ? 0xFFFFFFFFU : static_cast<std::uint32_t>(ppm);
}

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

} // namespace ecc200
