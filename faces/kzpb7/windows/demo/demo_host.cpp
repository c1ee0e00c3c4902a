// A small Windows host of ecc200.dll, linked against its import library the
// way an existing host is: set the data and layout, ask for the bit pattern
// and the bitmap, read the size, release both.
//
//   ecc200_demo.exe [TEXT] [DPI OUT.png]
//
// Prints the symbol of TEXT (default: the stored data, "Datamatrix") as text;
// with DPI and OUT.png also stores TEXT, draws it at DPI and saves the bitmap
// with GDI+'s own PNG encoder.
#include "gdiplus_encoder.h"
#include <ecc200/kzpb7.h>

#include <cstdio>
#include <cstdlib>

namespace {

int SaveBitmap(float dpi, const char* path)
{
    Gdiplus::Bitmap* bitmap = KZPB7createCode(dpi); // starts GDI+ on first use
    if (bitmap == nullptr) {
        std::fprintf(stderr, "the stored data do not fit into a symbol\n");
        return 1;
    }
    CLSID png{};
    wchar_t widePath[MAX_PATH] = {};
    const bool ok = bitmap->GetLastStatus() == Gdiplus::Ok && FindGdiplusEncoder(L"image/png", png) &&
                    MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH) > 0 &&
                    bitmap->Save(widePath, &png, nullptr) == Gdiplus::Ok;
    if (ok)
        std::printf("%s: %u x %u pixels at %.0f dpi\n", path, bitmap->GetWidth(), bitmap->GetHeight(),
                    static_cast<double>(bitmap->GetHorizontalResolution()));
    else
        std::fprintf(stderr, "cannot draw or save %s\n", path);
    delete bitmap; // the host owns the bitmap: Image's virtual destructor disposes of it
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    char* text = argc > 1 ? argv[1] : KZPB7getDataToEncode();
    char* pattern = KZPB7bitpattern_datamatrix(text);
    if (pattern == nullptr) {
        std::fprintf(stderr, "no symbol: the text is too long for 144 x 144 modules\n");
        return 1;
    }
    const int rows = KZPB7getSymbolRows();
    const int cols = KZPB7getSymbolCols();
    std::printf("%d x %d modules\n", rows, cols);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col)
            std::fputs(pattern[row * cols + col] == '1' ? "##" : "  ", stdout);
        std::fputc('\n', stdout);
    }
    std::free(pattern); // the host owns the pattern: malloc'd by the DLL's C runtime

    if (argc > 3) {
        KZPB7setDataToEncode(text);
        return SaveBitmap(static_cast<float>(std::atof(argv[2])), argv[3]);
    }
    return 0;
}
