// From the user's bytes to a symbol, and what --info tells about it.
//
// Carry(data, encoding): the bytes the symbol carries. With --tilde the
// escapes are read here, once (ecc200::readTildeEscapes), with a warning for
// each that writes no byte or another one (at most a few, then a count); the
// library then reads no escapes. Data longer than the encoder takes stay as
// they are, for the library to refuse.
// EncodeData(carried, encoding) and EncodeSet (--structured-append): the
// library's encode, of text (EncodeOptions::text) when the data are valid
// UTF-8 beyond ASCII (isTextBeyondAscii) and --binary is not given;
// EncodeSegments: --segment's ECI segments, each text or bytes by that rule.
// The library's Error is shown as it stands: Failure(Data) for data that do
// not fit, invalid GS1 data and bytes behind ECI 26 that are not UTF-8 (RFC
// 3629), Failure(Usage) for options it refuses, Failure(Io) for no memory.
// DescribeMessage: --info's lines for the data profiles: GS1 data and a GS1
// Digital Link URI, one line per element string with the AI's title (the
// URI's stem first); HIBC data as the symbol carries them, with the check
// character; "" for other data.
// DigitalLinkUri(carried, stem, encoding): --to-digital-link, the element
// strings as a Digital Link URI on the stem; Failure(Data) with the
// library's reason. Describe(symbol, layout): the lines of --info (size in
// modules, millimetres and pixels, shape and data regions, data codewords
// used of the capacity, segments, check-word blocks).
#pragma once

#include "cli/failure.h"
#include "cli/raster.h"
#include <ecc200/ecc200.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ecc200::cli {

// What the tool encodes with: the library's options, and its own two.
struct Encoding {
    EncodeOptions options;
    bool utf8 = false;                                 // --utf8: options.eci is 26, and the data must be UTF-8
    bool binary = false;                               // --binary: bytes as they stand, never text
    std::optional<StructuredAppend> append;            // --structured-append
    std::vector<std::pair<int, std::string>> segments; // --segment N,DATA, in order
};

struct Carried {
    std::string bytes;
    std::vector<std::string> warnings;
};
Carried Carry(std::string_view data, const Encoding& encoding);
// RefuseEmptied: data whose escapes write no byte at all ('~200') are no data,
// as empty data are (Failure(Usage)), unless --allow-empty.
void RefuseEmptied(const Carried& carried, std::string_view data, bool allowEmpty);

Symbol EncodeData(std::string_view carried, const Encoding& encoding);
Symbol EncodeSegments(const Encoding& encoding);
// What --verify expects the readers to give back of `carried` encoded: its
// ISO-8859-1 bytes where it went as text without an ECI designator; HIBC
// data with the flag and the check character; the bytes otherwise;
// Failure(Usage) where text went behind a designator (the readers give that
// set's bytes).
std::string ReadBack(std::string_view carried, const Encoding& encoding, const Symbol& symbol);
std::vector<Symbol> EncodeSet(std::string_view carried, const Encoding& encoding);
std::string DescribeMessage(std::string_view carried, const Encoding& encoding);
std::string DigitalLinkUri(std::string_view carried, std::string_view stem, const Encoding& encoding);

// The status the tool exits with for a library Error.
ExitStatus StatusOf(const Error& error);

std::string Describe(const Symbol& symbol, const Layout& layout);

} // namespace ecc200::cli
