#include "faces/kzpb7/bitmap.h"

#include "render/layout.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace ecc200 {

namespace {

// Bit i set for each of the eight bytes at `at` (byte i the i-th in memory)
// that is DarkModule, found in one word: a byte equal to it is zero after
// the XOR, and only a zero byte keeps its top bit clear below, which the
// multiplication then gathers into the top byte.
std::uint64_t DarkEight(const std::uint8_t* at)
{
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7F;
    constexpr std::uint64_t Gather = 0x0102040810204080; // byte i's low bit to bit 56 + i
    std::uint8_t bytes[8];
    std::memcpy(bytes, at, sizeof bytes);
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) // byte i in bits 8 i .. 8 i + 7, whatever the machine's byte order
        word = word << 8 | bytes[i];
    const std::uint64_t x = word ^ (Ones * DarkModule);
    const std::uint64_t zero = ~(((x & Low7) + Low7) | x | Low7); // top bit of each zero byte
    return (zero >> 7) * Gather >> 56;
}

// The dark modules among count (at most 64) from row on, bit i for row[i]:
// found without a branch per module, which random data would mispredict,
// eight at a time.
std::uint64_t DarkBits(const std::uint8_t* row, int count)
{
    std::uint64_t bits = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8)
        bits |= DarkEight(row + i) << i;
    for (; i < count; ++i)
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
