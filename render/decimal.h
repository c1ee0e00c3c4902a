// Binary floating point as decimal text, exactly and on every toolchain: the
// numbers of a page (millimetres, points, colour fractions) and of messages.
// Some standard libraries have no floating-point std::to_chars/from_chars
// (Emscripten's libc++ among them) and printf follows the process's locale;
// these routines need neither and always write '.' as the decimal point.
//
// FixedShortest(v): fixed notation in the fewest digits that read back as v,
//   the one nearest v among those ("26", "0.7", "100000002004087734272",
//   "-0", "inf", "nan"): what std::to_chars(first, last, v,
//   std::chars_format::fixed) writes.
// Fixed(v, decimals): v rounded to `decimals` (0..40) digits after the point,
//   ties to even on v's exact value: printf's "%.*f".
// General(v, digits): `digits` (1..40) significant digits, fixed notation for
//   decimal exponents -4 .. digits - 1 and "1.5e-05" beyond, trailing zeros
//   dropped: printf's "%.*g" (and std::to_chars's general with a precision).
// RoundedToDigits(v, digits): the double nearest to v rounded to `digits`
//   significant digits (General then read back, as std::from_chars reads it),
//   for finite v whose result is a normal double; v itself otherwise.
// ParseDecimal(text): "-12", "0.5", "+1.5e3", ".5", "5." to the nearest
//   double, as std::from_chars reads it (exactly for up to 40 significant
//   digits, beyond which one stands for the rest); no value for anything
//   else (no digits, other characters, "inf", "nan") and for a result that
//   is not a normal double or zero.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ecc200 {

std::string FixedShortest(float value);
std::string Fixed(double value, int decimals);
std::string General(double value, int digits);
double RoundedToDigits(double value, int digits);
std::optional<double> ParseDecimal(std::string_view text);

} // namespace ecc200
