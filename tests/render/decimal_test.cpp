// The decimal routines against a table written by hand and against the
// standard library's std::to_chars / std::from_chars (here, GCC's), over
// every kind of float and double: random bit patterns, page-like values,
// neighbours of powers of two and ten.
#include "render/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using ecc200::Fixed;
using ecc200::FixedShortest;
using ecc200::General;
using ecc200::ParseDecimal;
using ecc200::RoundedToDigits;

TEST(Decimal, Table)
{
    struct Case {
        const char* name;
        std::string got, expected;
    };
    const Case cases[] = {
        {"ShortestWhole", FixedShortest(26.0F), "26"},
        {"ShortestFraction", FixedShortest(0.7F), "0.7"},
        {"ShortestThird", FixedShortest(1.0F / 3), "0.33333334"},
        {"ShortestNegativeZero", FixedShortest(-0.0F), "-0"},
        {"ShortestLargeIsExact", FixedShortest(1e20F), "100000002004087734272"},
        {"ShortestSmallest", FixedShortest(std::bit_cast<float>(std::uint32_t{1})),
         "0.000000000000000000000000000000000000000000001"},
        {"ShortestInfinite", FixedShortest(-INFINITY), "-inf"},
        {"ShortestNaN", FixedShortest(NAN), "nan"},
        {"FixedMillionths", Fixed(73.70079, 6), "73.700790"},
        {"FixedTieToEven", Fixed(0.125, 2), "0.12"},
        {"FixedNegativeRoundsToZero", Fixed(-0.0000001, 6), "-0.000000"},
        {"FixedNoDecimals", Fixed(2.5, 0), "2"},
        {"GeneralFixed", General(0.0008467, 4), "0.0008467"},
        {"GeneralExponent", General(0.00001, 4), "1e-05"},
        {"GeneralLarge", General(123456.0, 4), "1.235e+05"},
        {"GeneralTrailingZeros", General(2.5, 4), "2.5"},
        {"GeneralZero", General(0.0, 4), "0"},
        {"RoundedPoints", std::to_string(RoundedToDigits(26 * 72 / 25.4, 7)), "73.700790"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

std::string ToChars(float v)
{
    char text[128];
    return {text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr};
}

std::string ToChars(double v, std::chars_format format, int precision)
{
    char text[512];
    return {text, std::to_chars(text, text + sizeof text, v, format, precision).ptr};
}

// Floats of every exponent and the values a page has: module edges in
// millimetres, colour fractions, neighbours of powers of two and ten.
std::vector<float> Floats()
{
    std::mt19937 random(2024);
    std::vector<float> out;
    for (int k = 0; k < 200000; ++k) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(v))
            out.push_back(v);
    }
    for (int k = 0; k < 100000; ++k)
        out.push_back(
            static_cast<float>((random() % 145) * (0.001 + (random() % 5000) / 1000.0) + (random() % 60) / 4.0));
    for (int c = 0; c < 256; ++c)
        out.push_back(static_cast<float>(c) / 255.0F);
    for (int e = -149; e <= 127; ++e)
        for (const float p : {std::ldexp(1.0F, e)})
            out.insert(out.end(), {std::nextafter(p, 0.0F), p, std::nextafter(p, INFINITY)});
    for (float p = 1e-38F; p < 1e38F; p *= 10)
        out.insert(out.end(), {std::nextafter(p, 0.0F), p, std::nextafter(p, INFINITY)});
    return out;
}

TEST(Decimal, FixedShortestAsToChars)
{
    int differences = 0;
    for (const float v : Floats()) {
        if (FixedShortest(v) != ToChars(v) && ++differences <= 10)
            ADD_FAILURE() << "float " << ToChars(v) << ": " << FixedShortest(v);
    }
}

std::vector<double> Doubles()
{
    std::mt19937_64 random(2024);
    std::vector<double> out;
    for (int k = 0; k < 50000; ++k) {
        const double v = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (std::isfinite(v))
            out.push_back(v);
        out.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 60));
    }
    for (double p = 1e-300; p < 1e300; p *= 10)
        out.insert(out.end(), {std::nextafter(p, 0.0), p, std::nextafter(p, INFINITY), -p});
    return out;
}

TEST(Decimal, FixedGeneralAndRoundedAsToCharsAndFromChars)
{
    int differences = 0;
    const auto differ = [&](const std::string& what, double v, const std::string& got, const std::string& expected) {
        if (got != expected && ++differences <= 10)
            ADD_FAILURE() << what << " of " << ToChars(v, std::chars_format::general, 17) << ": " << got << ", not "
                          << expected;
    };
    int k = 0;
    for (const double v : Doubles()) {
        const int digits = 1 + k % 17, decimals = k % 18;
        ++k;
        differ("general " + std::to_string(digits), v, General(v, digits),
               ToChars(v, std::chars_format::general, digits));
        if (std::fabs(v) < 1e30)
            differ("fixed " + std::to_string(decimals), v, Fixed(v, decimals),
                   ToChars(v, std::chars_format::fixed, decimals));
        const std::string text = ToChars(v, std::chars_format::general, digits);
        double expected = v;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        if (std::fabs(expected) >= DBL_MIN)
            differ("rounded " + std::to_string(digits), v,
                   ToChars(RoundedToDigits(v, digits), std::chars_format::general, 17),
                   ToChars(expected, std::chars_format::general, 17));
    }
}

TEST(Decimal, ParseTable)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"0.5", 0.5},
        {"-12", -12.0},
        {"+1.5e3", 1500.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"000026", 26.0},
        {"2.54E-1", 0.254},
        {"0", 0.0},
        {"1e-400", std::nullopt},
        {"1e400", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"12a", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {" 1", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDecimal(c.text), c.expected);
    }
}

TEST(Decimal, ParseAsFromChars)
{
    std::mt19937_64 random(7);
    int differences = 0;
    for (int k = 0; k < 200000; ++k) {
        const double v = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (!std::isfinite(v) || (v != 0 && std::fabs(v) < DBL_MIN))
            continue;
        const int digits = 1 + k % 40;
        const std::string written =
            ToChars(v, k % 3 == 0 ? std::chars_format::fixed : std::chars_format::scientific, digits);
        double expected = 0;
        const auto read = std::from_chars(written.data(), written.data() + written.size(), expected);
        if (read.ec != std::errc{} || (expected != 0 && std::fabs(expected) < DBL_MIN))
            continue;
        if (ParseDecimal(written) != expected && ++differences <= 10)
            ADD_FAILURE() << written;
    }
}

} // namespace
