// What every raster file format shares (output/output.cpp): the page of
// rasterize(), checked as it checks it, and the checks of the formats'
// colours. RasterFile(symbol, options, write): the options and the image
// checked (modules of at least one dot, shapes in whole dots, sides within
// MaxRasterSide, pixels within MaxRasterPixels), then write(rows, out)
// appends the file; its Error, or OutOfMemory for a std::bad_alloc, is the
// result. CheckNoCmyk: CMYK refused by a format that has none.
// CheckBlackOnWhite: any colour but black on white refused.
#pragma once

#include "output/print_files.h"
#include <ecc200/output.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ecc200 {

using RasterWriter = std::function<std::optional<Error>(const PixelRows& rows, std::string& out)>;
Result<std::string> RasterFile(const Symbol& symbol, const OutputOptions& options, const RasterWriter& write) noexcept;

std::optional<Error> CheckNoCmyk(const OutputOptions& options, std::string_view format);
std::optional<Error> CheckBlackOnWhite(const OutputOptions& options, std::string_view format);
Rgb ToRgb(const Colour& colour);

} // namespace ecc200
