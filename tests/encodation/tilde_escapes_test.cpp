#include "encodation/tilde_escapes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

using test::Bytes;

struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(TildeEscapes, ExamplesFromTheConvention)
{
    const Case cases[] = {
        {"TwoLetters", "~065~066", "AB"},
        {"Highest", "~127", "\x7F"},
        {"AboveRangeVanishes128", "~128", ""},
        {"AboveRangeVanishes200", "~200", ""},
        {"AboveRangeVanishes999", "~999", ""},
        {"NegativeVanishes", "~-01", ""},
        {"PlusSign", "~+65", "A"},
        {"LeadingSpace", "~ 65", "A"},
        {"FourthDigitIsOrdinary", "~1234", "{4"},
        {"TrailingDigitAfterEscape", "~0657", "A7"},
        {"NoDigitsIsZero", "~abc", std::string(1, '\0')},
        {"ZeroByteInside", "x~000y", std::string("x\0y", 3)},
        {"TildeInsideEscapeIsConsumed", "~~065", std::string("\0" "5", 2)},
        {"Tilde", "~126", "~"},
        {"ShortEscapeAtEndIsKept", "~12", "~12"},
        {"LoneTildeAtEnd", "A~", "A~"},
        {"Empty", "", ""},
        {"HighBytesPassThrough", "\xE9~065\xFF", "\xE9" "A\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = ExpandTildeEscapes(Bytes(c.input));
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(std::string(out->begin(), out->end()), c.expected);
    }
}

}  // namespace
}  // namespace ecc200
