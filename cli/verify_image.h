// The image a reader sees of a symbol's file, for --verify (cli/verify.h).
//
// Seen(symbol, layout, format, file): a PNG or PBM file's own pixels (`file`,
// the bytes that go to disk; alpha composed over white), a vector page drawn
// at the resolution it is made for (layout's dpi, or --scale pixels a module)
// in its colours, rotation and quiet zone, txt and the terminal drawing at two
// pixels a module with their quiet zone and rotation; an empty file stands
// for the file the layout makes. Light on dark is turned over and a turned
// page turned back, as readers that take them do; then binarised as a reader
// does, at the midpoint of the darkest and lightest pixel. Throws
// Failure(Verify) for a file that does not decode as an image, a contrast
// under the 20 % of ISO/IEC 15415's lowest passing grade, or no light quiet
// zone of a module (one pixel of rounding given) around the dark pixels.
#pragma once

#include "cli/raster.h"
#include "cli/verify_readers.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ecc200::cli {

struct Grey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 0 black, 255 white, row-major
    bool twoLevel = false;            // only 0 and 255
    GreyImage view() const { return {pixels.data(), width, height}; }
};

Grey Seen(const Symbol& symbol, const Layout& layout, Format format, std::string_view file);

} // namespace ecc200::cli
