// Characters of the data as people see them, for messages about GS1 and
// HIBC data.
//
// CharacterName(text, at): the character that begins at byte `at` of `text`
// as a message names it: 'A' for printable ASCII; 'é' for a whole UTF-8
// sequence (the character its bytes spell, not its first byte); "a space";
// "the control character GS" (NUL .. US, DEL); "byte 0xC3" for a byte that
// begins no UTF-8 character. `at` must be inside `text`.
//
// CharacterNumber(text, at): the 1-based number of the character at byte
// `at`, each UTF-8 sequence counted as one character (any other byte as one);
// `at` may be text.size() (the character after the last).
//
// Utf8Length(text, at): bytes of the UTF-8 sequence at `at` (2 to 4), or 1
// for ASCII and for a byte that begins none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ecc200 {

std::string CharacterName(std::string_view text, std::size_t at);
std::size_t CharacterNumber(std::string_view text, std::size_t at);
std::size_t Utf8Length(std::string_view text, std::size_t at);

// " (character N)" for the character at byte `at` of `text`; for a line end
// that ends the text, " (character N: a line feed at the end of the data)"
// (or a carriage return, or both).
std::string AtCharacter(std::string_view text, std::size_t at);

} // namespace ecc200
