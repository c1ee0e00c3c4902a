// --verify: the symbol as the tool draws it, decoded by two independent
// readers before any file is written.
//
// Verify(symbol, expected, settings, format, order): the image is the raster
// of PNG and PBM output (colours over white, as grey), or for the vector
// formats the page rasterised at a few pixels a module, or for txt and the
// terminal the modules with a two-module quiet zone. zxing-cpp (linked as a
// library) and libdmtx must each give back exactly `expected`, the bytes the
// symbol carries; at 144 x 144 only the reader of that check-word order
// (libdmtx the ISO/IEC 16022 order, zxing-cpp the industry order) is asked,
// and for the DMRE sizes, which libdmtx does not read, zxing-cpp alone.
// Images over MaxVerifiedSide pixels a side are decoded at a lower resolution
// of the same page. A symbol that does not read back throws
// Failure(ExitStatus::Verify) saying which reader gave what.
#pragma once

#include "cli/outputs/output.h"

#include <string_view>

namespace ecc200::cli {

inline constexpr int MaxVerifiedSide = 2000;

void Verify(const Symbol& symbol, std::string_view expected, const OutputSettings& settings, Format format,
            Dm144Order order);

} // namespace ecc200::cli
