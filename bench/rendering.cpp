#include "rendering.h"

#include "faces/kzpb7/bitmap.h"
#include "faces/kzpb7/settings.h"
#include "render/layout.h"
#include <ecc200/ecc200.h>
#include <ecc200/kzpb7.h>

#include <gdiplus.h>
#include <zint.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

namespace bench {

namespace {

constexpr float ZintScale = 6.0F; // zint's raster X-dimension is 2 x scale pixels
constexpr int QuietZoneModules = 5;

ecc200::PixelSize CreateCodeSize(const std::string& bytes)
{
    const auto symbol = ecc200::encode(std::string_view(bytes));
    if (!symbol)
        return {};
    return ecc200::BitmapPixelSize(RenderDpi, ecc200::DefaultModuleSize, ecc200::DefaultMargin, ecc200::DefaultMargin,
                                   symbol->rows, symbol->cols);
}

// One buffer of ecc200's bitmap size per input, made outside the timing.
std::vector<std::uint32_t>& FloorBuffer(const std::string& bytes)
{
    static std::map<const std::string*, std::vector<std::uint32_t>> buffers;
    auto it = buffers.find(&bytes);
    if (it == buffers.end()) {
        const ecc200::PixelSize size = CreateCodeSize(bytes);
        it = buffers
                 .emplace(&bytes, std::vector<std::uint32_t>(static_cast<std::size_t>(size.width) *
                                                             static_cast<std::size_t>(size.height)))
                 .first;
    }
    return it->second;
}

int Floor(const std::string& bytes)
{
    std::vector<std::uint32_t>& pixels = FloorBuffer(bytes);
    std::memset(pixels.data(), 0xFF, pixels.size() * sizeof(std::uint32_t));
    asm volatile("" : : "r"(pixels.data()) : "memory");
    return pixels.empty() ? 0 : static_cast<int>(pixels.size());
}

int ZintBitmap(const std::string& bytes)
{
    zint_symbol* symbol = ZBarcode_Create();
    if (symbol == nullptr)
        return 0;
    symbol->symbology = BARCODE_DATAMATRIX;
    symbol->input_mode = DATA_MODE | FAST_MODE;
    symbol->option_3 = DM_SQUARE;
    symbol->scale = ZintScale;
    symbol->whitespace_width = QuietZoneModules;
    symbol->whitespace_height = QuietZoneModules;
    const int status = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), 0);
    const int width = status < ZINT_ERROR ? symbol->bitmap_width : 0;
    ZBarcode_Delete(symbol);
    return width;
}

// The input's symbol with every module light, made once.
const ecc200::ModuleGrid& BlankGrid(const std::string& bytes)
{
    static std::map<const std::string*, ecc200::ModuleGrid> grids;
    auto it = grids.find(&bytes);
    if (it == grids.end()) {
        ecc200::ModuleGrid grid;
        if (const auto symbol = ecc200::encode(std::string_view(bytes))) {
            grid = *symbol;
            std::fill(grid.modules.begin(), grid.modules.end(), ecc200::LightModule);
        }
        it = grids.emplace(&bytes, std::move(grid)).first;
    }
    return it->second;
}

int BlankPage(const std::string& bytes)
{
    const bool started = GraphicsStarted();
    const ecc200::ModuleGrid& grid = BlankGrid(bytes);
    std::unique_ptr<Gdiplus::Bitmap> bitmap(
        ecc200::DrawSymbol(grid, {ecc200::DefaultModuleSize, ecc200::DefaultMargin, ecc200::DefaultMargin}, RenderDpi));
    return started && grid.rows > 0 && bitmap != nullptr ? ReadOut(*bitmap) : 0;
}

int CreateCode(const std::string& bytes)
{
    KZPB7setDataToEncode(const_cast<char*>(bytes.c_str()));
    Gdiplus::Bitmap* bitmap = KZPB7createCode(RenderDpi);
    if (bitmap == nullptr)
        return 0;
    const int width = ReadOut(*bitmap);
    delete bitmap;
    return width;
}

} // namespace

std::vector<Input> RenderInputs()
{
    std::vector<Input> inputs;
    for (Input& input : InputClasses())
        if (input.name == "Datamatrix" || input.name == "3116 digits")
            inputs.push_back(std::move(input));
    return inputs;
}

const std::vector<Encoder>& Renderers()
{
    static const std::vector<Encoder> renderers{{FloorName, false, Floor},
                                                {BlankPageName, false, BlankPage},
                                                {ZintBitmapName, true, ZintBitmap},
                                                {CreateCodeName, false, CreateCode}};
    return renderers;
}

bool GraphicsStarted()
{
    static const bool started = [] {
        delete KZPB7createCode(RenderDpi); // starts GDI+, as the first call does
        return true;
    }();
    return started;
}

int ReadOut(Gdiplus::Bitmap& bitmap)
{
    Gdiplus::BitmapData data{};
    if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return 0;
    const int width = static_cast<int>(data.Width);
    bitmap.UnlockBits(&data);
    return width;
}

int DarkModules(const std::string& bytes)
{
    const auto symbol = ecc200::encode(std::string_view(bytes));
    return symbol ? static_cast<int>(std::count(symbol->modules.begin(), symbol->modules.end(), ecc200::DarkModule))
                  : 0;
}

} // namespace bench
