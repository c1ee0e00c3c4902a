/*
 * Turns codeword lists, module patterns and rasters into forms the tests can compare, and reads
 * symbols back by three separate roads. A pattern is first drawn as a grey image, optionally
 * degraded by a blur or a camera simulation, and then handed to ZXing or libdmtx. ReadBackFailure
 * joins these steps for a whole symbol and puts both answers in its failure text. ReadCodewords
 * needs no image: it takes the modules themselves and undoes the placement, so it shows raw
 * codewords where the two libraries show a decoded message.
 */
#include "support/test_support.h"

#include "sizes/symbol_sizes.h"

#include <ZXing/ReadBarcode.h>
#include <dmtx.h>

#include <algorithm>
#include <charconv>
#include <random>
#include <sstream>

namespace ecc200::test {

// Reading stops at the first token that is not a number, so "142 x 186" gives just 142. Values are
// cut to eight bits: 256 would come out as 0.
std::vector<std::uint8_t> Codewords(std::string_view decimals)
{
    std::vector<std::uint8_t> out;
    std::istringstream in{std::string(decimals)};
    int value;
    while (in >> value)
        out.push_back(static_cast<std::uint8_t>(value));
    return out;
}

std::string Decimals(std::span<const std::uint8_t> codewords)
{
    std::string out;
    for (const std::uint8_t c : codewords) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(c);
    }
    return out;
}

// Where char is signed, bytes above 127 are negative in the text; the conversion to uint8_t brings
// them back to 128..255.
std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// `modules` must hold rows * cols characters, row after row with no separators; the length is not
// checked here.
GreyImage RenderModules(std::string_view modules, int rows, int cols, int scale, int quiet)
{
    GreyImage image;
    // The quiet zone counts on both sides: 10 columns with quiet 4 and scale 4 make (10 + 8) * 4 =
    // 72 pixels.
    image.width = (cols + 2 * quiet) * scale;
    image.height = (rows + 2 * quiet) * scale;
    // Starting all white leaves just the dark modules to draw; light modules and the quiet zone
    // are already right.
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 255);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (modules[static_cast<std::size_t>(r * cols + c)] == '1')
                for (int y = 0; y < scale; ++y)
                    for (int x = 0; x < scale; ++x)
                        image.pixels[static_cast<std::size_t>(((r + quiet) * scale + y) * image.width +
                                                              (c + quiet) * scale + x)] = 0;
    return image;
}

GreyImage Grey(const Raster& raster)
{
    GreyImage image{raster.width, raster.height, {}};
    image.pixels.reserve(raster.pixels.size());
    // Any non-zero raster value counts as dark, so the polarity turns round here.
    for (const std::uint8_t p : raster.pixels)
        image.pixels.push_back(p ? 0 : 255);
    return image;
}

GreyImage Blur(const GreyImage& image, int radius)
{
    // A box filter across, then down, each by running sums.
    const auto pass = [&](const std::vector<std::uint8_t>& in, int count, int length, std::size_t step,
                          std::size_t lineStep) {
        // Results go to a separate buffer because the windows of later pixels still need the
        // unblurred values.
        std::vector<std::uint8_t> out(in.size());
        for (int line = 0; line < count; ++line) {
            const std::size_t base = static_cast<std::size_t>(line) * lineStep;
            for (int k = 0; k < length; ++k) {
                const int lo = std::max(0, k - radius);
                const int hi = std::min(length - 1, k + radius);
                int sum = 0;
                for (int m = lo; m <= hi; ++m)
                    sum += in[base + static_cast<std::size_t>(m) * step];
                // Dividing by the pixels really in the window keeps the borders from darkening:
                // with radius 1 the first pixel is the mean of two, not three.
                out[base + static_cast<std::size_t>(k) * step] = static_cast<std::uint8_t>(sum / (hi - lo + 1));
            }
        }
        return out;
    };
    const auto width = static_cast<std::size_t>(image.width);
    GreyImage blurred = image;
    // Across, neighbours are 1 apart and lines `width` apart; down, the two strides and the two
    // counts change places. The second pass works on the result of the first, which makes the
    // window a square.
    blurred.pixels = pass(image.pixels, image.height, image.width, 1, width);
    blurred.pixels = pass(blurred.pixels, image.width, image.height, width, 1);
    return blurred;
}

GreyImage Camera(const GreyImage& image, int modulePixels)
{
    constexpr int PixelsPerModule = 6;
    // 24 pixels a module give f = 4; anything below 12 gives 1 and leaves the resolution as it is.
    const int f = std::max(1, modulePixels / PixelsPerModule);
    // Pixels that do not fill a whole f x f block at the right and bottom edges are dropped.
    GreyImage seen{image.width / f, image.height / f, {}};
    for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x) {
            int sum = 0;
            for (int a = 0; a < f; ++a)
                for (int b = 0; b < f; ++b)
                    sum += image.pixels[static_cast<std::size_t>(y * f + a) * image.width + x * f + b];
            seen.pixels.push_back(static_cast<std::uint8_t>(sum / (f * f)));
        }
    // The integer division gives radius 1, a window of 3 x 3 pixels.
    return Blur(seen, PixelsPerModule / 4);
}

std::optional<std::string> ReadWithZxing(const GreyImage& image)
{
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    // Not "pure": ZXing has to locate the symbol in the image instead of assuming an upright,
    // undamaged drawing.
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::DataMatrix).setIsPure(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    // bytes() is the raw message: bytes above 127 come back as they went in,
    // with no character-set conversion.
    const auto& bytes = result.bytes();
    return std::string(bytes.begin(), bytes.end());
}

std::optional<ZxingReading> ReadWithZxingFully(const GreyImage& image)
{
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::DataMatrix).setIsPure(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    const auto& bytes = result.bytes();
    // The values fill ZxingReading by position, so their order must follow the order of its
    // members.
    return ZxingReading{std::string(bytes.begin(), bytes.end()),
                        result.text(),
                        result.symbologyIdentifier(),
                        result.hasECI(),
                        result.readerInit(),
                        result.sequenceIndex(),
                        result.sequenceSize(),
                        result.sequenceId()};
}

std::string ReadBackFailure(const Symbol& symbol, std::string_view expected, bool gs1)
{
    const GreyImage image = RenderModules(symbol.bitPattern(), symbol.rows, symbol.cols);
    const auto zxing = ReadWithZxing(image);
    const auto dmtx = ReadWithDmtx(image, gs1);
    // An empty optional differs from every string, so a reader that finds nothing fails even when
    // `expected` is empty.
    if (zxing != expected || dmtx != expected)
        return "zxing-cpp: " + (zxing ? *zxing : "(nothing)") + "; libdmtx: " + (dmtx ? *dmtx : "(nothing)");
    return "";
}

std::optional<std::string> ReadWithDmtx(const GreyImage& image, bool gs1)
{
    DmtxImage* img =
        dmtxImageCreate(const_cast<unsigned char*>(image.pixels.data()), image.width, image.height, DmtxPack8bppK);
    if (img == nullptr)
        return std::nullopt;
    std::optional<std::string> text;
    DmtxDecode* dec = dmtxDecodeCreate(img, 1);
    if (dec != nullptr) {
        constexpr int GroupSeparator = 29;
        if (gs1)
            dmtxDecodeSetProp(dec, DmtxPropFnc1, GroupSeparator);
        // Wall-clock time: generous, for runs under Valgrind on a loaded machine
        // (a scan that finds nothing ends by itself long before).
        constexpr long ScanMilliseconds = 30000;
        DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), ScanMilliseconds);
        DmtxRegion* reg = dmtxRegionFindNext(dec, &timeout);
        if (reg != nullptr) {
            DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined);
            if (msg != nullptr) {
                // The length comes from outputIdx, so zero bytes in the message survive. The copy
                // must be made before the message is destroyed.
                text = std::string(reinterpret_cast<const char*>(msg->output), msg->outputIdx);
                dmtxMessageDestroy(&msg);
            }
            dmtxRegionDestroy(&reg);
        }
        dmtxDecodeDestroy(&dec);
    }
    dmtxImageDestroy(&img);
    if (gs1 && text) {
        // libdmtx gives every FNC1 back, the first one too.
        if (text->empty() || (*text)[0] != 29)
            return std::nullopt;
        // Dropping the leading separator lets a GS1 reading be compared with the same `expected`
        // as ZXing's.
        text->erase(0, 1);
    }
    return text;
}

// No error correction happens here: a wrong module in a frame gives nothing, but one in the data
// area comes back as a wrong codeword for the caller to notice.
std::optional<std::vector<std::uint8_t>> ReadCodewords(std::string_view modules, int rows, int cols)
{
    const SymbolSize* size = FindSize(rows, cols);
    // This length check keeps every index used below inside `modules`.
    if (size == nullptr || modules.size() != static_cast<std::size_t>(rows * cols))
        return std::nullopt;
    const int h = size->regionRows, w = size->regionCols;
    auto dark = [&](int y, int x) { return modules[static_cast<std::size_t>(y * cols + x)] == '1'; };
    for (int p = 0; p < size->regionsDown(); ++p) {
        for (int q = 0; q < size->regionsAcross(); ++q) {
            // Each region carries a frame one module wide on every side. With 14 x 14 regions, the
            // second one starts at 16.
            const int top = p * (h + 2), left = q * (w + 2);
            const int bottom = top + h + 1, right = left + w + 1;
            // The left side must be solid, while the right one is dark on odd rows.
            for (int k = 0; k < h + 2; ++k)
                if (!dark(top + k, left) || dark(top + k, right) != ((top + k) % 2 == 1))
                    return std::nullopt;
            // The bottom must be solid, while the top is dark on even columns.
            for (int k = 0; k < w + 2; ++k)
                if (!dark(bottom, left + k) || dark(top, left + k) != ((left + k) % 2 == 0))
                    return std::nullopt;
        }
    }
    // The placement depends on the size alone: build each size's once.
    static const std::vector<MappingMatrix> matrices = [] {
        // The list keeps the order of SymbolSizeTable, which the lookup through SizeIndex relies
        // on.
        std::vector<MappingMatrix> all;
        for (const SymbolSize& s : SymbolSizeTable)
            all.push_back(*CreateMappingMatrix(s.mappingRows(), s.mappingCols()));
        return all;
    }();
    const MappingMatrix* matrix = &matrices[static_cast<std::size_t>(SizeIndex(*size))];
    std::vector<std::uint8_t> codewords(static_cast<std::size_t>(size->total()), 0);
    for (int i = 0; i < matrix->rowCount; ++i) {
        for (int j = 0; j < matrix->columnCount; ++j) {
            const std::int32_t v = matrix->at(i, j);
            // Steps over the frames between regions: with h = 14, mapping row 13 is symbol row 14,
            // and row 14 is symbol row 17, past frame rows 15 and 16.
            const bool isDark = dark(i + 2 * (i / h) + 1, j + 2 * (j / w) + 1);
            // Values up to DarkCornerModule belong to no codeword; such a module has a fixed
            // colour, dark for DarkCornerModule itself and light for the lower ones.
            if (v <= DarkCornerModule) {
                if (isDark != (v == DarkCornerModule))
                    return std::nullopt;
                continue;
            }
            // Codewords and bits count from 1, and bit 1 is the most significant: bit 1 sets 0x80,
            // bit 8 sets 0x01.
            if (isDark)
                codewords[static_cast<std::size_t>(PlacedCodeword(v) - 1)] |=
                    static_cast<std::uint8_t>(0x80 >> (PlacedBit(v) - 1));
        }
    }
    return codewords;
}

// A seed repeats its text under one standard library, but the distribution's algorithm is left to
// the implementation, so another library may give other text. The range includes '~', which
// matters where tilde escapes are on.
std::string RandomPrintable(std::uint32_t seed, std::size_t length)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(32, 126);
    std::string s(length, ' ');
    for (char& c : s)
        c = static_cast<char>(dist(rng));
    return s;
}

// Counts the modules where a run starts, dark with no dark one to the left; a run never continues
// into the next row. The row 1101 has two.
int DarkRuns(const ModuleGrid& grid)
{
    int runs = 0;
    for (int i = 0; i < grid.rows; ++i)
        for (int j = 0; j < grid.cols; ++j)
            runs += grid.dark(i, j) && (j == 0 || !grid.dark(i, j - 1));
    return runs;
}

} // namespace ecc200::test
