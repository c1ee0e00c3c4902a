// Helpers shared by the tests: vectors written as a person checks them, and
// the readers that judge our symbols.
#pragma once

#include "symbol/placement.h"
#include <ecc200/ecc200.h>
#include <ecc200/output.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200::test {

// "142 164 186" <-> {142, 164, 186}
std::vector<std::uint8_t> Codewords(std::string_view decimals);
std::string Decimals(std::span<const std::uint8_t> codewords);

std::vector<std::uint8_t> Bytes(std::string_view text);

// A symbol as the readers see it: 8-bit grey, `scale` pixels per module and a
// quiet zone of `quiet` modules on every side.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 0 black, 255 white
};
GreyImage RenderModules(std::string_view modules, int rows, int cols, int scale = 4, int quiet = 4);
// A raster of <ecc200/output.h> in black on white.
GreyImage Grey(const Raster& raster);
// The image as a camera out of focus sees it: each pixel the mean of the
// square of side 2 * radius + 1 around it (clipped at the borders).
GreyImage Blur(const GreyImage& image, int radius);
// An image of `modulePixels` pixels a module (a multiple of 6) as a camera
// over a dot-peened part sees it: six pixels a module, each the mean of the
// pixels it covers, then blurred over half a module.
GreyImage Camera(const GreyImage& image, int modulePixels);

// What each reader gives back: the raw bytes of the message, or nothing.
// zxing-cpp gives FNC1 past the first position back as GS (29). libdmtx does
// so with `gs1`, which also requires FNC1 first (nothing when it is not there).
std::optional<std::string> ReadWithZxing(const GreyImage& image);
std::optional<std::string> ReadWithDmtx(const GreyImage& image, bool gs1 = false);

// Everything zxing-cpp reports of one symbol.
struct ZxingReading {
    std::string bytes;               // the message; GS for FNC1 past the first position, no ECI designators
    std::string text;                // the message in UTF-8, as its ECI designators say
    std::string symbologyIdentifier; // "]d1"; "]d2" for GS1
    bool hasEci = false;
    bool readerInit = false; // reader programming
    int sequenceIndex = -1;  // structured append: 0-based position, or -1
    int sequenceSize = -1;
    std::string sequenceId;
};
std::optional<ZxingReading> ReadWithZxingFully(const GreyImage& image);

// The symbol drawn and read by both peers: "" when each gives back exactly
// `expected` (`gs1`: as GS1 data, FNC1 first), else what each read.
std::string ReadBackFailure(const Symbol& symbol, std::string_view expected, bool gs1 = false);

// Our own reader of a bit pattern: checks every region's frame and collects
// the codewords back through the placement. Nothing when a frame is broken.
std::optional<std::vector<std::uint8_t>> ReadCodewords(std::string_view modules, int rows, int cols);

// The runs of dark modules along the rows: what a vector writer draws as one
// rectangle or path each.
int DarkRuns(const ModuleGrid& grid);

// Fixed-seed random inputs for round trips.
std::string RandomPrintable(std::uint32_t seed, std::size_t length);

} // namespace ecc200::test
