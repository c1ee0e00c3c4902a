// --verify's readers, the module ecc200-verify.so (cli/verify_readers.h):
// zxing-cpp and libdmtx, linked here and nowhere else in the tool.
#include "cli/verify_readers.h"

#include <ZXing/ReadBarcode.h>
#include <dmtx.h>

#include <vector>

namespace ecc200::cli {

namespace {

// What libdmtx is told FNC1 stands for (0.7.7 gives byte 0 whatever it is told).
constexpr int DmtxFnc1 = 0x1d;

std::optional<Reading> ReadZxing(const GreyImage& image)
{
    const ZXing::ImageView view(image.pixels, image.width, image.height, ZXing::ImageFormat::Lum);
    const auto options = ZXing::DecodeHints()
                             .setFormats(ZXing::BarcodeFormat::DataMatrix)
                             .setIsPure(true)
                             .setTryHarder(false)
                             .setBinarizer(ZXing::Binarizer::BoolCast)
                             .setTryRotate(false)
                             .setTryDownscale(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, options);
    if (!result.isValid())
        return std::nullopt;
    const auto& bytes = result.bytes();
    const ZXing::ByteArray eci = result.bytesECI();
    return Reading{std::string(bytes.begin(), bytes.end()),
                   std::string(eci.begin(), eci.end()),
                   result.symbologyIdentifier(),
                   result.sequenceIndex(),
                   result.sequenceSize(),
                   result.sequenceId(),
                   result.readerInit()};
}

std::optional<std::string> Output(DmtxMessage* decoded)
{
    if (decoded == nullptr)
        return std::nullopt;
    std::string text(reinterpret_cast<const char*>(decoded->output), static_cast<std::size_t>(decoded->outputIdx));
    dmtxMessageDestroy(&decoded);
    return text;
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
    return Output(dmtxDecodePopulatedArray(sizeIdx, message, DmtxFnc1));
}

// libdmtx's own search of the image: the first symbol it finds, decoded.
std::optional<std::string> ReadDmtxImage(const GreyImage& image)
{
    std::vector<unsigned char> pixels(image.pixels,
                                      image.pixels + static_cast<std::size_t>(image.width) * image.height);
    DmtxImage* img = dmtxImageCreate(pixels.data(), image.width, image.height, DmtxPack8bppK);
    if (img == nullptr)
        return std::nullopt;
    dmtxImageSetProp(img, DmtxPropImageFlip, DmtxFlipNone);
    std::optional<std::string> text;
    if (DmtxDecode* decode = dmtxDecodeCreate(img, 1)) {
        if (DmtxRegion* region = dmtxRegionFindNext(decode, nullptr)) {
            text = Output(dmtxDecodeMatrixRegion(decode, region, DmtxFnc1));
            dmtxRegionDestroy(&region);
        }
        dmtxDecodeDestroy(&decode);
    }
    dmtxImageDestroy(&img);
    return text;
}

} // namespace

} // namespace ecc200::cli

const ecc200::cli::VerifyReaders* ecc200_verify_readers()
{
    static constexpr ecc200::cli::VerifyReaders readers{ecc200::cli::VerifyReadersLayout, ECC200_VERSION_STRING,
                                                        &ecc200::cli::ReadZxing, &ecc200::cli::ReadDmtx,
                                                        &ecc200::cli::ReadDmtxImage};
    return &readers;
}
