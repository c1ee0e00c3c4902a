#include "render/bitmap.h"

#include "render/layout.h"

#include <new>

namespace ecc200 {

namespace {

void DrawModules(Gdiplus::Graphics& graphics, const Gdiplus::Brush& black, const Symbol& symbol,
                 const PageLayout& layout)
{
    for (int row = 0; row < symbol.rows; ++row) {
        const float y = ModuleEdge(row, layout.moduleSize, layout.marginY);
        for (int column = 0; column < symbol.cols; ++column) {
            if (symbol.dark(row, column))
                graphics.FillRectangle(&black, ModuleEdge(column, layout.moduleSize, layout.marginX), y,
                                       layout.moduleSize, layout.moduleSize);
        }
    }
}

} // namespace

Gdiplus::Bitmap* DrawSymbol(const Symbol& symbol, const PageLayout& layout, float dpi) noexcept
{
    const PixelSize size =
        BitmapPixelSize(dpi, layout.moduleSize, layout.marginX, layout.marginY, symbol.rows, symbol.cols);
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
