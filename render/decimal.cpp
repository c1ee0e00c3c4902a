// Exact conversions: a finite float or double is M x 2^E with integer M, so
// its decimal digits at any place follow from integer arithmetic on M, powers
// of ten and shifts, in an unsigned integer of as many 32-bit words as the
// widest case needs (a double's integer part, 2^1024, or a tiny one times
// 10^400). Rounding keeps track of what the divisions dropped (Rest).
#include "render/decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace ecc200 {

namespace {

// What a division dropped, as a fraction of the last place kept.
enum class Rest : std::uint8_t { Zero, BelowHalf, Half, AboveHalf };

constexpr std::uint32_t Ten = 10;
constexpr int WordBits = 32;

// An unsigned integer of at most Words 32-bit words, least significant first.
template <int Words> class Wide {
  public:
    explicit Wide(std::uint64_t v)
    {
        for (; v != 0; v >>= WordBits)
            word_[size_++] = static_cast<std::uint32_t>(v);
    }
    int bits() const { return size_ == 0 ? 0 : (size_ - 1) * WordBits + std::bit_width(word_[size_ - 1]); }
    bool bit(int i) const
    {
        return i >= 0 && i / WordBits < size_ && ((word_[i / WordBits] >> (i % WordBits)) & 1U) != 0;
    }
    // Whether any of the bits 0 .. n - 1 is set.
    bool anyBelow(int n) const
    {
        for (int w = 0; w < size_ && w * WordBits < n; ++w) {
            const int take = n - w * WordBits;
            const std::uint32_t mask = take >= WordBits ? ~0U : (1U << take) - 1U;
            if ((word_[w] & mask) != 0)
                return true;
        }
        return false;
    }
    // The 64 bits from bit `from` up (the caller knows the rest are zero).
    std::uint64_t bitsFrom(int from) const
    {
        const int w = from / WordBits, b = from % WordBits;
        const std::uint64_t low = word(w) | static_cast<std::uint64_t>(word(w + 1)) << WordBits;
        const std::uint64_t high = word(w + 2);
        return b == 0 ? low : low >> b | high << (2 * WordBits - b);
    }
    // What shifting right by n bits would drop.
    Rest restBelow(int n) const
    {
        const bool below = anyBelow(n - 1);
        if (n <= 0 || !bit(n - 1))
            return below ? Rest::BelowHalf : Rest::Zero;
        return below ? Rest::AboveHalf : Rest::Half;
    }
    void multiply(std::uint32_t m)
    {
        std::uint64_t carry = 0;
        for (int w = 0; w < size_; ++w) {
            carry += static_cast<std::uint64_t>(word_[w]) * m;
            word_[w] = static_cast<std::uint32_t>(carry);
            carry >>= WordBits;
        }
        if (carry != 0)
            word_[size_++] = static_cast<std::uint32_t>(carry);
    }
    void multiplyByPowerOfTen(int n)
    {
        for (int k = 0; k < n; ++k)
            multiply(Ten);
    }
    void add(std::uint32_t a)
    {
        std::uint64_t carry = a;
        for (int w = 0; w < size_ && carry != 0; ++w) {
            carry += word_[w];
            word_[w] = static_cast<std::uint32_t>(carry);
            carry >>= WordBits;
        }
        if (carry != 0)
            word_[size_++] = static_cast<std::uint32_t>(carry);
    }
    void increment()
    {
        for (int w = 0; w < size_; ++w)
            if (++word_[w] != 0)
                return;
        word_[size_++] = 1;
    }
    void shiftLeft(int n)
    {
        if (size_ == 0)
            return;
        const int words = n / WordBits, bits = n % WordBits;
        const int size = size_ + words + 1;
        for (int w = size - 1; w >= 0; --w) {
            const std::uint32_t high = word(w - words), low = word(w - words - 1);
            word_[w] = bits == 0 ? high : high << bits | low >> (WordBits - bits);
        }
        size_ = size;
        trim();
    }
    // this = this / 2^n; `rest` becomes what this and earlier divisions dropped.
    void shiftRight(int n, Rest& rest)
    {
        const Rest dropped = restBelow(n);
        rest = dropped == Rest::Zero   ? (rest == Rest::Zero ? Rest::Zero : Rest::BelowHalf)
               : dropped == Rest::Half ? (rest == Rest::Zero ? Rest::Half : Rest::AboveHalf)
                                       : dropped;
        const int words = n / WordBits, bits = n % WordBits;
        if (words >= size_) {
            size_ = 0;
            return;
        }
        for (int w = 0; w + words < size_; ++w) {
            std::uint64_t part = word_[w + words] >> bits;
            if (bits != 0 && w + words + 1 < size_)
                part |= static_cast<std::uint64_t>(word_[w + words + 1]) << (WordBits - bits);
            word_[w] = static_cast<std::uint32_t>(part);
        }
        size_ -= words;
        trim();
    }
    // this = this / d for an even d; `rest` as for shiftRight. Returns the remainder.
    std::uint32_t divide(std::uint32_t d, Rest& rest)
    {
        std::uint64_t remainder = 0;
        for (int w = size_ - 1; w >= 0; --w) {
            const std::uint64_t part = remainder << WordBits | word_[w];
            word_[w] = static_cast<std::uint32_t>(part / d);
            remainder = part % d;
        }
        trim();
        const auto r = static_cast<std::uint32_t>(remainder);
        rest = 2 * r > d    ? Rest::AboveHalf
               : 2 * r == d ? (rest == Rest::Zero ? Rest::Half : Rest::AboveHalf)
               : r > 0      ? Rest::BelowHalf
                            : (rest == Rest::Zero ? Rest::Zero : Rest::BelowHalf);
        return r;
    }
    // Rounded to the nearest integer by what was dropped, ties to even.
    void round(Rest rest)
    {
        if (rest == Rest::AboveHalf || (rest == Rest::Half && bit(0)))
            increment();
    }
    bool lessThan(const Wide& other) const
    {
        if (size_ != other.size_)
            return size_ < other.size_;
        for (int w = size_ - 1; w >= 0; --w)
            if (word_[w] != other.word_[w])
                return word_[w] < other.word_[w];
        return false;
    }
    std::string digits() const
    {
        std::string out;
        Wide rest = *this;
        Rest ignored = Rest::Zero;
        do
            out.push_back(static_cast<char>('0' + rest.divide(Ten, ignored)));
        while (rest.size_ != 0);
        return {out.rbegin(), out.rend()};
    }

  private:
    std::uint32_t word(int w) const { return w >= 0 && w < size_ ? word_[w] : 0; }
    void trim()
    {
        while (size_ > 0 && word_[size_ - 1] == 0)
            --size_;
    }
    std::array<std::uint32_t, Words + 1> word_{};
    int size_ = 0;
};

// A number of 64 bits with the members of Wide that Pick uses.
struct Narrow {
    std::uint64_t value;
    std::uint64_t bitsFrom(int from) const { return value >> from; }
    Rest restBelow(int n) const
    {
        const std::uint64_t half = std::uint64_t{1} << (n - 1), rest = value & ((half << 1) - 1);
        return rest == 0 ? Rest::Zero : rest < half ? Rest::BelowHalf : rest == half ? Rest::Half : Rest::AboveHalf;
    }
};

// The integer nearest middle / 2^shift among those from low / 2^shift to
// high / 2^shift (the ends themselves only when `ends`), if there is one.
template <class Number>
std::optional<std::uint64_t> Pick(const Number& low, const Number& middle, const Number& high, int shift, bool ends)
{
    std::uint64_t first = low.bitsFrom(shift);
    if (low.restBelow(shift) != Rest::Zero || !ends)
        ++first;
    std::uint64_t last = high.bitsFrom(shift);
    if (high.restBelow(shift) == Rest::Zero && !ends)
        --last;
    if (first > last)
        return std::nullopt;
    std::uint64_t nearest = middle.bitsFrom(shift);
    const Rest rest = middle.restBelow(shift);
    if (rest == Rest::AboveHalf || (rest == Rest::Half && nearest % 2 == 1))
        ++nearest;
    return nearest < first ? first : nearest > last ? last : nearest;
}

// Room for every case below: 2^1024 x 10^40, 2^53 x 10^400, 10^41 x 2^1700.
using Big = Wide<72>;
constexpr int MaxParsedDigits = 40;
constexpr int MaxPower = 380;           // |power| of a decimal read: beyond, no double
constexpr int MaxParsedExponent = 9999; // an exponent read, before it is known to be out of range

// A finite nonzero binary value, |v| = mantissa x 2^exponent.
struct Binary {
    bool negative;
    std::uint64_t mantissa;
    int exponent;
};

Binary Split(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // [0.5, 1)
    constexpr int Digits = DBL_MANT_DIG;
    return {std::signbit(value), static_cast<std::uint64_t>(std::ldexp(fraction, Digits)), exponent - Digits};
}

// |v| x 10^scale, truncated to an integer, and what that dropped.
struct Truncated {
    Big integer;
    Rest rest;
};

Truncated Scaled(const Binary& v, int scale)
{
    Truncated t{Big(v.mantissa), Rest::Zero};
    if (scale > 0)
        t.integer.multiplyByPowerOfTen(scale);
    if (v.exponent > 0)
        t.integer.shiftLeft(v.exponent);
    else if (v.exponent < 0)
        t.integer.shiftRight(-v.exponent, t.rest);
    for (int k = 0; k < -scale; ++k)
        t.integer.divide(Ten, t.rest);
    return t;
}

// |v| x 10^scale, rounded to an integer (ties to even).
Big Rounded(const Binary& v, int scale)
{
    Truncated t = Scaled(v, scale);
    t.integer.round(t.rest);
    return t.integer;
}

// "-0.0123" for true, 123 and 4, in one go (the common case, short).
std::string Composed(bool negative, std::uint64_t digits, int decimals)
{
    char text[96]; // a sign, "0.", up to 46 zeros (the smallest float's) and 20 digits
    char* out = text;
    if (negative)
        *out++ = '-';
    char number[24];
    char* end = std::to_chars(number, number + sizeof number, digits).ptr;
    const int count = static_cast<int>(end - number);
    const int whole = count - decimals;
    if (whole <= 0) {
        *out++ = '0';
        *out++ = '.';
        for (int k = whole; k < 0; ++k)
            *out++ = '0';
        out = std::copy(number, end, out);
    } else {
        out = std::copy(number, number + whole, out);
        if (decimals > 0) {
            *out++ = '.';
            out = std::copy(number + whole, end, out);
        }
    }
    return {text, out};
}

// "123" with `decimals` digits after the point: "0.0123" for 123 and 4.
std::string WithPoint(std::string digits, int decimals)
{
    if (decimals <= 0)
        return digits;
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    return digits;
}

const char* NotFinite(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// v's significant digits and decimal exponent: |v| ~ digits x 10^(exponent -
// count + 1), the digits a count-digit integer.
struct Significant {
    Big digits;
    int exponent;
};

Significant Round(const Binary& v, double magnitude, int count)
{
    Big low(1);
    low.multiplyByPowerOfTen(count - 1);
    Big high = low;
    high.multiply(Ten);
    // The exponent from the value itself (10^exponent <= |v| < 10^(exponent + 1)),
    // log10 being a guess; then rounding may carry into one digit more.
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    for (;;) {
        Truncated t = Scaled(v, count - 1 - exponent);
        if (!t.integer.lessThan(high)) {
            ++exponent;
        } else if (t.integer.lessThan(low)) {
            --exponent;
        } else {
            t.integer.round(t.rest);
            if (t.integer.lessThan(high))
                return {t.integer, exponent};
            return {low, exponent + 1};
        }
    }
}

// digits x 10^power to the nearest double, as std::from_chars reads it; NaN
// when that is not a normal double (out of range, or too small). Integers
// are exact; a quotient is taken to at least 2^60 (scaled up by 2^extra
// first), then rounded to its top 53 bits.
double Nearest(Big n, int power)
{
    if (power < -MaxPower || power > MaxPower)
        return NAN;
    Rest rest = Rest::Zero;
    int extra = 0;
    if (power >= 0) {
        n.multiplyByPowerOfTen(power);
    } else {
        extra = 60 + 4 * -power;
        n.shiftLeft(extra);
        for (int k = 0; k < -power; ++k)
            n.divide(Ten, rest);
    }
    const int drop = n.bits() > DBL_MANT_DIG ? n.bits() - DBL_MANT_DIG : 0;
    n.shiftRight(drop, rest);
    n.round(rest);
    const double magnitude = std::ldexp(static_cast<double>(n.bitsFrom(0)), drop - extra);
    return magnitude >= DBL_MIN && magnitude <= DBL_MAX ? magnitude : NAN;
}

std::string Signed(bool negative, std::string text)
{
    return negative ? "-" + text : text;
}

} // namespace

std::string FixedShortest(float value)
{
    if (!std::isfinite(value))
        return NotFinite(value);
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    const Binary v = Split(value); // a float's 24 bits, at the top of the double's 53
    constexpr int Unused = DBL_MANT_DIG - FLT_MANT_DIG;
    // |value| = m x 2^e, with e no lower than the subnormals' (there m has fewer bits).
    constexpr int LowestExponent = FLT_MIN_EXP - FLT_MANT_DIG;
    const int below = v.exponent + Unused < LowestExponent ? LowestExponent - (v.exponent + Unused) : 0;
    const std::uint64_t m = v.mantissa >> (Unused + below);
    const int e = v.exponent + Unused + below;
    if (e >= 0) {
        Big n(m);
        n.shiftLeft(e);
        return Signed(v.negative, n.digits());
    }
    // The values that read back as value lie between its neighbours' midpoints,
    // in units of 2^(e - 2): 4m - 2 (4m - 1 below a power of two, where the
    // neighbour beneath is half as far) to 4m + 2, the ends included when m is
    // even (a tie reads as the even neighbour). The fewest decimals that hold
    // an integer multiple of their last place in there, counted in 64 bits
    // while the numbers fit, in a wide integer after.
    const bool lowerIsCloser = m == (std::uint64_t{1} << (FLT_MANT_DIG - 1)) && e > LowestExponent;
    std::uint64_t low = 4 * m - (lowerIsCloser ? 1 : 2), middle = 4 * m, high = 4 * m + 2;
    const int shift = 2 - e;
    const bool ends = m % 2 == 0;
    int decimals = 0;
    if (shift < 64) {
        for (; high <= UINT64_MAX / Ten; ++decimals, low *= Ten, middle *= Ten, high *= Ten)
            if (const auto n = Pick(Narrow{low}, Narrow{middle}, Narrow{high}, shift, ends))
                return Composed(v.negative, *n, decimals);
    }
    Wide<7> wideLow(low), wideMiddle(middle), wideHigh(high);
    for (;; ++decimals) {
        if (const auto n = Pick(wideLow, wideMiddle, wideHigh, shift, ends))
            return Composed(v.negative, *n, decimals);
        wideLow.multiply(Ten);
        wideMiddle.multiply(Ten);
        wideHigh.multiply(Ten);
    }
}

std::string Fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return NotFinite(value);
    if (value == 0)
        return Signed(std::signbit(value),
                      WithPoint(std::string(static_cast<std::size_t>(decimals) + 1, '0'), decimals));
    const Binary v = Split(value);
    return Signed(v.negative, WithPoint(Rounded(v, decimals).digits(), decimals));
}

std::string General(double value, int digits)
{
    if (!std::isfinite(value))
        return NotFinite(value);
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    const Binary v = Split(value);
    const Significant s = Round(v, std::fabs(value), digits);
    std::string text = s.digits.digits();
    const auto trim = [](std::string& t) {
        if (t.find('.') == std::string::npos)
            return;
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.')
            t.pop_back();
    };
    if (s.exponent >= -4 && s.exponent < digits) {
        text = WithPoint(text, digits - 1 - s.exponent);
        trim(text);
        return Signed(v.negative, text);
    }
    text = WithPoint(text, digits - 1);
    trim(text);
    const int magnitude = s.exponent < 0 ? -s.exponent : s.exponent;
    text += s.exponent < 0 ? "e-" : "e+";
    // Appended piece by piece: GCC 12 at -O3 takes "0" + std::string&& for an
    // overlapping copy (GCC bug 105329).
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
    return Signed(v.negative, text);
}

double RoundedToDigits(double value, int digits)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    const Binary v = Split(value);
    Significant s = Round(v, std::fabs(value), digits);
    const double magnitude = Nearest(s.digits, s.exponent - digits + 1);
    if (std::isnan(magnitude))
        return value;
    return v.negative ? -magnitude : magnitude;
}

std::optional<double> ParseDecimal(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    Big digits(0);
    int kept = 0, power = 0, seen = 0;
    bool point = false, dropped = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        ++seen;
        if (kept == 0 && c == '0') {
            power -= point ? 1 : 0;
            continue;
        }
        if (kept < MaxParsedDigits) {
            digits.multiply(Ten);
            digits.add(static_cast<std::uint32_t>(c - '0'));
            ++kept;
            power -= point ? 1 : 0;
        } else {
            dropped |= c != '0';
            power += point ? 0 : 1;
        }
    }
    if (seen == 0)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool down = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        int exponent = 0;
        const std::size_t first = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            exponent = std::min(exponent * 10 + (text[at] - '0'), MaxParsedExponent);
        if (at == first)
            return std::nullopt;
        power += down ? -exponent : exponent;
    }
    if (at != text.size())
        return std::nullopt;
    if (kept == 0)
        return negative ? -0.0 : 0.0;
    if (dropped) { // a digit past those kept: one more, so that ties are not ties
        digits.multiply(Ten);
        digits.add(1);
        --power;
    }
    const double magnitude = Nearest(digits, power);
    if (std::isnan(magnitude))
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

} // namespace ecc200
