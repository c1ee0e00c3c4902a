#include "encoders.h"

#include <ecc200/ecc200.h>
#include <ecc200/kzpb7.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <dmtx.h>
#include <zint.h>

#include <cstdlib>

namespace bench {

namespace {

// zint restricted to square sizes, as ecc200 and libdmtx build them, unless
// told otherwise (0: any shape; DM_DMRE).
int Zint(const std::string& bytes, int inputMode, int shape = DM_SQUARE)
{
    zint_symbol* symbol = ZBarcode_Create();
    if (symbol == nullptr)
        return 0;
    symbol->symbology = BARCODE_DATAMATRIX;
    symbol->input_mode = inputMode;
    symbol->option_3 = shape;
    const int status =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    const int rows = status < ZINT_ERROR ? symbol->rows : 0;
    ZBarcode_Delete(symbol);
    return rows;
}

int ZintDefault(const std::string& bytes)
{
    return Zint(bytes, DATA_MODE);
}
int ZintFast(const std::string& bytes)
{
    return Zint(bytes, DATA_MODE | FAST_MODE);
}
int ZintAny(const std::string& bytes)
{
    return Zint(bytes, DATA_MODE, 0);
}
int ZintAnyFast(const std::string& bytes)
{
    return Zint(bytes, DATA_MODE | FAST_MODE, 0);
}
int ZintDmre(const std::string& bytes)
{
    return Zint(bytes, DATA_MODE, DM_DMRE);
}
int ZintDmreFast(const std::string& bytes)
{
    return Zint(bytes, DATA_MODE | FAST_MODE, DM_DMRE);
}
int ZintGs1(const std::string& bytes)
{
    return Zint(bytes, GS1_MODE);
}

// libdmtx always draws an image; one pixel per module and no margin make
// that image the module matrix.
int Dmtx(const std::string& bytes)
{
    DmtxEncode* encode = dmtxEncodeCreate();
    if (encode == nullptr)
        return 0;
    dmtxEncodeSetProp(encode, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(encode, DmtxPropMarginSize, 0);
    std::string copy = bytes; // the API takes a mutable buffer
    const bool ok = dmtxEncodeDataMatrix(encode, static_cast<int>(copy.size()),
                                         reinterpret_cast<unsigned char*>(copy.data())) == DmtxPass;
    const int rows = ok ? encode->region.symbolRows : 0;
    dmtxEncodeDestroy(&encode);
    return rows;
}

// Each byte as the character of the same code (ISO 8859-1), so that bytes
// 128..255 reach the writer as they stand; {0, 0} when it failed.
ecc200::Dimensions ZxingDimensions(const std::string& bytes)
{
    std::wstring text(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    try {
        const ZXing::BitMatrix matrix =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix).setMargin(0).encode(text, 0, 0);
        return {matrix.height(), matrix.width()};
    } catch (...) {
        return {};
    }
}

// zxing-cpp's writer chooses rectangles too and takes no shape option: a
// rectangle comes back as minus its rows, so size tables can tell.
int Zxing(const std::string& bytes)
{
    const ecc200::Dimensions d = ZxingDimensions(bytes);
    return d.rows == d.cols ? d.rows : -d.rows;
}

int Exported(const std::string& bytes)
{
    char* pattern = KZPB7bitpattern_datamatrix(const_cast<char*>(bytes.c_str()));
    if (pattern == nullptr)
        return 0;
    std::free(pattern);
    return KZPB7getSymbolRows();
}

// The standard road, asked for by name now that the optimal encoder is the default.
int Modern(const std::string& bytes)
{
    const auto symbol = ecc200::encode(std::string_view(bytes), {.encodation = ecc200::Encodation::Standard});
    return symbol ? symbol->rows : 0;
}

int Optimal(const std::string& bytes)
{
    const auto symbol = ecc200::encode(std::string_view(bytes), {.encodation = ecc200::Encodation::Optimal});
    return symbol ? symbol->rows : 0;
}

int EncodeWith(const std::string& bytes, const ecc200::EncodeOptions& options)
{
    const auto symbol = ecc200::encode(std::string_view(bytes), options);
    return symbol ? symbol->rows : 0;
}

int AnyShape(const std::string& bytes)
{
    return EncodeWith(bytes, {.shape = ecc200::Shape::Any});
}
int Dmre(const std::string& bytes)
{
    return EncodeWith(bytes, {.shape = ecc200::Shape::Any, .dmre = true});
}
int DigitalLink(const std::string& bytes)
{
    return EncodeWith(bytes, {.gs1DigitalLink = true});
}
int Gs1(const std::string& bytes)
{
    return EncodeWith(bytes, {.gs1 = true});
}

} // namespace

ecc200::Dimensions ZxingSymbol(const std::string& bytes)
{
    return ZxingDimensions(bytes);
}

ecc200::Dimensions OptimalAnyShape(const std::string& bytes)
{
    const auto symbol = ecc200::encode(std::string_view(bytes),
                                       {.shape = ecc200::Shape::Any, .encodation = ecc200::Encodation::Optimal});
    return symbol ? ecc200::Dimensions{symbol->rows, symbol->cols} : ecc200::Dimensions{};
}

const std::vector<Encoder>& RectangleEncoders()
{
    static const std::vector<Encoder> encoders{{"zint", true, ZintAny},
                                               {"zint FAST_MODE", true, ZintAnyFast},
                                               {"zxing-cpp", true, Zxing},
                                               {AnyShapeName, false, AnyShape}};
    return encoders;
}

const std::vector<Encoder>& DmreEncoders()
{
    static const std::vector<Encoder> encoders{
        {"zint DM_DMRE", true, ZintDmre}, {"zint DM_DMRE FAST_MODE", true, ZintDmreFast}, {DmreName, false, Dmre}};
    return encoders;
}

const std::vector<Encoder>& DigitalLinkEncoders()
{
    static const std::vector<Encoder> encoders{
        {"zint GS1_MODE", true, ZintGs1}, {"zint plain", true, ZintDefault}, {DigitalLinkName, false, DigitalLink}};
    return encoders;
}

const std::vector<Encoder>& Gs1Encoders()
{
    static const std::vector<Encoder> encoders{{"zint GS1_MODE", true, ZintGs1}, {Gs1Name, false, Gs1}};
    return encoders;
}

const std::vector<Encoder>& Encoders()
{
    static const std::vector<Encoder> encoders{
        {ZintName, true, ZintDefault},        {"zint FAST_MODE", true, ZintFast}, {"libdmtx", true, Dmtx},
        {"zxing-cpp", true, Zxing},           {ExportedName, false, Exported},    {StandardName, false, Modern},
        {OptimalEncoderName, false, Optimal},
    };
    return encoders;
}

} // namespace bench
