// The character sets that text is converted to behind an ECI designator
// (ISO/IEC 16022 5.4), with the ECI of each: ISO/IEC 8859-1 to -16 (3 to 18,
// -12 never assigned), the Windows code pages 1250, 1251, 1252 and 1256 (21
// to 24), UTF-8 (26), and the double-byte sets Shift JIS (20), Big5 (28),
// GB 2312 (29), EUC-KR (30) and GB 18030 (32). ISO/IEC 8859-1 is also what a
// reader assumes with no ECI designator at all. The sets for the encoder to
// choose by itself are those readers decode: all but GB 18030 (zxing-cpp 1.4
// reads ECI 32 as ISO/IEC 8859-1), which is written only when asked for.
//
// EncodeCodePoint(set, c, out): the bytes of code point c in the set, 1 to 4
// written to `out`, their count returned; 0 when the set has no such
// character. Code points below 0x80 are the one byte of their value in every
// set. Tables of compact form (encodation/charsets/tables.h), no search.
//
// DecodeUtf8(text, offset): the code point at `offset` of UTF-8 text and its
// length in bytes; none for a malformed sequence (cut short, a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ecc200 {

enum class CharacterSet : std::uint8_t {
    Iso8859_1,
    Iso8859_2,
    Iso8859_3,
    Iso8859_4,
    Iso8859_5,
    Iso8859_6,
    Iso8859_7,
    Iso8859_8,
    Iso8859_9,
    Iso8859_10,
    Iso8859_11,
    Iso8859_13,
    Iso8859_14,
    Iso8859_15,
    Iso8859_16,
    Windows1250,
    Windows1251,
    Windows1252,
    Windows1256,
    Utf8,
    ShiftJis,
    Big5,
    Gb2312,
    EucKr,
    Gb18030,
};
inline constexpr int CharacterSetCount = 25;

struct CharacterSetInfo {
    CharacterSet set;
    int eci;
    std::string_view name;
    bool chosen = true; // the encoder may choose it by itself
};
extern const std::array<CharacterSetInfo, CharacterSetCount> CharacterSets; // in the enumeration's order

inline const CharacterSetInfo& InfoOf(CharacterSet set)
{
    return CharacterSets[static_cast<std::size_t>(set)];
}
// The set an ECI designates (1 and 3 both ISO/IEC 8859-1); null for none of these.
const CharacterSetInfo* CharacterSetOfEci(int eci);

int EncodeCodePoint(CharacterSet set, char32_t c, std::uint8_t out[4]);

struct DecodedCodePoint {
    char32_t code;
    int length;
};
std::optional<DecodedCodePoint> DecodeUtf8(std::span<const std::uint8_t> text, std::size_t offset);

} // namespace ecc200
