// PBM: the raster of the PNG output, 1 for black. P4 packs eight pixels a
// byte, the leftmost in the top bit; P1 writes digits, at most 70 a line.
#include "cli/outputs/output.h"

#include <string>
#include <vector>

namespace ecc200::cli {

namespace {
constexpr int PlainLineLength = 70;
constexpr int BitsPerByte = 8;
} // namespace

void WritePbm(const Symbol& symbol, const OutputSettings& settings, Sink& sink)
{
    const Raster raster(symbol, settings.layout);
    const int width = raster.width();
    sink.put(std::string(settings.plainPbm ? "P1\n" : "P4\n") + std::to_string(width) + " " +
             std::to_string(raster.height()) + "\n");
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width));
    std::vector<std::uint8_t> packed(static_cast<std::size_t>((width + BitsPerByte - 1) / BitsPerByte));
    for (int y = 0; y < raster.height(); ++y) {
        raster.row(y, pixels);
        if (settings.plainPbm) {
            for (int x = 0; x < width; ++x) {
                sink.put(pixels[static_cast<std::size_t>(x)] ? '1' : '0');
                if ((x + 1) % PlainLineLength == 0 || x + 1 == width)
                    sink.put('\n');
            }
            continue;
        }
        std::fill(packed.begin(), packed.end(), std::uint8_t{0});
        for (int x = 0; x < width; ++x)
            if (pixels[static_cast<std::size_t>(x)])
                packed[static_cast<std::size_t>(x / BitsPerByte)] |=
                    static_cast<std::uint8_t>(0x80U >> (x % BitsPerByte));
        sink.write(packed.data(), packed.size());
    }
}

} // namespace ecc200::cli
