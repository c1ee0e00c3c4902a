#include "support/test_support.h"
#include "text/text.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

using test::Bytes;

// RFC 3629's table, edge by edge: the first and last code point of every
// length, the neighbours of the surrogates and of U+10FFFF, and each way a
// sequence breaks the rule.
TEST(Text, Utf8ToTheLetterOfRfc3629)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string fault; // "" for text
    };
    const Case cases[] = {
        {"Empty", "", ""},
        {"Ascii", "Hello, world\x7F", ""},
        {"Nul", std::string("a\0b", 3), ""},
        {"FirstOfTwo", "\xC2\x80", ""},
        {"LastOfTwo", "\xDF\xBF", ""},
        {"FirstOfThree", "\xE0\xA0\x80", ""},
        {"BeforeSurrogates", "\xED\x9F\xBF", ""},
        {"AfterSurrogates", "\xEE\x80\x80", ""},
        {"LastOfThree", "\xEF\xBF\xBF", ""},
        {"FirstOfFour", "\xF0\x90\x80\x80", ""},
        {"Last", "\xF4\x8F\xBF\xBF", ""},
        {"Mixed", "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80", ""},
        {"FirstSurrogate", "\xED\xA0\x80", "ED A0 80 is U+D800, a surrogate (byte 1)"},
        {"LastSurrogate", "ab\xED\xBF\xBF", "ED BF BF is U+DFFF, a surrogate (byte 3)"},
        {"OverlongNulOfTwo", "\xC0\x80", "C0 80 is an overlong form of U+0000 (byte 1)"},
        {"OverlongOfTwo", "\xC1\xBF", "C1 BF is an overlong form of U+007F (byte 1)"},
        {"OverlongOfThree", "\xE0\x80\x80", "E0 80 80 is an overlong form of U+0000 (byte 1)"},
        {"OverlongLastOfThree", "\xE0\x9F\xBF", "E0 9F BF is an overlong form of U+07FF (byte 1)"},
        {"OverlongOfFour", "\xF0\x80\x80\x80", "F0 80 80 80 is an overlong form of U+0000 (byte 1)"},
        {"OverlongLastOfFour", "\xF0\x8F\xBF\xBF", "F0 8F BF BF is an overlong form of U+FFFF (byte 1)"},
        {"AboveLast", "\xF4\x90\x80\x80", "F4 90 80 80 is U+110000, above U+10FFFF (byte 1)"},
        {"LeadF5", "\xF5\x80\x80\x80", "F5 80 80 80 is U+140000, above U+10FFFF (byte 1)"},
        {"LeadF8", "\xF8\x88\x80\x80\x80", "F8 is never part of UTF-8 (byte 1)"},
        {"LeadFF", "x\xFF", "FF is never part of UTF-8 (byte 2)"},
        {"LoneContinuation", "\xC3\xA9\xA9", "A9 is a continuation byte with no lead byte before it (byte 3)"},
        {"CutByTheEnd", "\xE2\x82", "E2 82 is cut short: E2 begins 3 bytes (byte 1)"},
        {"CutByAscii",
         "\xF0\x9F\x98"
         "A",
         "F0 9F 98 is cut short: F0 begins 4 bytes (byte 1)"},
        {"LeadAlone", "\xC3 ", "C3 is cut short: C3 begins 2 bytes (byte 1)"},
        {"FirstFaultOnly", "ok\xED\xA0\x80\xFF", "ED A0 80 is U+D800, a surrogate (byte 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = CheckText(Bytes(c.bytes), Charset::Utf8);
        EXPECT_EQ(fault ? fault->message : "", c.fault);
        EXPECT_FALSE(CheckText(Bytes(c.bytes), Charset::Bytes)) << "bytes are always text";
    }
}

TEST(Text, CharactersStartWhereNoContinuationByteIs)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    const std::vector<std::uint32_t> utf8{0, 1, 3, 6, 10, 11};
    EXPECT_EQ(CharacterStarts(Bytes(text), Charset::Utf8), utf8);
    EXPECT_EQ(CharacterStarts(Bytes("abc"), Charset::Bytes), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(CharacterStarts(Bytes(""), Charset::Utf8), std::vector<std::uint32_t>{0});
    EXPECT_EQ(CharsetOf(26), Charset::Utf8);
    EXPECT_EQ(CharsetOf(3), Charset::Bytes);
    EXPECT_EQ(CharsetOf(-1), Charset::Bytes);
}

} // namespace
} // namespace ecc200
