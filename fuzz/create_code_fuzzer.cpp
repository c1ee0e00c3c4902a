// libFuzzer target for KZPB7createCode: the first 16 bytes are the dpi, the
// module size and the two margins (four native floats, so NaN, infinities,
// denormals and 1e30 all come up), the rest the data to store. Checked on
// every input: null exactly when the stored data do not fit (the size then
// unchanged); otherwise a bitmap object, the getters reporting the symbol,
// its status Ok exactly when the page has pixels, fits in 2^31 - 1 bytes and
// the dpi is positive and finite, and then the page size, the resolution, only black and white pixels and,
// where a module spans two pixels or more, each module's centre as the
// pattern says. Pages over a million pixels are not drawn here (too slow
// for fuzzing; the unit tests draw them); refused pages always are.
#include "api/pipeline.h"
#include "render/layout.h"
#include <ecc200/ecc200.h>
#include <ecc200/kzpb7.h>

#include <gdiplus.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t SettingsBytes = 4 * sizeof(float);
constexpr std::int64_t LargestBitmapBytes = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t LargestFuzzedPage = 1 << 20; // pixels
constexpr double MinModulePixels = 2;

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// A page with pixels that fits in 2^31 - 1 bytes of 32-bit pixels.
bool Allocatable(ecc200::PixelSize page)
{
    return page.width > 0 && page.height > 0 && page.height <= LargestBitmapBytes / (std::int64_t{page.width} * 4);
}

// What a bitmap needs to come back Ok: such a page and a resolution GDI+
// takes (a negative dpi times a negative page is a positive pixel size, but
// no resolution).
bool Drawable(ecc200::PixelSize page, float dpi)
{
    return Allocatable(page) && dpi > 0 && dpi <= std::numeric_limits<float>::max();
}

struct Inputs {
    float dpi, moduleSize, marginX, marginY;
};

void CheckModules(const ecc200::Symbol& symbol, const Inputs& in, const Gdiplus::BitmapData& data)
{
    const auto pixel = [&](double millimetres) {
        return static_cast<std::int64_t>(ecc200::MillimetresToPixels(millimetres, in.dpi));
    };
    for (int row = 0; row < symbol.rows; ++row)
        for (int column = 0; column < symbol.cols; ++column) {
            const std::int64_t x = pixel(in.marginX + (column + 0.5) * in.moduleSize);
            const std::int64_t y = pixel(in.marginY + (row + 0.5) * in.moduleSize);
            if (x < 0 || y < 0 || x >= data.Width || y >= data.Height)
                continue;
            const auto* line = static_cast<const std::uint8_t*>(data.Scan0) + y * data.Stride;
            Gdiplus::ARGB argb;
            std::memcpy(&argb, line + x * 4, sizeof argb);
            if ((argb == 0xFF000000u) != symbol.dark(row, column))
                Broken("a module's centre shows the wrong colour");
        }
}

void CheckPixels(Gdiplus::Bitmap& bitmap, const ecc200::Symbol& symbol, const Inputs& in)
{
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        Broken("a bitmap that is Ok cannot be locked");
    for (UINT y = 0; y < data.Height; ++y) {
        const auto* line = static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
        for (UINT x = 0; x < data.Width; ++x) {
            Gdiplus::ARGB argb;
            std::memcpy(&argb, line + x * 4, sizeof argb);
            if (argb != 0xFF000000u && argb != 0xFFFFFFFFu)
                Broken("a pixel is neither black nor white");
        }
    }
    const double modulePixels = ecc200::MillimetresToPixels(in.moduleSize, in.dpi);
    if (modulePixels >= MinModulePixels && in.marginX >= 0 && in.marginY >= 0)
        CheckModules(symbol, in, data);
    bitmap.UnlockBits(&data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < SettingsBytes || size > SettingsBytes + ecc200::MaxInputBytes + 100)
        return -1;
    Inputs in;
    std::memcpy(&in, bytes, SettingsBytes);
    std::vector<char> text(bytes + SettingsBytes, bytes + size);
    text.push_back('\0');
    KZPB7setModuleSize(in.moduleSize);
    KZPB7setMarginX(in.marginX);
    KZPB7setMarginY(in.marginY);
    KZPB7setDataToEncode(text.data()); // longer than 4094 bytes: the old data stay
    const std::string stored = KZPB7getDataToEncode();
    // As the KZPB7 functions encode: tilde escapes read, no macro codewords
    // (data that begin with a macro header get none).
    const auto symbol = ecc200::encode(stored, ecc200::ExportedOptions);
    if (symbol) {
        const auto page =
            ecc200::BitmapPixelSize(in.dpi, in.moduleSize, in.marginX, in.marginY, symbol->rows, symbol->cols);
        if (Allocatable(page) && std::int64_t{page.width} * page.height > LargestFuzzedPage)
            return 0;
    }
    const int rowsBefore = KZPB7getSymbolRows(), colsBefore = KZPB7getSymbolCols();
    std::unique_ptr<Gdiplus::Bitmap> bitmap(KZPB7createCode(in.dpi));
    if (!symbol) {
        if (bitmap)
            Broken("a bitmap for data that do not fit");
        if (KZPB7getSymbolRows() != rowsBefore || KZPB7getSymbolCols() != colsBefore)
            Broken("a null result changed the symbol size");
        return 0;
    }
    if (!bitmap)
        Broken("no bitmap object for data that fit");
    if (KZPB7getSymbolRows() != symbol->rows || KZPB7getSymbolCols() != symbol->cols)
        Broken("the getters do not report the symbol");
    const auto page =
        ecc200::BitmapPixelSize(in.dpi, in.moduleSize, in.marginX, in.marginY, symbol->rows, symbol->cols);
    const bool drawable = Drawable(page, in.dpi);
    if (drawable != (bitmap->GetLastStatus() == Gdiplus::Ok))
        Broken("the status does not say whether the page could be drawn");
    if (!drawable)
        return 0;
    if (bitmap->GetWidth() != static_cast<UINT>(page.width) || bitmap->GetHeight() != static_cast<UINT>(page.height))
        Broken("the bitmap has another size than its page");
    if (bitmap->GetHorizontalResolution() != in.dpi || bitmap->GetVerticalResolution() != in.dpi)
        Broken("the bitmap has another resolution");
    CheckPixels(*bitmap, *symbol, in);
    return 0;
}
