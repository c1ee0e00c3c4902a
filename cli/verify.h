// --verify: every symbol decoded by two independent readers before any file
// is written.
//
// The readers are not linked into the tool: they are the module
// ecc200-verify.so (cli/verify_readers.h), loaded on the first call, found
// beside the tool (the build tree) or where the install puts it
// (lib/ecc200/). RequireReaders() loads it up front; it throws
// Failure(ExitStatus::Usage) saying why when the module cannot be loaded or
// this build has no --verify (zxing-cpp or libdmtx missing when it was made).
//
// Verify(symbol, expected, settings, format, order): zxing-cpp reads a drawing of the symbol at two pixels a module
// with a one-module quiet zone, upright, in the output's colours over white as grey (PBM, txt and the terminal: black
// on white), told that the image holds one symbol and nothing else; libdmtx gets the symbol's data modules and does its
// own module placement, Reed-Solomon check and decoding of the encodations. Each must give back exactly `expected`, the
// bytes the symbol carries. At 144 x 144 only the reader of that check-word order (libdmtx the ISO/IEC 16022 order,
// zxing-cpp the industry order) is asked, and for the DMRE sizes, which libdmtx does not read, zxing-cpp alone. A
// symbol that does not read back throws Failure(ExitStatus::Verify) saying which reader gave what.
#pragma once

#include "cli/raster.h"

#include <string_view>

namespace ecc200::cli {

void RequireReaders();
void Verify(const Symbol& symbol, std::string_view expected, const Layout& layout, Format format, Dm144Order order);

} // namespace ecc200::cli
