// The readers that --verify asks, kept out of the tool: they live in a
// module of the tool's own, ecc200-verify.so, which links zxing-cpp and
// libdmtx and is loaded (cli/verify.cpp) only when --verify is asked for, so
// that no other run of the tool maps the decoders. Tool and module come from
// one build: the table below carries that build's version and the layout's
// number, and the tool takes no other.
//
// ecc200_verify_readers() returns the module's table (a static object):
//   zxing(image): zxing-cpp's reading of a grey image (one byte a pixel, 0
//     black, 255 white, row-major, width x height) told that it holds one
//     symbol and nothing else: the bytes of the symbol, or no value;
//   dmtx(symbol): libdmtx's decoding of the symbol's data modules (it does
//     its own module placement, Reed-Solomon check and decoding of the
//     encodations): the bytes, or no value (for a size it does not know too).
// Neither throws but for memory.
#pragma once

#include <ecc200/ecc200.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ecc200::cli {

inline constexpr int VerifyReadersLayout = 1; // the table's layout; raised with every change to it

struct GreyImage {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

struct VerifyReaders {
    int layout;          // VerifyReadersLayout
    const char* version; // ECC200_VERSION_STRING of the module's build
    std::optional<std::string> (*zxing)(const GreyImage& image);
    std::optional<std::string> (*dmtx)(const Symbol& symbol);
};

} // namespace ecc200::cli

// The module's one export; its name is what the tool looks up.
inline constexpr char VerifyReadersEntry[] = "ecc200_verify_readers";
extern "C" __attribute__((visibility("default"))) const ecc200::cli::VerifyReaders* ecc200_verify_readers();
