#include "cli/verify.h"

#include "cli/failure.h"

#include <ZXing/ReadBarcode.h>
#include <dmtx.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr int LargestSide = 144;
constexpr int VerifyScale = 4;         // pixels a module for the vector and text formats
constexpr int TextQuietZone = 2;       // modules, as the terminal draws
constexpr int DmtxMilliseconds = 5000; // per image, far more than a symbol takes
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

// The layout whose raster the readers see.
Layout VerifiedLayout(const Symbol& symbol, const OutputSettings& settings, Format format)
{
    Layout layout = settings.layout;
    if (format == Format::Txt || format == Format::Terminal)
        return {.scale = VerifyScale, .quietZone = TextQuietZone, .rotation = layout.rotation};
    if (format == Format::Pbm)
        layout.foreground = Black, layout.background = White;
    const bool raster = IsRaster(format);
    const Turned turned(symbol, layout);
    const PixelSize size = turned.imageSize();
    if (raster && size.width <= MaxVerifiedSide && size.height <= MaxVerifiedSide)
        return layout;
    // The same page at a few pixels a module.
    if (layout.scale > 0) {
        layout.scale = VerifyScale;
    } else {
        layout.dpi = static_cast<float>(VerifyScale * 25.4 / static_cast<double>(layout.moduleSize));
    }
    return layout;
}

std::optional<std::string> ReadZxing(const Grey& image)
{
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    const auto options = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::DataMatrix).setIsPure(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, options);
    if (!result.isValid())
        return std::nullopt;
    const auto& bytes = result.bytes();
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> ReadDmtx(Grey& image)
{
    DmtxImage* img = dmtxImageCreate(image.pixels.data(), image.width, image.height, DmtxPack8bppK);
    if (img == nullptr)
        return std::nullopt;
    std::optional<std::string> text;
    if (DmtxDecode* dec = dmtxDecodeCreate(img, 1)) {
        DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), DmtxMilliseconds);
        if (DmtxRegion* region = dmtxRegionFindNext(dec, &timeout)) {
            if (DmtxMessage* message = dmtxDecodeMatrixRegion(dec, region, DmtxUndefined)) {
                text = std::string(reinterpret_cast<const char*>(message->output), message->outputIdx);
                dmtxMessageDestroy(&message);
            }
            dmtxRegionDestroy(&region);
        }
        dmtxDecodeDestroy(&dec);
    }
    dmtxImageDestroy(&img);
    return text;
}

std::string WhatWasRead(const std::optional<std::string>& text, std::string_view expected)
{
    if (!text)
        return "found no symbol";
    return "read " + std::to_string(text->size()) + " bytes" +
           (text->size() == expected.size() ? " that differ" : " instead of " + std::to_string(expected.size()));
}

} // namespace

void Verify(const Symbol& symbol, std::string_view expected, const OutputSettings& settings, Format format,
            Dm144Order order)
{
    const Layout layout = VerifiedLayout(symbol, settings, format);
    Grey image = FromRaster(Raster(symbol, layout), layout);
    const bool largest = symbol.rows == LargestSide;
    std::string failures;
    if (!largest || order == Dm144Order::Industry) {
        if (const auto text = ReadZxing(image); text != expected)
            failures += "zxing-cpp " + WhatWasRead(text, expected);
    }
    // libdmtx reads no DMRE size (ISO/IEC 21471): zxing-cpp alone checks those.
    if (!symbol.dmre && (!largest || order == Dm144Order::Iso)) {
        if (const auto text = ReadDmtx(image); text != expected)
            failures += (failures.empty() ? "" : ", ") + std::string("libdmtx ") + WhatWasRead(text, expected);
    }
    if (!failures.empty())
        throw Failure(ExitStatus::Verify, "the symbol does not read back (" + failures + "); no file written");
}

} // namespace ecc200::cli
