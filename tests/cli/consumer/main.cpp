// Uses both installed interfaces: the C++ API and the exported KZPB7 functions.
#include <ecc200/ecc200.h>
#include <ecc200/kzpb7.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const auto symbol = ecc200::encode("Datamatrix");
    char text[] = "Datamatrix";
    char* pattern = KZPB7bitpattern_datamatrix(text);
    if (!symbol || pattern == nullptr)
        return 1;
    const bool same = std::string(pattern, symbol->modules.size()) == symbol->bitPattern();
    std::free(pattern);
    std::printf("%d x %d %s\n", KZPB7getSymbolRows(), symbol->cols, same ? "same" : "different");
    return same ? 0 : 1;
}
