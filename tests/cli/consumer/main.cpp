// Uses every installed interface: the C++ API, the exported KZPB7 functions
// the output functions and the bitmap of KZPB7createCode through the GDI+ stand-in's <gdiplus.h>.
#include <ecc200/ecc200.h>
#include <ecc200/kzpb7.h>
#include <ecc200/output.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main()
{
    const auto symbol = ecc200::encode("Datamatrix");
    char text[] = "Datamatrix";
    char* pattern = KZPB7bitpattern_datamatrix(text);
    if (!symbol || pattern == nullptr)
        return 1;
    const auto raster = ecc200::rasterize(*symbol, {.pixelRule = ecc200::PixelRule::Kzpb7});
    if (!raster || !ecc200::svg(*symbol))
        return 1;
    const bool same = std::string(pattern, symbol->modules.size()) == symbol->bitPattern();
    std::free(pattern);
    KZPB7setDataToEncode(text);
    const std::unique_ptr<Gdiplus::Bitmap> bitmap(KZPB7createCode(300));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok || bitmap->GetWidth() != static_cast<unsigned>(raster->width))
        return 1;
    std::printf("%d x %d %s, %u x %u pixels\n", KZPB7getSymbolRows(), symbol->cols, same ? "same" : "different",
                bitmap->GetWidth(), bitmap->GetHeight());
    return same ? 0 : 1;
}
