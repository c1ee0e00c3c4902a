// Uses the installed C++ API (the options read from text, the symbol and the
// output functions) and the exported KZPB7 functions beside it, which must
// give the same modules.
#include <ecc200/ecc200.h>
#include <ecc200/kzpb7.h>
#include <ecc200/options.h>
#include <ecc200/output.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const auto shape = ecc200::parseShape("square");
    const auto encodation = ecc200::parseEncodation("standard"); // as the KZPB7 functions write
    const auto scale = ecc200::parseInteger("004", ecc200::ScaleRange);
    if (!shape || !encodation || !scale || *scale != 4)
        return 1;
    const auto symbol = ecc200::encode("Datamatrix", {.shape = *shape, .encodation = *encodation});
    char text[] = "Datamatrix";
    char* pattern = KZPB7bitpattern_datamatrix(text);
    if (!symbol || pattern == nullptr)
        return 1;
    const auto raster = ecc200::rasterize(*symbol, {.pixelRule = ecc200::PixelRule::Kzpb7});
    if (!raster || !ecc200::svg(*symbol))
        return 1;
    const bool same = std::string(pattern, symbol->modules.size()) == symbol->bitPattern();
    std::free(pattern);
    std::printf("%d x %d %s, %d x %d pixels, %s\n", KZPB7getSymbolRows(), symbol->cols, same ? "same" : "different",
                raster->width, raster->height, ECC200_VERSION_STRING);
    return same ? 0 : 1;
}
