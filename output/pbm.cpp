// PBM: the raster of the PNG output, 1 for black. P4 packs eight pixels a
// byte, the leftmost in the top bit; P1 writes digits, at most 70 a line.
// A row at a time, so that a large image takes one row of memory.
#include "output/page.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ecc200 {

namespace {
constexpr int PlainLineLength = 70;
constexpr int BitsPerByte = 8;
} // namespace

std::optional<Error> WritePbm(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    Turned t;
    if (auto bad = Prepare(Format::Pbm, symbol, options, t))
        return bad;
    const PixelRows raster(t.view, t.layout);
    const int width = raster.width();
    out.put(std::string(options.plainPbm ? "P1\n" : "P4\n") + std::to_string(width) + " " +
            std::to_string(raster.height()) + "\n");
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width));
    std::string line; // one row as the file carries it
    for (int y = 0; y < raster.height(); ++y) {
        raster.row(y, pixels);
        line.clear();
        if (options.plainPbm) {
            for (int x = 0; x < width; ++x) {
                line += pixels[static_cast<std::size_t>(x)] ? '1' : '0';
                if ((x + 1) % PlainLineLength == 0 || x + 1 == width)
                    line += '\n';
            }
        } else {
            line.assign(static_cast<std::size_t>((width + BitsPerByte - 1) / BitsPerByte), '\0');
            for (int x = 0; x < width; ++x)
                if (pixels[static_cast<std::size_t>(x)])
                    line[static_cast<std::size_t>(x / BitsPerByte)] |= static_cast<char>(0x80U >> (x % BitsPerByte));
        }
        out.put(line);
    }
    return std::nullopt;
}

} // namespace ecc200
