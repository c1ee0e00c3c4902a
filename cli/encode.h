// From the user's bytes to a symbol, and what --info tells about it.
//
// EncodeData(bytes, settings): the bytes go to ecc200::encode as they stand,
// or with --tilde with its escapes ("~ddd" writes byte ddd). Data that do not fit throw Failure(Data)
// with a message that gives the codewords needed against the 1558 of the
// largest symbol (or names the encodation when it is not the standard one),
// or against the exact or largest allowed size when size options are given
// ("needs 57 data codewords; 16 × 48 holds 49"); size options that allow no
// size throw Failure(Usage).
// Describe(symbol, layout): the lines of --info (size in modules, millimetres
// and pixels, shape and data regions, data codewords used of the capacity,
// segments, check-word blocks).
//
// GS1 (--gs1), ECI (--eci, --utf8), reader programming and macros go to the
// library as options. Invalid GS1 data and text that --utf8 finds not UTF-8
// throw Failure(Data) with the library's message; an option out of range
// Failure(Usage). EncodeSet: the structured append set (--structured-append).
// DescribeElements: --info's lines for GS1 data, one per element string with
// the AI's title.
#pragma once

#include "cli/raster.h"
#include <ecc200/ecc200.h>

#include <string>
#include <string_view>
#include <vector>

namespace ecc200::cli {

struct EncodeSettings {
    bool tildeEscapes = false;
    Dm144Order dm144Order = Dm144Order::Iso;
    Shape shape = Shape::Square;
    bool dmre = false;
    Dimensions size{}; // exact; {0, 0} for the smallest allowed
    Dimensions minSize{};
    Encodation encodation = Encodation::Standard;
    bool gs1 = false;
    bool gs1Validation = true;
    int eci = NoEci;
    bool utf8 = false; // ECI 26, and the data must be UTF-8
    bool readerProgramming = false;
    bool macros = true;
    int structuredAppend = -1; // symbols: 2..16, 0 as few as needed; -1 none
    int fileId = 0;
};

// --encodation NAME: standard, optimal, ascii, c40, text, x12, edifact, base256.
inline constexpr const char* EncodationNames[] = {"standard", "optimal", "ascii",   "c40",
                                                  "text",     "x12",     "edifact", "base256"};

Symbol EncodeData(std::string_view bytes, const EncodeSettings& settings);
std::vector<Symbol> EncodeSet(std::string_view bytes, const EncodeSettings& settings);
std::string DescribeElements(std::string_view bytes, const EncodeSettings& settings);

// The bytes the symbol carries: the data, with --tilde after its escapes.
std::string CarriedBytes(std::string_view bytes, const EncodeSettings& settings);

// With escapes on, one line per escape that stands for no byte (at most a
// few, then a count), for the user to see; none with escapes off.
std::vector<std::string> EscapeWarnings(std::string_view bytes, const EncodeSettings& settings);

std::string Describe(const Symbol& symbol, const Layout& layout);

} // namespace ecc200::cli
