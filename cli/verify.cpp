#include "cli/verify.h"

#include "cli/failure.h"

#include <ZXing/ReadBarcode.h>
#include <dmtx.h>

#include <optional>
#include <string>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr int LargestSide = 144;
// The drawing zxing-cpp reads: two pixels a module and a one-module quiet
// zone, the least at which it reads a clean drawing as a pure image.
constexpr int VerifyScale = 2;
constexpr int VerifyQuietZone = 1;
constexpr unsigned FullAlpha = 255;

struct Grey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 0 black, 255 white
};

// A colour over white, as the luminance a reader sees (ITU-R BT.601 weights).
std::uint8_t Luminance(const Colour& c)
{
    const auto over = [&](unsigned channel) {
        return (channel * c.alpha + FullAlpha * (FullAlpha - c.alpha)) / FullAlpha;
    };
    return static_cast<std::uint8_t>((299 * over(c.red) + 587 * over(c.green) + 114 * over(c.blue)) / 1000);
}

Grey FromRaster(const Raster& raster, const Layout& layout)
{
    Grey image{raster.width(), raster.height(), {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const std::uint8_t dark = Luminance(layout.foreground);
    const std::uint8_t light = Luminance(layout.background);
    for (int y = 0; y < image.height; ++y) {
        const std::span row(image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                            static_cast<std::size_t>(image.width));
        raster.row(y, row);
        for (std::uint8_t& p : row)
            p = p ? dark : light;
    }
    return image;
}

// The symbol in the output's colours (PBM, txt and the terminal: black on
// white), upright, at VerifyScale pixels a module.
Layout VerifiedLayout(const Layout& output, Format format)
{
    Layout layout{.scale = VerifyScale, .quietZone = VerifyQuietZone};
    if (formatInfo(format).colours) {
        layout.foreground = output.foreground;
        layout.background = output.background;
    }
    return layout;
}

std::optional<std::string> ReadZxing(const Grey& image)
{
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    const auto options = ZXing::DecodeHints()
                             .setFormats(ZXing::BarcodeFormat::DataMatrix)
                             .setIsPure(true)
                             .setTryHarder(false)
                             .setTryRotate(false)
                             .setTryDownscale(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, options);
    if (!result.isValid())
        return std::nullopt;
    const auto& bytes = result.bytes();
    return std::string(bytes.begin(), bytes.end());
}

// libdmtx gets the symbol's data modules as its sampling of a drawing would
// give them (the mapping matrix: each region's modules inside its finder and
// clock track, the regions side by side, top row first) and does the rest
// itself: module placement, Reed-Solomon check and decoding of the data.
std::optional<std::string> ReadDmtx(const Symbol& symbol)
{
    const int sizeIdx = getSizeIdxFromSymbolDimension(symbol.rows, symbol.cols);
    if (sizeIdx == DmtxUndefined)
        return std::nullopt;
    const int mappingRows = dmtxGetSymbolAttribute(DmtxSymAttribMappingMatrixRows, sizeIdx);
    const int mappingCols = dmtxGetSymbolAttribute(DmtxSymAttribMappingMatrixCols, sizeIdx);
    const Dimensions region = symbol.regionSize;
    if (mappingRows != symbol.regions.rows * region.rows || mappingCols != symbol.regions.cols * region.cols)
        return std::nullopt;
    DmtxMessage* message = dmtxMessageCreate(sizeIdx, DmtxFormatMatrix);
    if (message == nullptr)
        return std::nullopt;
    for (int row = 0; row < mappingRows; ++row) {
        const int symbolRow = row / region.rows * (region.rows + 2) + 1 + row % region.rows;
        unsigned char* out = message->array + static_cast<std::size_t>(row) * mappingCols;
        for (int col = 0; col < mappingCols; ++col) {
            const int symbolCol = col / region.cols * (region.cols + 2) + 1 + col % region.cols;
            out[col] = DmtxModuleAssigned | (symbol.dark(symbolRow, symbolCol) ? DmtxModuleOnRGB : DmtxModuleOff);
        }
    }
    // A message that does not decode is freed by libdmtx itself.
    DmtxMessage* decoded = dmtxDecodePopulatedArray(sizeIdx, message, DmtxUndefined);
    if (decoded == nullptr)
        return std::nullopt;
    std::string text(reinterpret_cast<const char*>(decoded->output), static_cast<std::size_t>(decoded->outputIdx));
    dmtxMessageDestroy(&decoded);
    return text;
}

std::string WhatWasRead(const std::optional<std::string>& text, std::string_view expected, const char* nothing)
{
    if (!text)
        return nothing;
    return "read " + std::to_string(text->size()) + " bytes" +
           (text->size() == expected.size() ? " that differ" : " instead of " + std::to_string(expected.size()));
}

} // namespace

void Verify(const Symbol& symbol, std::string_view expected, const Layout& output, Format format, Dm144Order order)
{
    const Layout layout = VerifiedLayout(output, format);
    const Grey image = FromRaster(Raster(symbol, layout), layout);
    const bool largest = symbol.rows == LargestSide;
    std::string failures;
    if (!largest || order == Dm144Order::Industry) {
        if (const auto text = ReadZxing(image); text != expected)
            failures += "zxing-cpp " + WhatWasRead(text, expected, "found no symbol");
    }
    // libdmtx reads no DMRE size (ISO/IEC 21471): zxing-cpp alone checks those.
    if (!symbol.dmre && (!largest || order == Dm144Order::Iso)) {
        if (const auto text = ReadDmtx(symbol); text != expected)
            failures += (failures.empty() ? "" : ", ") + std::string("libdmtx ") +
                        WhatWasRead(text, expected, "decoded nothing");
    }
    if (!failures.empty())
        throw Failure(ExitStatus::Verify, "the symbol does not read back (" + failures + "); no file written");
}

} // namespace ecc200::cli
