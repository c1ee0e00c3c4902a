#include "encodation/c40_text.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

using test::Bytes;
using test::Decimals;

struct Case {
    const char* name;
    bool text; // Text scheme, else C40
    std::string segment;
    const char* expected;
};

TEST(C40AndText, SegmentEncodings)
{
    const Case cases[] = {
        {"C40_UnlatchWithNothingPending", false, "ABC", "89 233 254"},
        {"C40_TwoLeftForAscii", false, "ABCDE", "89 233 254 69 70"},
        {"C40_TwoTriplets", false, "ABCDEF", "89 233 109 36 254"},
        {"C40_AIM", false, "AIMAIMAIM", "91 11 91 11 91 11 254"},
        {"C40_ShiftedLastCharacterPadsWithZero", false, "HELLOa", "134 42 160 161 254 98"},
        {"C40_LastCharacterBothValuesPending", false, "ABCDEFa", "89 233 109 36 254 98"},
        {"C40_LastTripletEndsWithIndex", false, "ABCDEFGa", "89 233 109 36 125 82 254"},
        {"C40_LastTripletEndsWithShift2Index", false, "ABCDEFG\"", "89 233 109 36 125 42 254"},
        {"C40_EarlierShiftStaysUnchanged", false, "ABCDE!F", "89 233 109 18 254 34 71"},
        {"C40_OnlyQuoteInAscii", false, "ABCDE \"", "89 233 109 20 254 35"},
        {"C40_Backslash", false, "ABCDE\\", "89 233 109 17 254 93"},
        {"C40_VerticalBar", false, "ABCDE|", "89 233 109 17 254 125"},
        {"C40_ControlByte", false, std::string("ABCDE\x01", 6), "89 233 109 17 254 2"},
        {"C40_SmallLettersShift3", false, "ABCDEabcd", "89 233 109 19 6 147 12 249 254 101"},
        {"Text_SixLetters", true, "abcdef", "89 233 109 36 254"},
        {"Text_Datamatrix", true, "atamatrix", "92 183 164 210 197 86 254"},
        {"Text_ZeroByte", true, std::string("abcde\0", 6), "89 233 109 17 254 1"},
        {"Text_CapitalsShift3", true, "abcdeABCDEFGH", "89 233 109 19 6 147 12 251 25 86 13 115 44 25 254"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> out;
        if (c.text)
            EncodeTextSegment(Bytes(c.segment), out);
        else
            EncodeC40Segment(Bytes(c.segment), out);
        EXPECT_EQ(Decimals(out), c.expected);
    }
}

// Every byte 0..127 is in exactly one set of each scheme, shift codes aside.
TEST(C40AndText, CharacterSetsCoverAsciiOnce)
{
    for (const CharacterSets* sets : {&C40CharacterSets, &TextCharacterSets}) {
        int seen[128] = {};
        for (std::size_t v = 3; v < sets->basic.size(); ++v)
            ++seen[sets->basic[v]];
        for (auto b : sets->shift1)
            ++seen[b];
        for (auto b : sets->shift2)
            ++seen[b];
        for (auto b : sets->shift3)
            ++seen[b];
        for (int c = 0; c < 128; ++c)
            EXPECT_EQ(seen[c], 1) << "byte " << c;
    }
    EXPECT_EQ(C40CharacterSets.basic[14], 'A');
    EXPECT_EQ(TextCharacterSets.basic[14], 'a');
    EXPECT_EQ(C40CharacterSets.shift3[1], 'a');
    EXPECT_EQ(TextCharacterSets.shift3[1], 'A');
}

} // namespace
} // namespace ecc200
