// The options as people give them (<ecc200/options.h>): every name of every
// table read back as its enumerator, the integer rule, decimals, sizes,
// colours, rotations, and checkOptions agreeing with encode.
#include <ecc200/options.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace ecc200 {
namespace {

// Takes a name table with its parser and checks both directions row by row: nameOf gives the name,
// and the parser gives the value back for the name, for its capitals and for the alias. N is
// deduced from the std::array, so a row added to a table is covered without touching the tests.
template <class Enum, std::size_t N, class Parse>
void ExpectEveryNameReadBack(const std::array<EnumName<Enum>, N>& names, Parse parse)
{
    for (const EnumName<Enum>& row : names) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(nameOf(row.value), row.name);
        EXPECT_EQ(*parse(row.name), row.value);
        std::string upper(row.name);
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        EXPECT_EQ(*parse(upper), row.value);
        if (!row.alias.empty()) {
            EXPECT_EQ(*parse(row.alias), row.value);
        }
    }
}

TEST(Options, EveryNameReadsBackAsItsEnumerator)
{
    ExpectEveryNameReadBack(ShapeNames, parseShape);
    ExpectEveryNameReadBack(Dm144OrderNames, parseDm144Order);
    ExpectEveryNameReadBack(EncodationNames, parseEncodation);
    // Scheme names are encodation names too, and an encodation's number is its scheme's number
    // plus 2. A change to the numbering of either enumeration has to keep that distance.
    for (const auto& row : SchemeNames)
        EXPECT_EQ(*parseEncodation(row.name), static_cast<Encodation>(static_cast<int>(row.value) + 2));
    EXPECT_EQ(*parseShape("rect"), Shape::Rectangle);
    EXPECT_EQ(nameOf(static_cast<Shape>(9)), "");
    // EXPECT_STREQ reads up to the terminating zero, so each name must have one directly after its
    // last character. The std::string copy on the right is cut by the view's length and shows
    // where the name should end.
    for (const auto& row : ErrorCodeNames) // a face hands the name on as a C string
        EXPECT_STREQ(nameOf(row.value).data(), std::string(row.name).c_str());
    // An unknown code must give a pointer to an empty string, since EXPECT_STREQ tells a null
    // pointer from "".
    EXPECT_STREQ(nameOf(static_cast<ErrorCode>(99)).data(), "");
}

TEST(Options, UnknownNamesListTheNames)
{
    EXPECT_EQ(parseShape("oval").error().message, "'oval' is none of square, rectangle, rect, any");
    // Rows without an alias hold an empty one, so a parser that compared aliases without looking
    // at this would take empty input for such a row.
    EXPECT_EQ(parseShape("").error().message, "'' is none of square, rectangle, rect, any");
    EXPECT_EQ(parseEncodation("morse").error().message,
              "'morse' is none of standard, optimal, ascii, c40, text, x12, edifact, base256");
    EXPECT_EQ(parseDm144Order("144").error().message, "'144' is none of iso, industry");
    EXPECT_EQ(parseDm144Order("144").error().code, ErrorCode::InvalidOption);
}

// Decimal digits as people type them, leading zeros and all; nothing else.
TEST(Options, IntegersAreDecimalDigits)
{
    struct Case {
        const char* text;
        IntegerRange range;
        int value;           // when message is empty
        const char* message; // else the error
    };
    // Two kinds of refusal: text that is no decimal number is quoted, a number outside the range
    // is not. -1 is well formed and so fails on the range. 010 must give 10 and 08 must give 8,
    // neither being read as octal. The long row of nines overflows long long, yet the answer is
    // out of range with the digits as typed.
    const Case cases[] = {
        {"26", EciRange, 26, ""},
        {"000026", EciRange, 26, ""},
        {"010", EciRange, 10, ""},
        {"08", EciRange, 8, ""},
        {"0", EciRange, 0, ""},
        {"999999", EciRange, 999999, ""},
        {"-90", {-360, 360}, -90, ""},
        {"0x10", EciRange, 0, "'0x10' is not a whole number in decimal digits (0 to 999999)"},
        {"1e3", EciRange, 0, "'1e3' is not a whole number in decimal digits (0 to 999999)"},
        {"12a", EciRange, 0, "'12a' is not a whole number in decimal digits (0 to 999999)"},
        {"", EciRange, 0, "'' is not a whole number in decimal digits (0 to 999999)"},
        {"+5", EciRange, 5, ""},
        {"+-5", EciRange, 0, "'+-5' is not a whole number in decimal digits (0 to 999999)"},
        {" 5", EciRange, 0, "' 5' is not a whole number in decimal digits (0 to 999999)"},
        {"-", EciRange, 0, "'-' is not a whole number in decimal digits (0 to 999999)"},
        {"1000000", EciRange, 0, "1000000 is out of range (0 to 999999)"},
        {"-1", EciRange, 0, "-1 is out of range (0 to 999999)"},
        {"99999999999999999999999", EciRange, 0, "99999999999999999999999 is out of range (0 to 999999)"},
        {"0", ScaleRange, 0, "0 is out of range (1 to 10000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = parseInteger(c.text, c.range);
        if (*c.message == '\0') {
            ASSERT_TRUE(result) << result.error().message;
            EXPECT_EQ(*result, c.value);
            EXPECT_EQ(*checkInteger(c.value, c.range), c.value);
            continue;
        }
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, ErrorCode::InvalidOption);
        EXPECT_EQ(result.error().message, c.message);
    }
    // A number of any width gets the message its digits get.
    EXPECT_EQ(checkInteger(1000000, EciRange).error().message, parseInteger("1000000", EciRange).error().message);
    // LLONG_MIN has no positive counterpart in long long; a message built by negating the number
    // would overflow.
    EXPECT_EQ(checkInteger(LLONG_MIN, EciRange).error().message,
              std::to_string(LLONG_MIN) + " is out of range (0 to 999999)");
}

TEST(Options, Decimals)
{
    struct Case {
        const char* text;
        DecimalRange range;
        float value;
        const char* message;
    };
    // Numbers are judged as floats: 1e39 is over the largest float (about 3.4e38), and 1e-50 is
    // too small for one and would become 0, which AboveZero excludes. nan and inf count as numbers
    // that are not finite, so they are not quoted, while hexadecimal text is refused as no number.
    const Case cases[] = {
        {"0.7", DecimalRange::AboveZero, 0.7F, ""},
        {"300", DecimalRange::AboveZero, 300.0F, ""},
        {"1e3", DecimalRange::AboveZero, 1000.0F, ""},
        {"0", DecimalRange::ZeroOrMore, 0.0F, ""},
        {"0", DecimalRange::AboveZero, 0, "0 is not a finite number greater than 0"},
        {"-1", DecimalRange::ZeroOrMore, 0, "-1 is not a finite number of 0 or more"},
        {"nan", DecimalRange::ZeroOrMore, 0, "nan is not a finite number of 0 or more"},
        {"inf", DecimalRange::AboveZero, 0, "inf is not a finite number greater than 0"},
        {"1e39", DecimalRange::AboveZero, 0, "1e39 is not a finite number greater than 0"},
        {"1e400", DecimalRange::AboveZero, 0, "1e400 is not a finite number greater than 0"},
        {"1e-50", DecimalRange::AboveZero, 0, "1e-50 is not a finite number greater than 0"},
        {"high", DecimalRange::AboveZero, 0, "'high' is not a number"},
        {"", DecimalRange::AboveZero, 0, "'' is not a number"},
        {"+2.5", DecimalRange::AboveZero, 2.5F, ""},
        {"0x1p3", DecimalRange::AboveZero, 0, "'0x1p3' is not a number"},
        {"0x12c", DecimalRange::AboveZero, 0, "'0x12c' is not a number"},
        {"+-1", DecimalRange::ZeroOrMore, 0, "'+-1' is not a number"},
        {" 300", DecimalRange::AboveZero, 0, "' 300' is not a number"},
        {"1,5", DecimalRange::AboveZero, 0, "'1,5' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = parseDecimal(c.text, c.range);
        if (*c.message == '\0') {
            ASSERT_TRUE(result) << result.error().message;
            // Exact comparison holds because the result is rounded to float: 0.7 as a double
            // differs from 0.7F.
            EXPECT_EQ(*result, c.value);
            continue;
        }
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, c.message);
    }
    EXPECT_EQ(checkDecimal(-2.5, DecimalRange::ZeroOrMore).error().message, "-2.5 is not a finite number of 0 or more");
}

TEST(Options, Sizes)
{
    EXPECT_EQ(*parseSize("16x48"), (Dimensions{16, 48}));
    EXPECT_EQ(*parseSize("016X048"), (Dimensions{16, 48}));
    EXPECT_EQ(*parseSize("13x13"), (Dimensions{13, 13})); // a minimum may be any size; checkOptions tells the rest
    EXPECT_EQ(sizeName({16, 48}), "16x48");
    struct Case {
        const char* text;
        const char* message;
    };
    // 0x10 is read as 0 rows by 10 columns, not as a hexadecimal number, so it fails on the range.
    // 2147483648 is one more than a 32-bit int holds and must not wrap round to a value that
    // passes.
    const Case cases[] = {
        {"16 by 48", "'16 by 48' is not ROWSxCOLUMNS, such as 16x48"},
        {"16x", "'16x' is not ROWSxCOLUMNS, such as 16x48"},
        {"16", "'16' is not ROWSxCOLUMNS, such as 16x48"},
        {"16x48x2", "'16x48x2' is not ROWSxCOLUMNS, such as 16x48"},
        {"0x10", "0x10 is out of range (rows and columns 1 to 144)"},
        {"10x2147483648", "10x2147483648 is out of range (rows and columns 1 to 144)"},
        {"-1x5", "-1x5 is out of range (rows and columns 1 to 144)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = parseSize(c.text);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, ErrorCode::InvalidSize);
        EXPECT_EQ(result.error().message, c.message);
    }
    EXPECT_EQ(checkSize(10, 2147483648LL).error().message, parseSize("10x2147483648").error().message);
    EXPECT_EQ(*checkSize(144, 144), (Dimensions{144, 144}));
}

TEST(Options, ColoursAndRotations)
{
    EXPECT_EQ(*parseColour("ff8000"), (Colour{255, 128, 0, 255}));
    EXPECT_EQ(*parseColour("#FF800080"), (Colour{255, 128, 0, 128}));
    EXPECT_EQ(*parseColour("00000000"), (Colour{0, 0, 0, 0}));
    // "ff 000" and "+f0000" have the right length; a reader such as strtol, which skips blanks and
    // takes a sign, would let such pairs through.
    for (const char* bad : {"", "#", "fff", "ff80001", "gg0000", "ff 000", "+f0000", "ff8000ff00"}) {
        SCOPED_TRACE(bad);
        const auto colour = parseColour(bad);
        ASSERT_FALSE(colour);
        EXPECT_EQ(colour.error().message, "'" + std::string(bad) + "' is not RRGGBB or RRGGBBAA in hexadecimal digits");
    }
    EXPECT_EQ(*rotationFromDegrees(0), Rotation::None);
    // Whole turns are added or taken off: -90 + 360 = 270, and 450 - 360 = 90.
    EXPECT_EQ(*rotationFromDegrees(-90), Rotation::Clockwise270);
    EXPECT_EQ(*rotationFromDegrees(450), Rotation::Clockwise90);
    EXPECT_EQ(*parseRotation("0270"), Rotation::Clockwise270);
    EXPECT_EQ(rotationFromDegrees(45).error().message, "45 is none of 0, 90, 180, 270 (degrees clockwise)");
    EXPECT_EQ(parseRotation("45").error().message, "45 is none of 0, 90, 180, 270 (degrees clockwise)");
    // 9e1 would be 90 as a decimal, but a rotation is read as whole digits. It is quoted as text,
    // while 45 above is a number and is not.
    EXPECT_EQ(parseRotation("9e1").error().message, "'9e1' is none of 0, 90, 180, 270 (degrees clockwise)");
}

// checkOptions refuses what encode refuses of the options, with its message.
TEST(Options, CheckOptionsIsWhatEncodeSays)
{
    // The numbers cast to Shape, Encodation and Dm144Order (3, 8, 2) equal the count of names each
    // has, so they lie one past the last when counted from 0. 8x48 is a DMRE size asked for
    // without dmre, and 20x20 is taller than the rectangles allowed without it.
    const EncodeOptions cases[] = {
        {.eci = 1000000},
        {.eci = -2},
        {.shape = static_cast<Shape>(3)},
        {.encodation = static_cast<Encodation>(8)},
        {.dm144Order = static_cast<Dm144Order>(2)},
        {.size = {15, 15}},
        {.size = {8, 48}},
        {.size = {0, 5}},
        {.minSize = {-1, 5}},
        {.shape = Shape::Rectangle, .minSize = {20, 20}},
        {.size = {16, 16}, .minSize = {12, 12}},
        {.gs1 = true, .readerProgramming = true},
    };
    for (const EncodeOptions& o : cases) {
        // checkOptions returns the error or nothing, so a true result is a refusal, the reverse of
        // what encode returns.
        const auto refused = checkOptions(o);
        ASSERT_TRUE(refused);
        SCOPED_TRACE(refused->message);
        const auto symbol = encode("A", o);
        ASSERT_FALSE(symbol);
        EXPECT_EQ(symbol.error().code, refused->code);
        EXPECT_EQ(symbol.error().message, refused->message);
    }
    EXPECT_FALSE(checkOptions({}));
    EXPECT_FALSE(checkOptions({.shape = Shape::Rectangle, .dmre = true, .size = {8, 48}, .eci = 0}));
}

} // namespace
} // namespace ecc200
