#include "encodation/planner.h"
#include "support/plain_planner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ecc200 {
namespace {

using test::Bytes;
using test::Decimals;

struct Case {
    const char* name;
    std::string input;
    const char* expected;
};

TEST(Planner, CodewordsOfTheLookAheadRules)
{
    const Case cases[] = {
        {"DigitPairs", "123456", "142 164 186"},
        {"OddDigitRunLeavesOne", "1234567", "142 164 186 56"},
        {"FiveDigits", "12345", "142 164 54"},
        {"SingleDigitsBetweenLetters", "A1B2", "66 50 67 51"},
        {"FourCapitalsStayAscii", "ABCD", "66 67 68 69"},
        {"FourSmallLettersStayAscii", "abcd", "98 99 100 101"},
        {"FiveCapitalsLatchC40", "ABCDE", "230 89 233 254 69 70"},
        {"SixSmallLettersLatchText", "abcdef", "239 89 233 109 36 254"},
        {"DefaultData", "Datamatrix", "69 239 92 183 164 210 197 86 254"},
        {"FiveDigitsEndC40", "ABCDE12345", "230 89 233 254 69 70 142 164 54"},
        {"SpaceStaysInC40", "ABCDE fghij", "230 89 233 109 20 254 239 121 246 254 106 107"},
        {"PairThenC40", "ab12ABCDEF", "98 99 142 230 89 233 109 36 254"},
        {"C40ThenText", "ABCDEabcdefgh", "230 89 233 254 69 70 239 89 233 109 36 254 104 105"},
        {"CapitalsDoNotEndText", "abcdeABCDEFGH", "239 89 233 109 19 6 147 12 251 25 86 13 115 44 25 254"},
        {"Base256FourBytes", "\x80\x81\x82\x83", "231 48 65 216 110 5"},
        {"UpperShiftOne", "\xE9", "235 106"},
        {"UpperShiftThree", "\xE9\xE9\xE9", "235 106 235 106 235 106"},
        {"Empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = EncodeCodewords(Bytes(c.input));
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(Decimals(*out), c.expected);
    }
}

// Digit runs of every length up to 40 at every offset within eight bytes,
// each ended by a byte next to the digits in value (or by the end): pairs
// from the left, an odd last digit alone, then the byte that ended the run.
TEST(Planner, DigitRunsOfEveryLengthAndOffset)
{
    const int enders[] = {-1, '/', ':', ' ', 'a', 0x7F, 0x80, 0xB0, 0xFA, 0xFF};
    for (int offset = 0; offset < 8; ++offset) {
        for (int length = 0; length <= 40; ++length) {
            for (const int ender : enders) {
                SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(length) + " " + std::to_string(ender));
                std::vector<std::uint8_t> input(static_cast<std::size_t>(offset), '!');
                std::vector<std::uint8_t> expected(static_cast<std::size_t>(offset), '!' + 1);
                for (int i = 0; i < length; ++i)
                    input.push_back(static_cast<std::uint8_t>('0' + (i * 7 + length) % 10));
                for (int i = 0; i + 1 < length; i += 2)
                    expected.push_back(static_cast<std::uint8_t>(130 + (input[offset + i] - '0') * 10 +
                                                                 (input[offset + i + 1] - '0')));
                if (length % 2 == 1)
                    expected.push_back(static_cast<std::uint8_t>(input.back() + 1));
                if (ender >= 0) {
                    input.push_back(static_cast<std::uint8_t>(ender));
                    if (ender >= 128) {
                        expected.push_back(235);
                        expected.push_back(static_cast<std::uint8_t>(ender - 127));
                    } else {
                        expected.push_back(static_cast<std::uint8_t>(ender + 1));
                    }
                }
                const auto out = EncodeCodewords(input);
                ASSERT_TRUE(out.has_value());
                EXPECT_EQ(*out, expected);
            }
        }
    }
}

TEST(Planner, Base256LengthFieldGrowsAt250)
{
    const auto short_ = EncodeCodewords(std::vector<std::uint8_t>(249, 128));
    ASSERT_TRUE(short_);
    EXPECT_EQ(short_->size(), 251u);
    EXPECT_EQ(Decimals(std::span(*short_).first(2)), "231 37");
    const auto long_ = EncodeCodewords(std::vector<std::uint8_t>(250, 128));
    ASSERT_TRUE(long_);
    EXPECT_EQ(long_->size(), 253u);
    EXPECT_EQ(Decimals(std::span(*long_).first(3)), "231 38 193");
}

TEST(Planner, The1558CodewordLimitIsExact)
{
    struct Limit {
        const char* name;
        std::vector<std::uint8_t> input;
        int expected; // -1: fails
    };
    std::vector<std::uint8_t> digitsThenA(3116, '7');
    digitsThenA.push_back('A');
    const Limit cases[] = {
        {"Extended1555", std::vector<std::uint8_t>(1555, 200), 1558},
        {"Extended1556", std::vector<std::uint8_t>(1556, 200), -1},
        {"Digits3115", std::vector<std::uint8_t>(3115, '3'), 1558},
        {"Digits3116", std::vector<std::uint8_t>(3116, '3'), 1558},
        {"Digits3117", std::vector<std::uint8_t>(3117, '3'), -1},
        {"Digits3116ThenA", digitsThenA, -1},
    };
    for (const Limit& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = EncodeCodewords(c.input);
        if (c.expected < 0) {
            EXPECT_FALSE(out.has_value());
        } else {
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(static_cast<int>(out->size()), c.expected);
        }
    }
}

// Segments longer than 1024 characters are taken whole, so 2334 capitals
// (one latch, 778 value pairs, the unlatch) still fit, in both schemes.
TEST(Planner, LongSegmentsAreTakenWhole)
{
    const auto c40 = EncodeCodewords(std::vector<std::uint8_t>(2334, 'Q'));
    ASSERT_TRUE(c40);
    EXPECT_EQ(c40->size(), 1558u);
    EXPECT_EQ(c40->front(), LatchToC40);
    EXPECT_EQ(std::count(c40->begin(), c40->end(), std::uint8_t{254}), 1);

    const auto text = EncodeCodewords(std::vector<std::uint8_t>(2334, 'q'));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->front(), LatchToText);
    EXPECT_EQ(text->size(), 1558u);
    EXPECT_FALSE(EncodeCodewords(std::vector<std::uint8_t>(2337, 'q')));
}

TEST(Planner, SegmentsReportHowTheInputWasSplit)
{
    std::vector<Segment> segments;
    ASSERT_TRUE(EncodeCodewords(Bytes("12ABCDEFxyz\x80\x81\x82\x83"), &segments));
    // "12" as a digit pair, the capitals with the three small letters in one
    // C40 segment, then the extended bytes as Base256.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].scheme, Scheme::Ascii);
    EXPECT_EQ(segments[0].codewordEnd, 1);
    EXPECT_EQ(segments[1].scheme, Scheme::C40);
    EXPECT_EQ(segments[1].inputBegin, 2);
    EXPECT_EQ(segments[1].inputEnd, 11);
    EXPECT_EQ(segments[1].codewordBegin, 1); // the latch
    EXPECT_EQ(segments[2].scheme, Scheme::Base256);
    EXPECT_EQ(segments[2].inputEnd, 15);
}

// Runs of each kind of character, of lengths around every threshold (pairs,
// the digit runs measured a word at a time, Upper Shift against Base256, the
// latches, the digits that end C40 and Text), one after another at random:
// the planner's codewords and segments are those of the plain planner, one
// look-ahead step per character, with and without GS standing for FNC1; a
// limit of their count holds them, one less fails.
TEST(Planner, RunsOfCharactersAsThePlainPlannerTakesThem)
{
    const std::string kinds[] = {"0123456789", "ABCXYZ", "abcxyz", "\x80\xC4\xFF", " -./:", "\x1D", "AbC1d2"};
    std::mt19937 random(20261226);
    for (int trial = 0; trial < 4000; ++trial) {
        std::string input;
        const int runs = 1 + static_cast<int>(random() % 8);
        for (int r = 0; r < runs; ++r) {
            const std::string& kind = kinds[random() % std::size(kinds)];
            const int length = static_cast<int>(random() % 12) + (random() % 16 == 0 ? 250 : 0);
            for (int i = 0; i < length; ++i)
                input += kind[random() % kind.size()];
        }
        for (const bool fnc1 : {false, true}) {
            SCOPED_TRACE(Decimals(Bytes(input)) + (fnc1 ? " with FNC1" : ""));
            std::vector<Segment> segments, plainSegments;
            std::vector<std::uint8_t> words;
            const auto bytes = Bytes(input);
            const std::vector<std::uint8_t> plain = test::PlainPlannerCodewords(bytes, &plainSegments, fnc1);
            words.reserve(plain.size() + 1);
            ASSERT_TRUE(AppendCodewords(bytes, words, &segments, 1 << 20, fnc1));
            EXPECT_EQ(words, plain);
            EXPECT_EQ(segments, plainSegments);
            // A limit of exactly the count holds them; one less does not.
            const int count = static_cast<int>(plain.size());
            if (count > MaxDataCodewords)
                continue;
            CodewordBuffer buffer;
            ASSERT_TRUE(AppendCodewords(bytes, buffer, nullptr, count, fnc1));
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), plain.begin(), plain.end()));
            if (count > 0) {
                buffer.clear();
                EXPECT_FALSE(AppendCodewords(bytes, buffer, nullptr, count - 1, fnc1));
            }
        }
    }
}

TEST(Planner, Randomize255)
{
    std::string r;
    for (int q = 1; q <= 7; ++q)
        r += std::to_string(Randomize255(0, q)) + " ";
    EXPECT_EQ(r, "150 44 193 87 236 130 24 ");
}

} // namespace
} // namespace ecc200
