// From the user's bytes to a symbol, and what --info tells about it.
//
// EncodeData(bytes, settings): with tilde escapes on, the bytes go to
// ecc200::encode as they stand ("~ddd" writes byte ddd); with them off every
// '~' is first written as "~126". Data that do not fit throw Failure(Data)
// with a message that gives the codewords needed against the 1558 of the
// largest symbol, or against the exact or largest allowed size when size
// options are given ("needs 57 data codewords; 16 × 48 holds 49"); size
// options that allow no size throw Failure(Usage).
// Describe(symbol, layout): the lines of --info (size in modules, millimetres
// and pixels, shape and data regions, data codewords used of the capacity,
// segments, check-word blocks).
#pragma once

#include "cli/raster.h"
#include "interface/ecc200.h"

#include <string>
#include <string_view>

namespace ecc200::cli {

struct EncodeSettings {
    bool tildeEscapes = true;
    Dm144Order dm144Order = Dm144Order::Iso;
    Shape shape = Shape::Square;
    bool dmre = false;
    Dimensions size{};    // exact; {0, 0} for the smallest allowed
    Dimensions minSize{};
};

Symbol EncodeData(std::string_view bytes, const EncodeSettings& settings);

std::string Describe(const Symbol& symbol, const Layout& layout);

} // namespace ecc200::cli
