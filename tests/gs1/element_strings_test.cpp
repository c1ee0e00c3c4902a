// GS1 element strings: the three input forms, the layout for encodation, and
// the dictionary's rules, each with the message it gives.
#include "gs1/element_strings.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

constexpr const char* Gtin = "09506000134352";

std::string Encodation(const char* input, bool validate = true)
{
    const Gs1Message m = ReadGs1(test::Bytes(input), validate);
    if (!m.error.empty())
        return "error: " + m.error;
    const auto bytes = Gs1EncodationBytes(m.elements);
    return std::string(bytes.begin(), bytes.end());
}

struct Case {
    const char* name;
    const char* input;
    std::string expected; // the bytes for encodation, GS for FNC1; or "error: ..."
    bool validate = true;
};

const Case Good[] = {
    {"Bracketed", "[01]09506000134352[17]201225[10]ABC123[21]12345",
     "010950600013435217201225"
     "10ABC123\x1d"
     "2112345"},
    {"Parenthesised", "(01)09506000134352(17)201225(10)ABC123(21)12345",
     "010950600013435217201225"
     "10ABC123\x1d"
     "2112345"},
    {"Raw",
     "010950600013435217201225"
     "10ABC123\x1d"
     "2112345",
     "010950600013435217201225"
     "10ABC123\x1d"
     "2112345"},
    {"RawLeadingSeparator",
     "\x1d"
     "0109506000134352",
     "0109506000134352"},
    {"ParenthesesInData", "(01)09506000134352(10)AB(C)1",
     "0109506000134352"
     "10AB(C)1"},
    {"SeparatorAfterVariableOnly", "[01]09506000134352[10]ABC[17]201225",
     "0109506000134352"
     "10ABC\x1d"
     "17201225"},
    {"FixedButNotPredefined", "[01]09506000134352[422]276[10]A",
     "0109506000134352"
     "422276\x1d"
     "10A"},
    {"OptionalComponents", "[01]09506000134352[423]276528",
     "0109506000134352"
     "423276528"},
    {"RangeAi", "[01]09506000134352[3103]000125",
     "0109506000134352"
     "3103000125"},
    {"SameAiSameData", "[01]09506000134352[01]09506000134352",
     "0109506000134352"
     "0109506000134352"},
    {"PairingWithPlus", "[01]09506000134352[21]A1[250]X",
     "0109506000134352"
     "21A1\x1d"
     "250X"},
    {"Cset64", "[00]376104250021234569[8030]ab-_9==",
     "00376104250021234569"
     "8030ab-_9=="},
    {"NoValidationUnknownAi", "[01]12345678901234[23]5",
     "0112345678901234"
     "235",
     false},
    {"NoValidationRaw",
     "01123\x1d"
     "99X",
     "01123\x1d"
     "99X",
     false},
};

const Case Bad[] = {
    {"CheckDigit", "(01)09506000134353", "error: (01) GTIN: check digit should be 2, not 3 (character 18)"},
    {"NotADate", "[01]09506000134352[17]201331",
     "error: (17) USE BY or EXPIRY: month 13 does not exist (character 25)"},
    {"NoSuchDay", "[01]09506000134352[17]230229",
     "error: (17) USE BY or EXPIRY: February has no day 29 in year 23 (character 27)"},
    {"Requires", "[21]12345",
     "error: (21) SERIAL: needs (01) GTIN, (03) MTO GTIN or (8006) ITIP in the same message (character 5)"},
    {"RequiresGroup", "[01]09506000134352[250]X",
     "error: (250) SECONDARY SERIAL: needs (01) GTIN with (21) SERIAL, (03) MTO GTIN with (21) SERIAL or "
     "(8006) ITIP with (21) SERIAL in the same message (character 24)"},
    {"RequiresOne", "[254]X",
     "error: (254) GLN EXTENSION COMPONENT: needs (414) LOC No. in the same message (character 6)"},
    {"Excludes", "[01]09506000134352[02]09506000134352[37]1",
     "error: (37) COUNT: must not appear with (01) GTIN (character 41)"},
    {"ExcludesPattern", "[01]09506000134352[3103]000125[3102]000125",
     "error: (3102) NET WEIGHT (kg): must not appear with (3103) NET WEIGHT (kg) (character 37)"},
    {"UnknownAi", "[01]09506000134352[23]5", "error: (23): not a GS1 Application Identifier (character 23)"},
    {"TooShort", "[01]0950600013435", "error: (01) GTIN: 13 digits, needs 14 (character 5)"},
    {"TooLong", "[01]09506000134352[10]ABCDEFGHIJKLMNOPQRSTU",
     "error: (10) BATCH/LOT: 21 characters, needs 1 to 20 (character 43)"},
    {"OptionalComponentCut", "[01]09506000134352[423]27652",
     "error: (423) COUNTRY - INITIAL PROCESS: 5 digits, needs 3 to 15 (character 27)"},
    {"NotCset82", "[01]09506000134352[10]AB#",
     "error: (10) BATCH/LOT: '#' is not allowed in this field (character 25)"},
    // A character beyond ASCII is named as its UTF-8 bytes spell it, and
    // counted as one character.
    {"NotAscii", "[01]09506000134352[10]é1[21]ü",
     "error: (10) BATCH/LOT: 'é' is not allowed in GS1 data (character 23)"},
    {"AfterNotAscii", "[01]09506000134352[10]é[1]", "error: '[' does not open an AI such as [01] (character 24)"},
    {"NotUtf8", "[01]09506000134352[10]A\xc3",
     "error: (10) BATCH/LOT: byte 0xC3 is not allowed in GS1 data (character 24)"},
    {"NotCset39", "[8010]9506ab",
     "error: (8010) CPID: 'a' is not allowed in this field (digits, capital letters, '#', '-' and '/' only) "
     "(character 11)"},
    {"NotCset64", "[00]376104250021234569[8030]ab=c",
     "error: (8030) DIGSIG: '=' is not allowed in this field (letters, digits, '-' and '_', and '=' only as "
     "padding at the end) (character 31)"},
    {"NotDigit", "[01]0950600013435A", "error: (01) GTIN: 'A' is not a digit (character 18)"},
    {"ControlCharacter", "[01]09506000134352[10]A\x1d",
     "error: (10) BATCH/LOT: the control character GS is not allowed in GS1 data (character 24)"},
    {"Space", "[01]09506000134352[10]A B", "error: (10) BATCH/LOT: a space is not allowed in GS1 data (character 24)"},
    // A line end that ends the data (echo's) is named: nothing else shows it.
    {"LineFeedAtTheEnd", "[01]09506000134352\n",
     "error: (01) GTIN: 15 digits, needs 14 (character 19: a line feed at the end of the data)"},
    {"CrLfAtTheEnd", "[01]09506000134352[10]AB\r\n",
     "error: (10) BATCH/LOT: the control character CR is not allowed in GS1 data (character 25: a carriage return "
     "and a line feed at the end of the data)"},
    {"LineFeedInside", "[10]A\nB[01]09506000134352",
     "error: (10) BATCH/LOT: the control character LF is not allowed in GS1 data (character 6)"},
    {"NoData", "[10]", "error: (10) BATCH/LOT: no data (character 5)"},
    {"Twice", "[01]09506000134352[10]A[10]B",
     "error: (10) BATCH/LOT: appears twice with different data (character 28)"},
    {"BadBracket", "[01]09506000134352[1]", "error: '[' does not open an AI such as [01] (character 19)"},
    {"DataBeforeAi", "(01)09506000134352(1A)", "error: (01) GTIN: 18 digits, needs 14 (character 19)"},
    {"RawUnknown", "2312", "error: no GS1 Application Identifier begins here (character 1)"},
    {"Empty", "", "error: no GS1 element strings"},
    {"LinterInSecondComponent", "[01]09506000134352[7003]2512312460",
     "error: (7003) EXPIRY TIME: hour 24 does not exist (character 31)"},
};

TEST(Gs1, GoodMessages)
{
    for (const Case& c : Good) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encodation(c.input, c.validate), c.expected);
    }
}

TEST(Gs1, EveryRuleNamesAiAndCharacter)
{
    for (const Case& c : Bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encodation(c.input, c.validate), c.expected);
    }
}

TEST(Gs1, ElementsKeepOrderAndPosition)
{
    const Gs1Message m = ReadGs1(test::Bytes("(17)201225(01)09506000134352"), true);
    ASSERT_EQ(m.error, "");
    ASSERT_EQ(m.elements.size(), 2u);
    EXPECT_EQ(m.elements[0].ai, "17");
    EXPECT_EQ(m.elements[0].position, 4);
    EXPECT_EQ(m.elements[1].data, Gtin);
    EXPECT_EQ(m.elements[1].definition->title, "GTIN");
}

TEST(Gs1, DictionaryLookup)
{
    struct Lookup {
        const char* ai;
        const char* title; // nullptr: not an AI
    };
    const Lookup lookups[] = {{"00", "SSCC"},     {"3105", "NET WEIGHT (kg)"}, {"3106", nullptr},
                              {"95", "INTERNAL"}, {"99", "INTERNAL"},          {"9", nullptr},
                              {"012", nullptr},   {"8200", "PRODUCT URL"},     {"0A", nullptr},
                              {"10000", nullptr}};
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.ai);
        const Gs1AiDefinition* d = FindGs1Ai(l.ai);
        if (l.title == nullptr)
            EXPECT_EQ(d, nullptr);
        else
            EXPECT_TRUE(d != nullptr && d->title == l.title);
    }
}

} // namespace
} // namespace ecc200
