// A symbol as a PNG file, written without libpng (the WebAssembly build has
// none): the page of ecc200::rasterize, one bit a pixel; black on white as
// greyscale, other colours as a two-entry palette (0 the background, 1 the
// foreground) with their alpha in tRNS when either is not opaque; the dpi in
// pHYs; the rows compressed by output/deflate.h. The same image as the tool's
// PNG of the same options, in other bytes. Errors as rasterize's. The
// writer of Format::Png in a build without libpng (output/formats.cpp).
#pragma once

#include <ecc200/output.h>

#include <string>

namespace ecc200 {

Result<std::string> Png(const Symbol& symbol, const OutputOptions& options = {}) noexcept;

} // namespace ecc200
