// FNC1, the mark of GS1 data (ISO/IEC 16022 5.2.4.6): in the first data
// position it says the symbol holds GS1 element strings; elsewhere it
// separates an element string of variable length from the next. It is
// codeword 232 in ASCII and the Shift 2 value 27 in C40 and Text.
//
// In the planner's input of GS1 data the byte GS (29), which no element
// string may hold, stands for FNC1; readers give GS back in its place.
#pragma once

#include <cstdint>

namespace ecc200 {

inline constexpr std::uint8_t Fnc1 = 232;
inline constexpr std::uint8_t Fnc1Shift2Value = 27;
inline constexpr std::uint8_t GroupSeparator = 29;

} // namespace ecc200
