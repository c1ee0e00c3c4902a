// ZPL II: the image as one ^GFA graphic field in a label of its size.
#include "output/page.h"
#include "output/print_files.h"

#include <string>
#include <vector>

namespace ecc200 {

namespace {

constexpr int BitsPerByte = 8;
constexpr int MaxSmallCount = 19;  // G..Y
constexpr int CountStep = 20;      // g..z count 20, 40, .. 400
constexpr int MaxLargeCount = 400; // z
constexpr int LongestRepeat = MaxLargeCount + MaxSmallCount;

// Digits repeated n times (n >= 1) in ZPL's form: a count, then the digit.
void AppendRun(char digit, int n, std::string& out)
{
    while (n > 0) {
        const int k = n > LongestRepeat ? LongestRepeat : n;
        n -= k;
        if (k <= 2) { // a count costs as much as the digits
            out.append(static_cast<std::size_t>(k), digit);
            continue;
        }
        if (k >= CountStep)
            out += static_cast<char>('g' + k / CountStep - 1);
        if (k % CountStep != 0)
            out += static_cast<char>('G' + k % CountStep - 1);
        out += digit;
    }
}

} // namespace

std::string ZplRow(std::string_view hex)
{
    std::size_t end = hex.size();
    while (end > 0 && hex[end - 1] == hex.back() && (hex.back() == '0' || hex.back() == 'F'))
        --end;
    std::string out;
    for (std::size_t k = 0; k < end;) {
        std::size_t run = k + 1;
        while (run < end && hex[run] == hex[k])
            ++run;
        AppendRun(hex[k], static_cast<int>(run - k), out);
        k = run;
    }
    if (end < hex.size())
        out += hex.back() == '0' ? ',' : '!';
    return out;
}

void AppendZpl(const PixelRows& rows, std::string& out)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    const int width = rows.width();
    const int bytesPerRow = (width + BitsPerByte - 1) / BitsPerByte;
    const long long total = static_cast<long long>(bytesPerRow) * rows.height();
    out += "^XA\n^PW" + std::to_string(width) + "\n^LL" + std::to_string(rows.height()) + "\n^LH0,0\n";
    out +=
        "^FO0,0^GFA," + std::to_string(total) + "," + std::to_string(total) + "," + std::to_string(bytesPerRow) + ",\n";
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width));
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(bytesPerRow));
    std::string hex(static_cast<std::size_t>(bytesPerRow) * 2, '0');
    std::string above;
    for (int y = 0; y < rows.height(); ++y) {
        if (y > 0 && rows.sameAsRowAbove(y)) {
            out += ":\n";
            continue;
        }
        rows.row(y, pixels);
        PackRow(pixels.data(), width, packed.data());
        for (int b = 0; b < bytesPerRow; ++b) {
            const unsigned byte = packed[static_cast<std::size_t>(b)];
            hex[static_cast<std::size_t>(2 * b)] = Digits[byte >> 4];
            hex[static_cast<std::size_t>(2 * b + 1)] = Digits[byte & 0xFU];
        }
        out += y > 0 && hex == above ? ":" : ZplRow(hex);
        out += '\n';
        above.swap(hex);
        hex.resize(above.size());
    }
    out += "^FS\n^XZ\n";
}

std::optional<Error> WriteZpl(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    return WriteRasterFile(Format::Zpl, symbol, options, out,
                           [](const PixelRows& rows, std::string& file) -> std::optional<Error> {
                               AppendZpl(rows, file);
                               return std::nullopt;
                           });
}

} // namespace ecc200
