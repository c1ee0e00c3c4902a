// Prints the codewords and the bit pattern of one symbol: the library's
// default data "Datamatrix", or the first argument.
#include "interface/ecc200.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const char* data = argc > 1 ? argv[1] : "Datamatrix";
    const auto symbol = ecc200::encode(std::string_view(data));
    if (!symbol) {
        std::fprintf(stderr, "ecc200: the data do not fit into the largest symbol, 144 x 144\n");
        return 1;
    }
    std::printf("%d x %d, data codewords %d of %d:", symbol->rows, symbol->cols, symbol->usedDataCodewords,
                symbol->dataCodewords);
    for (std::size_t i = 0; i < symbol->codewords.size(); ++i)
        std::printf("%s%u", i == static_cast<std::size_t>(symbol->dataCodewords) ? "\ncheck words:" : " ",
                    symbol->codewords[i]);
    std::printf("\n");
    for (int r = 0; r < symbol->rows; ++r)
        std::printf("%.*s\n", symbol->cols, reinterpret_cast<const char*>(symbol->modules.data()) + r * symbol->cols);
    return 0;
}
