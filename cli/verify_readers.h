// The readers that --verify asks, kept out of the tool: they live in a
// module of the tool's own, ecc200-verify.so, which links zxing-cpp and
// libdmtx and is loaded (cli/verify.cpp) only when --verify is asked for, so
// that no other run of the tool maps the decoders. Tool and module come from
// one build: the table below carries that build's version and the layout's
// number, and the tool takes no other.
//
// ecc200_verify_readers() returns the module's table (a static object):
//   zxing(image): zxing-cpp's reading of a grey image (one byte a pixel, 0
//     black, 255 white, row-major, width x height, dark on light) told that it
//     holds one symbol: what it reports, or no value. It searches the image
//     as a reader does (any orientation, a quiet zone needed);
//   dmtx(symbol): libdmtx's decoding of the symbol's data modules (it does
//     its own module placement, Reed-Solomon check and decoding of the
//     encodations; header codewords given back as data, see cli/verify.cpp):
//     the bytes, or no value (for a size
//     it does not know too);
//   dmtxImage(image): libdmtx finding and decoding the symbol in the image
//     itself (slower; for the symbols zxing-cpp does not read): the bytes, or
//     no value.
// None throws but for memory.
#pragma once

#include <ecc200/ecc200.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ecc200::cli {

inline constexpr int VerifyReadersLayout = 2; // the table's layout; raised with every change to it

struct GreyImage {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// What zxing-cpp reports of a symbol.
struct Reading {
    std::string bytes;      // the data, FNC1 after the first as GS, macros expanded
    std::string eciBytes;   // the ECI protocol form: "]d4", each designator as \NNNNNN, '\' doubled
    std::string identifier; // the symbology identifier: "]d1", "]d2" (FNC1 first)
    int index = -1;         // structured append: the 0-based position, -1 outside a set
    int count = -1;         // structured append: the set's count, -1 outside a set
    std::string fileId;     // structured append: the file identification's two codewords, c1 * 256 + c2
    bool readerProgramming = false;
};

struct VerifyReaders {
    int layout;          // VerifyReadersLayout
    const char* version; // ECC200_VERSION_STRING of the module's build
    std::optional<Reading> (*zxing)(const GreyImage& image);
    std::optional<std::string> (*dmtx)(const Symbol& symbol);
    std::optional<std::string> (*dmtxImage)(const GreyImage& image);
};

} // namespace ecc200::cli

// The module's one export; its name is what the tool looks up.
inline constexpr char VerifyReadersEntry[] = "ecc200_verify_readers";
extern "C" __attribute__((visibility("default"))) const ecc200::cli::VerifyReaders* ecc200_verify_readers();
