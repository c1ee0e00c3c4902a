// What must hold for every input whatever its bytes: the checks that the
// fuzzer runs on each input and that the corpus replay runs in every build.
//
// CheckInput(bytes) runs both roads:
// - ecc200::encode(bytes, {.encodation = Standard, .tildeEscapes = true, .macros = false}), as the KZPB7 road: null
// exactly when the input is longer than 4095
//   bytes or needs more than 1558 data codewords (ecc200::dataCodewordsNeeded);
//   otherwise the smallest square size that holds the data, its pattern
//   rows x cols bytes '0'/'1' with every region's frame intact (finder
//   patterns, clock tracks and the alignment between regions), the codewords
//   read back through the placement those the symbol reports, all syndromes
//   of every Reed-Solomon block zero, and the data codewords decoding (our own
//   reader) to the input after tilde expansion. At 144 x 144 both check-word
//   orders are checked. The same again for the rectangles, the rectangles
//   with DMRE, any shape with and without DMRE, one exact and one minimum
//   size picked from the input's bytes: the size the smallest the options
//   allow (by area, a tie to the square, then the ISO rectangle), no symbol
//   exactly when none holds the data (DataTooLong; InvalidSize when the
//   options allow no size at all), and the shape and regions reported.
// - every other encodation (optimal and each forced scheme): a symbol or
//   DataTooLong; a symbol sound and its data reading back to the input; the
//   optimal one never larger than the standard one or any forced one, in
//   the size the options take for its codewords, and there whenever they
//   are; the optimal one again under each of the size options above.
// - KZPB7bitpattern_datamatrix over a NUL-terminated copy (so the text ends at
//   the first zero byte): the same, plus the getters report the size after a
//   symbol and keep the old one after null, and the pattern is the one the
//   C++ API gives for the same text.
// - ecc200::encode(bytes) (no escapes): the symbol of escapeTildes(bytes)
//   with escapes on.
// Returns "" when everything holds, else what failed first.
#pragma once

#include <ecc200/ecc200.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200::test {

std::string CheckInput(std::span<const std::uint8_t> bytes);

// The pattern-level checks: `expected` is the tilde-expanded input, `needed`
// its data-codeword count, `options` those the size was chosen by.
std::string CheckPattern(std::string_view modules, int rows, int cols, std::span<const std::uint8_t> expected,
                         int needed, Dm144Order order, const EncodeOptions& options = {});

// All of CheckPattern but the data: size, the right size for `needed`,
// frames, syndromes; `data` receives the padded data codewords.
std::string CheckStructure(std::string_view modules, int rows, int cols, int needed, Dm144Order order,
                           const EncodeOptions& options, std::vector<std::uint8_t>& data);

} // namespace ecc200::test
