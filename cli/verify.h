// --verify: every symbol read back, as it is written, by two independent
// readers before any file is kept.
//
// The readers are not linked into the tool: they are the module
// ecc200-verify.so (cli/verify_readers.h), loaded on the first call, found
// beside the tool (the build tree) or where the install puts it
// (lib/ecc200/). RequireReaders() loads it up front; it throws
// Failure(ExitStatus::Usage) saying why when the module cannot be loaded or
// this build has no --verify (zxing-cpp or libdmtx missing when it was made).
//
// VerifySet(set, carried, encoding, layout, format, files): the image each
// symbol's file holds (cli/verify_image.h: files[i], the bytes that go to
// disk, for PNG and PBM) is read: zxing-cpp reads that image; libdmtx the
// symbol's data modules (the image itself at 144 x 144 in the ISO/IEC 16022
// order, which zxing-cpp does not read). What they give
// back must be the message `carried` and `encoding` make: the bytes (GS1: the
// element strings, GS where a variable-length field ends, and "]d2"; ECI: the
// text through its designator, "\NNNNNN" as the ECI protocol writes it), the
// reader programming flag, and for a structured append set each symbol's
// position, count and file identification, the parts joined the message.
// One reader alone checks where the other is known to fail a valid symbol:
// zxing-cpp the DMRE sizes, GS1 data with FNC1 in C40 or Text and ECI
// designators over 126 (libdmtx 0.7.7 reads those two as data), libdmtx
// 144 x 144 in the ISO/IEC 16022 order.
// A symbol that does not read back throws Failure(ExitStatus::Verify) saying
// which reader gave what. Verify(symbol, ...): a set of one, not a structured
// append. An empty file stands for the file the layout makes (raster formats
// too).
//
// FlipDataModules(symbol): every data module turned over, the finders and
// clock tracks kept: every codeword is wrong. FlipForTest(symbol): the same
// with ECC200_TEST_FLIP_MODULES=1 in the environment (the tests' fault hook,
// before a file is made, so that it cannot read back); otherwise nothing.
#pragma once

#include "cli/encode.h"
#include "cli/raster.h"

#include <span>
#include <string>
#include <string_view>

namespace ecc200::cli {

void RequireReaders();
void Verify(const Symbol& symbol, std::string_view carried, const Encoding& encoding, const Layout& layout,
            Format format, std::string_view file = {});
void VerifySet(std::span<const Symbol> set, std::string_view carried, const Encoding& encoding, const Layout& layout,
               Format format, std::span<const std::string_view> files);
void FlipDataModules(Symbol& symbol);
void FlipForTest(Symbol& symbol);

} // namespace ecc200::cli
