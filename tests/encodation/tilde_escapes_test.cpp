/*
 * Checks the two readings of tilde escapes: ExpandTildeEscapes, which replaces a tilde and the
 * three characters after it by one byte or by nothing, and IrregularTildeEscapes, which reports
 * where an escape does not stand for the text it shows. The tests share only the conversion of
 * strings to bytes.
 */
#include "encodation/tilde_escapes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

using test::Bytes;

struct Case {
    const char* name;
    std::string input;
    // A std::string with an explicit length, since a result may contain zero bytes.
    std::string expected;
};

TEST(TildeEscapes, ExamplesFromTheConvention)
{
    // An escape takes exactly three characters, whatever they are: in "~~065" it takes "~06",
    // which reads as 0, and the 5 remains as text. The split literals keep a following digit or
    // letter out of an octal or hex escape.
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
        {"TildeInsideEscapeIsConsumed", "~~065",
         std::string("\0"
                     "5",
                     2)},
        {"Tilde", "~126", "~"},
        {"ShortEscapeAtEndIsKept", "~12", "~12"},
        {"LoneTildeAtEnd", "A~", "A~"},
        {"Empty", "", ""},
        {"HighBytesPassThrough", "\xE9~065\xFF",
         "\xE9"
         "A\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = ExpandTildeEscapes(Bytes(c.input));
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(std::string(out->begin(), out->end()), c.expected);
    }
}

TEST(TildeEscapes, IrregularEscapesAreThoseThatDoNotWriteTheirText)
{
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::size_t> offsets;
    };
    // Offsets are those of the tilde that opens the escape. In "~128~065~~~1" the escape at 4 is
    // regular, and the one at 8 consumes the two tildes after it, so they are not listed.
    const Case cases[] = {
        {"None", "~065~000~127 plain", {}},
        {"ValueThatVanishes", "approx ~200mm", {7}},
        {"FewerDigits", "~12a", {0}},
        {"SpaceInside", "~ 65", {0}},
        {"Signed", "~+65", {0}},
        {"LoneTildeAtEnd", "a~", {1}},
        {"ShortAtEnd", "x~12", {1}},
        {"Several", "~128~065~~~1", {0, 8}},
        {"Url", "https://example.org/~user/doc.pdf", {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IrregularTildeEscapes(Bytes(c.input)), c.offsets);
    }
}

} // namespace
} // namespace ecc200
