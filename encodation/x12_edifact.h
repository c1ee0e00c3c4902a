// X12 and EDIFACT character sets (ISO/IEC 16022 5.2.7 and 5.2.8).
//
// X12 packs three values 0..39 into two codewords like C40 (1600 x + 40 y +
// z + 1) over 40 characters and no shifts: CR 0, '*' 1, '>' 2, space 3,
// digits 4..13, capitals 14..39. EDIFACT packs four 6-bit values into three
// codewords, most significant bit first: the bytes 32..94, each the value of
// its low six bits; the value 31 (no character) returns to ASCII, and the
// bits of the codeword it ends in are filled with zeros.
//
// X12Value / EdifactValue: the value of a byte, or -1 when the set has no
// such character. Both are pure table look-ups.
#pragma once

#include <array>
#include <cstdint>

namespace ecc200 {

inline constexpr std::uint8_t LatchToX12 = 238;
inline constexpr std::uint8_t LatchToEdifact = 240;
inline constexpr std::uint8_t EdifactUnlatchValue = 31;

inline constexpr int EdifactFirstCharacter = 32; // space
inline constexpr int EdifactLastCharacter = 94;  // '^'
inline constexpr int EdifactValueBits = 6;
inline constexpr int EdifactQuadrupletCodewords = 3; // four values

namespace detail {
constexpr std::array<std::int8_t, 256> MakeX12Values()
{
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    values['\r'] = 0;
    values['*'] = 1;
    values['>'] = 2;
    values[' '] = 3;
    for (int i = 0; i < 10; ++i)
        values[static_cast<std::size_t>('0' + i)] = static_cast<std::int8_t>(4 + i);
    for (int i = 0; i < 26; ++i)
        values[static_cast<std::size_t>('A' + i)] = static_cast<std::int8_t>(14 + i);
    return values;
}
} // namespace detail

inline constexpr std::array<std::int8_t, 256> X12Values = detail::MakeX12Values();

constexpr int X12Value(std::uint8_t byte)
{
    return X12Values[byte];
}

constexpr int EdifactValue(std::uint8_t byte)
{
    return byte >= EdifactFirstCharacter && byte <= EdifactLastCharacter ? byte & 0x3F : -1;
}

static_assert(X12Value('Z') == 39 && X12Value('a') == -1, "X12 has 40 values, capitals last");
static_assert(EdifactValue('@') == 0 && EdifactValue('^') == 30 && EdifactValue(' ') == 32 && EdifactValue('_') == -1,
              "EDIFACT values are the low six bits of 32..94");

} // namespace ecc200
