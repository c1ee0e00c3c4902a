// Tilde escapes: the first stage from the caller's bytes to codewords.
//
// "~ddd" (a tilde and the three bytes after it) writes the byte whose decimal
// value the three bytes give, by the usual strtol-style conversion (leading
// white space, one optional sign, digits up to the first non-digit; no digits
// is 0). Values 0..127 become one byte; other values vanish. The four bytes
// are consumed either way. A tilde with fewer than three bytes after it is
// copied unchanged. Every other byte passes through, zero bytes included.
//
// Returns the m <= n escaped bytes (empty input: empty result); empty optional
// only when no memory can be had. With `irregular`, the offsets that
// IrregularTildeEscapes gives are appended to it in the same pass (which may
// then throw std::bad_alloc).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200 {

inline constexpr std::uint8_t TildeEscape = '~';
inline constexpr int TildeEscapeLength = 4; // the tilde and three value bytes

std::optional<std::vector<std::uint8_t>> ExpandTildeEscapes(std::span<const std::uint8_t> input,
                                                            std::vector<std::size_t>* irregular = nullptr);

// The escapes that do not write the byte their text reads as, by the offset
// of their tilde, in order: "~ddd" whose three bytes are not three decimal
// digits of 000..127 (a value that vanishes, "~200"; one read from fewer
// digits, "~12a", "~ 65") and a tilde with fewer than three bytes after it
// (copied unchanged). May throw std::bad_alloc.
std::vector<std::size_t> IrregularTildeEscapes(std::span<const std::uint8_t> input);

} // namespace ecc200
