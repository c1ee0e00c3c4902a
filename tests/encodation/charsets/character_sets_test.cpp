// The character sets' conversions against values of an independent
// implementation (Python's codecs), one or more characters of every set,
// one- to four-byte codes, characters a set lacks; and UTF-8 decoding of
// good and malformed sequences.
#include "encodation/charsets/character_sets.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace ecc200 {
namespace {

std::string Hex(CharacterSet set, char32_t c)
{
    std::uint8_t bytes[4];
    const int n = EncodeCodePoint(set, c, bytes);
    std::string hex;
    for (int i = 0; i < n; ++i)
        hex += "0123456789abcdef"[bytes[i] >> 4], hex += "0123456789abcdef"[bytes[i] & 15];
    return n == 0 ? "none" : hex;
}

TEST(CharacterSets, CodesOfEverySet)
{
    struct Case {
        CharacterSet set;
        char32_t c;
        const char* expected;
    };
    using enum CharacterSet;
    const Case cases[] = {
        {Iso8859_1, U'A', "41"},
        {Iso8859_1, U'é', "e9"},
        {Iso8859_1, U'Ж', "none"},
        {Iso8859_2, U'ő', "f5"},
        {Iso8859_5, U'Ж', "b6"},
        {Iso8859_6, U'ع', "d9"},
        {Iso8859_7, U'Ω', "d9"},
        {Iso8859_8, U'ש', "f9"},
        {Iso8859_11, U'ก', "a1"},
        {Iso8859_15, U'€', "a4"},
        {Iso8859_16, U'ș', "ba"},
        {Windows1250, U'Ł', "a3"},
        {Windows1251, U'Я', "df"},
        {Windows1252, U'€', "80"},
        {Windows1256, U'پ', "81"},
        {Utf8, U'€', "e282ac"},
        {Utf8, U'😀', "f09f9880"},
        {ShiftJis, U'あ', "82a0"},
        {ShiftJis, U'ｱ', "b1"},
        {ShiftJis, U'文', "95b6"},
        {Big5, U'中', "a4a4"},
        {Big5, U'あ', "c6a6"},
        {Gb2312, U'中', "d6d0"},
        {Gb2312, U'𠀀', "none"},
        {EucKr, U'한', "c7d1"},
        {EucKr, U'中', "f1e9"},
        {Gb18030, U'中', "d6d0"},
        {Gb18030, U'€', "a2e3"},
        {Gb18030, U'ẞ', "8135fe32"},
        {Gb18030, U'😀', "9439fc36"},
        {Gb18030, U'\u0080', "81308130"},
        {Iso8859_1, U'\U0010FFFF', "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(InfoOf(c.set).name) + " U+" + std::to_string(static_cast<unsigned>(c.c)));
        EXPECT_EQ(Hex(c.set, c.c), c.expected);
    }
}

TEST(CharacterSets, EveryEciNamesItsSet)
{
    for (const CharacterSetInfo& info : CharacterSets) {
        SCOPED_TRACE(info.name);
        ASSERT_NE(CharacterSetOfEci(info.eci), nullptr);
        EXPECT_EQ(CharacterSetOfEci(info.eci)->set, info.set);
    }
    EXPECT_EQ(CharacterSetOfEci(1)->set, CharacterSet::Iso8859_1);
    EXPECT_EQ(CharacterSetOfEci(14), nullptr); // ISO/IEC 8859-12 was never published
    EXPECT_EQ(CharacterSetOfEci(899), nullptr);
}

TEST(CharacterSets, Utf8Decoding)
{
    struct Case {
        const char* name;
        std::string bytes;
        char32_t code; // 0: malformed
        int length;
    };
    const Case cases[] = {
        {"Ascii", "A", U'A', 1},
        {"TwoBytes", "\xC3\xA9", U'é', 2},
        {"ThreeBytes", "\xE2\x82\xAC", U'€', 3},
        {"FourBytes", "\xF0\x9F\x98\x80", U'😀', 4},
        {"CutShort", "\xE2\x82", 0, 0},
        {"StrayContinuation", "\x80", 0, 0},
        {"Overlong", "\xC0\xAF", 0, 0},
        {"Surrogate", "\xED\xA0\x80", 0, 0},
        {"PastTheLast", "\xF4\x90\x80\x80", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodeUtf8(test::Bytes(c.bytes), 0);
        if (c.code == 0) {
            EXPECT_FALSE(decoded);
            continue;
        }
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->code, c.code);
        EXPECT_EQ(decoded->length, c.length);
    }
}

} // namespace
} // namespace ecc200
