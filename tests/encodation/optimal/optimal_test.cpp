// The optimal encoder against the exhaustive search of tests/support: the
// same smallest size and the same codeword count on every short input over
// an alphabet that touches every scheme, and on random longer ones.
#include "encodation/optimal/optimal.h"
#include "sizes/symbol_sizes.h"
#include "support/codeword_reader.h"
#include "support/encodation_enumerator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ecc200 {
namespace {

// Digits (pairs), capitals, small letters, X12's '*' '>' and CR, EDIFACT
// punctuation, a byte above 127 and a control byte.
constexpr std::uint8_t Alphabet[] = {'1', '2', 'A', 'a', '*', '>', '\r', '+', 0xE9, 0x01};

std::vector<int> SquareCapacities()
{
    std::vector<int> capacities;
    for (const SymbolSize& size : SquareSizes)
        capacities.push_back(size.dataCapacity);
    return capacities;
}

std::string Printable(std::span<const std::uint8_t> bytes)
{
    std::string s;
    for (const std::uint8_t b : bytes)
        s += b >= 32 && b < 127 ? std::string(1, static_cast<char>(b)) : "\\x" + std::to_string(b);
    return s;
}

// "" when the optimal encoder agrees with the search and its codewords read back.
std::string Compare(std::span<const std::uint8_t> bytes, std::span<const int> capacities)
{
    std::vector<std::uint8_t> out;
    const OptimalResult optimal = EncodeOptimal({bytes}, capacities, Forced::None, out, nullptr);
    const test::Smallest oracle = test::SmallestEncodation(bytes, capacities);
    std::string failure;
    if (oracle.unreadable != 0)
        failure = "the search wrote " + std::to_string(oracle.unreadable) + " unreadable streams";
    else if (optimal.capacityIndex != oracle.capacityIndex || optimal.usedCodewords != oracle.codewords)
        failure = "optimal: size " + std::to_string(optimal.capacityIndex) + ", " +
                  std::to_string(optimal.usedCodewords) + " codewords; search: size " +
                  std::to_string(oracle.capacityIndex) + ", " + std::to_string(oracle.codewords);
    else if (optimal.capacityIndex >= 0) {
        const auto decoded = test::DecodeDataCodewords(out);
        if (!decoded || decoded->bytes != std::vector<std::uint8_t>(bytes.begin(), bytes.end()) ||
            decoded->dataCodewords != optimal.usedCodewords)
            failure = "the optimal codewords do not read back";
    }
    return failure.empty() ? "" : Printable(bytes) + ": " + failure;
}

// One case per first character (so that the cases run in parallel), every
// string of one to five characters that starts with it; the empty one apart.
class EveryShortString : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(EveryShortString, SameAsExhaustiveSearch)
{
    const std::vector<int> capacities = SquareCapacities();
    constexpr std::size_t Letters = sizeof Alphabet;
    int failures = 0;
    for (std::size_t length = 1; length <= 5; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 1; i < length; ++i)
            count *= Letters;
        std::vector<std::uint8_t> bytes(length, GetParam());
        for (std::size_t index = 0; index < count; ++index) {
            for (std::size_t i = 1, rest = index; i < length; ++i, rest /= Letters)
                bytes[i] = Alphabet[rest % Letters];
            if (const std::string f = Compare(bytes, capacities); !f.empty() && ++failures <= 20)
                ADD_FAILURE() << f;
        }
    }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Optimal, EveryShortString, ::testing::ValuesIn(Alphabet),
                         [](const auto& info) { return "StartingWithByte" + std::to_string(info.param); });

TEST(Optimal, EmptyInputIsTheSmallestSymbol)
{
    EXPECT_EQ(Compare({}, SquareCapacities()), "");
}

TEST(Optimal, SameAsExhaustiveSearchOnRandomStringsUpToTwelve)
{
    const std::vector<int> capacities = SquareCapacities();
    std::mt19937 random(16022);
    int failures = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<std::uint8_t> bytes(random() % 13);
        for (std::uint8_t& b : bytes)
            b = Alphabet[random() % sizeof Alphabet];
        if (const std::string f = Compare(bytes, capacities); !f.empty() && ++failures <= 20)
            ADD_FAILURE() << f;
    }
    EXPECT_EQ(failures, 0);
}

// The ends of data where the room left decides, written as the peers write
// them and both readers decode them (tests/api/encodation_readers_test.cpp).
TEST(Optimal, EndsOfDataByTheRoomLeft)
{
    struct Case {
        const char* name;
        Forced forced;
        std::string input;
        const char* expected; // the data codewords of the whole symbol, pads included
    };
    const Case cases[] = {
        {"X12_OneLeftTakesTheLastCharacter", Forced::X12, "ABCDEFGHI1", "238 89 233 109 36 128 95 50"},
        {"X12_OneLeftTakesADigitPair", Forced::X12, "ABCDEFGHI12", "238 89 233 109 36 128 95 142"},
        {"X12_OneLeftNoDataIsPad", Forced::X12, "ABCDEFGHI", "238 89 233 109 36 128 95 129"},
        {"C40_OneLeftNoDataIsPad", Forced::C40, "ABCDEFGHI", "230 89 233 109 36 128 95 129"},
        {"C40_ShiftOneCompletesTheSymbol", Forced::C40, "AB", "230 89 217"},
        {"Text_ShiftOneCompletesTheSymbol", Forced::Text, "abcde", "239 89 233 109 17"},
        {"C40_UnlatchWithRoomThenAscii", Forced::None, "ABCDEFGHIJKLa", "230 89 233 109 36 128 95 147 154 254 98 129"},
        {"Edifact_OneLeftTakesASmallLetter", Forced::Edifact, "ABCDEFGHa", "240 4 32 196 20 97 200 98"},
        {"Edifact_TwoLeftTakeUpperShift", Forced::Edifact, "ABCDEFGHIJKL\xE9",
         "240 4 32 196 20 97 200 36 162 204 235 106"},
        {"Edifact_TwoLeftTakeADigitPairAndPad", Forced::Edifact, "ABCDEFGHIJKL12",
         "240 4 32 196 20 97 200 36 162 204 142 129"},
        {"Edifact_OneLeftNoDataIsPad", Forced::Edifact, "ABCDEFGH", "240 4 32 196 20 97 200 129"},
        {"Edifact_TwoValuesThenUnlatch", Forced::Edifact, "ABCDEF", "240 4 32 196 20 103 192 129"},
        {"Edifact_ThreeValuesAndUnlatchInOneQuadruplet", Forced::Edifact, "ABCDEFG", "240 4 32 196 20 97 223 129"},
    };
    const std::vector<int> capacities = SquareCapacities();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> input = test::Bytes(c.input);
        std::vector<std::uint8_t> out;
        ASSERT_GE(EncodeOptimal({input}, capacities, c.forced, out, nullptr).capacityIndex, 0);
        EXPECT_EQ(test::Decimals(out), c.expected);
    }
}

// Base256 that fills the symbol: length 0 ("to the end") saves the second
// length codeword of a run of 250 or more.
TEST(Optimal, Base256ToTheEndOfTheSymbol)
{
    const std::vector<int> capacities = SquareCapacities();
    for (const int length : {277, 278, 279}) {
        SCOPED_TRACE(length);
        const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length), 0x80);
        std::vector<std::uint8_t> out;
        std::vector<Segment> segments;
        const OptimalResult r = EncodeOptimal({bytes}, capacities, Forced::None, out, &segments);
        ASSERT_GE(r.capacityIndex, 0);
        EXPECT_EQ(capacities[static_cast<std::size_t>(r.capacityIndex)], length <= 278 ? 280 : 368);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].scheme, Scheme::Base256);
        EXPECT_EQ(r.usedCodewords, length == 278 ? 280 : length + 3);
        const auto decoded = test::DecodeDataCodewords(out);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->bytes, bytes);
    }
}

// FNC1 as a character of the input (GS in GS1 data): 232 in ASCII, Shift 2
// 27 in C40 and Text; X12, EDIFACT and Base256 cannot carry it.
TEST(Optimal, Fnc1IsACharacter)
{
    const std::vector<int> capacities = SquareCapacities();
    struct Case {
        const char* name;
        Forced forced;
        std::string input;
        const char* expected;
    };
    const Case cases[] = {
        {"AsciiFirst", Forced::None,
         "\x1D"
         "12",
         "232 142 129"},
        {"C40Shift2", Forced::C40,
         "AB\x1D"
         "C",
         "230 89 218 171 65"},
        {"X12LeavesItToAscii", Forced::X12, "ABC\x1D", "238 89 233 254 232"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> input = test::Bytes(c.input);
        std::vector<std::uint8_t> out;
        ASSERT_GE(EncodeOptimal({input, true}, capacities, c.forced, out, nullptr).capacityIndex, 0);
        EXPECT_EQ(test::Decimals(out), c.expected);
    }
}

// A forced scheme carries every character it can; ASCII takes the rest.
TEST(Optimal, ForcedSchemesCarryWhatTheyCan)
{
    struct Case {
        Forced forced;
        Scheme scheme;
        std::string input;
    };
    const Case cases[] = {
        {Forced::C40, Scheme::C40, "abcdefghijklmnop"},     {Forced::Text, Scheme::Text, "ABCDEFGHIJKLMNOP"},
        {Forced::X12, Scheme::X12, "ABC*DEF>GHI\rJKL 123"}, {Forced::Edifact, Scheme::Edifact, "A+B:C'D?E.F-G/H"},
        {Forced::Base256, Scheme::Base256, "1234567890"},   {Forced::Ascii, Scheme::Ascii, "ABCDEFGHIJKL"},
    };
    const std::vector<int> capacities = SquareCapacities();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::vector<std::uint8_t> bytes = test::Bytes(c.input);
        std::vector<std::uint8_t> out;
        std::vector<Segment> segments;
        ASSERT_GE(EncodeOptimal({bytes}, capacities, c.forced, out, &segments).capacityIndex, 0);
        ASSERT_FALSE(segments.empty());
        EXPECT_EQ(segments[0].scheme, c.scheme);
        EXPECT_GE(segments[0].inputEnd, static_cast<int>(c.input.size()) - 3);
    }
    // X12 cannot carry small letters: they go to ASCII between X12 runs.
    const std::string mixed = "ABCDEFabcABCDEF";
    const std::vector<std::uint8_t> bytes = test::Bytes(mixed);
    std::vector<std::uint8_t> out;
    std::vector<Segment> segments;
    ASSERT_GE(EncodeOptimal({bytes}, capacities, Forced::X12, out, &segments).capacityIndex, 0);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].scheme, Scheme::X12);
    EXPECT_EQ(segments[1].scheme, Scheme::Ascii);
    EXPECT_EQ(segments[2].scheme, Scheme::X12);
}

} // namespace
} // namespace ecc200
