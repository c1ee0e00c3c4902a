#include "render/bitmap.h"

#include "render/layout.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

namespace ecc200 {

namespace {

// The dark modules among count (at most 64) from row on, bit i for row[i]:
// found without a branch per module, which random data would mispredict.
std::uint64_t DarkBits(const std::uint8_t* row, int count)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits |= std::uint64_t{row[i] == DarkModule} << i;
    return bits;
}

// One fill per dark module, row by row from the top, left to right.
void DrawModules(Gdiplus::Graphics& graphics, const Gdiplus::Brush& black, const ModuleGrid& symbol,
                 const PageLayout& layout)
{
    constexpr int word = 64;
    for (int row = 0; row < symbol.rows; ++row) {
        const float y = ModuleEdge(row, layout.moduleSize, layout.marginY);
        const std::uint8_t* modules = symbol.modules.data() + static_cast<std::size_t>(row) * symbol.cols;
        for (int base = 0; base < symbol.cols; base += word) {
            for (std::uint64_t bits = DarkBits(modules + base, std::min(word, symbol.cols - base)); bits != 0;
                 bits &= bits - 1) {
                const int column = base + std::countr_zero(bits);
                graphics.FillRectangle(&black, ModuleEdge(column, layout.moduleSize, layout.marginX), y,
                                       layout.moduleSize, layout.moduleSize);
            }
        }
    }
}

} // namespace

Gdiplus::Bitmap* DrawSymbol(const ModuleGrid& symbol, const PageLayout& layout, float dpi) noexcept
{
    const PixelSize page =
        BitmapPixelSize(dpi, layout.moduleSize, layout.marginX, layout.marginY, symbol.rows, symbol.cols);
    // A page past the limit never reaches GDI+: the bitmap asked for is 0 x 0,
    // which GDI+ refuses (InvalidParameter), as it refuses every empty page.
    const PixelSize size = FitsBitmapLimit(page) ? page : PixelSize{};
    // GdipAlloc as the wrapper's own operator new would call it, but with its
    // null result seen: that operator new cannot report failure.
    void* memory = Gdiplus::DllExports::GdipAlloc(sizeof(Gdiplus::Bitmap));
    if (memory == nullptr)
        return nullptr;
    auto* bitmap = ::new (memory) Gdiplus::Bitmap(size.width, size.height, PixelFormat32bppARGB);
    bitmap->SetResolution(dpi, dpi);
    {
        Gdiplus::Graphics graphics(bitmap);
        const Gdiplus::SolidBrush white(Gdiplus::Color{WhiteArgb});
        const Gdiplus::SolidBrush black(Gdiplus::Color{BlackArgb});
        // The background in pixels: an integer rectangle in millimetres
        // would miss pixels whenever a millimetre is less than a pixel.
        graphics.SetPageUnit(Gdiplus::UnitPixel);
        graphics.FillRectangle(&white, 0, 0, size.width, size.height);
        graphics.SetPageUnit(Gdiplus::UnitMillimeter);
        DrawModules(graphics, black, symbol, layout);
    } // black brush, white brush, then the context released
    return bitmap;
}

} // namespace ecc200
