// The tool's GS1, ECI, reader programming and structured append options, run
// as a user runs them, the files read back by the peers.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ecc200::test {
namespace {

// The brackets only mark the application identifiers and are not encoded. (01) and (17) have fixed
// lengths, so the expected bytes hold a single GS, between the variable-length (10) and (21); (21)
// comes last and needs none after it.
constexpr const char* PharmaLabel = "[01]09506000134352[17]201225[10]ABC123[21]12345";

// Every message option run as a user runs it, each file read back by
// zxing-cpp (and by libdmtx where it can: it knows neither ECI nor
// structured append): the symbology identifier, the message
// (GS where FNC1 stands past the first position), the text through the ECI
// designators, reader programming, each symbol's size and its place in a set.
struct ReadBackCase {
    const char* name;
    std::vector<std::string> args; // with -i data.txt and -o the output
    std::string data;              // data.txt
    // The number of entries also picks the output name: one entry means x.png, more mean a set
    // written as part-{n}.png. Each entry is rows first, then columns.
    std::vector<Dimensions> sizes; // one symbol each, in order (a set: part-1.png, part-2.png, ...)
    std::string bytes;             // what the symbols read back as, joined
    // Besides being compared, "]d2" tells the libdmtx read that the symbol holds GS1 data. The
    // fields from here on have defaults, but a row is filled by position: one that sets readerInit
    // or dmtx must spell out all the fields before it.
    const char* identifier = "]d1";
    // Null is a check as well: the symbol must then carry no ECI designator at all.
    const char* text = nullptr; // with an ECI designator: the message as text, in UTF-8
    bool readerInit = false;
    bool dmtx = true;
};

// Digits pack two to a codeword, so this is 1500 codewords, just under the 1558 of a 144 x 144
// symbol. Two such runs and ten letters overflow one symbol and fit in two. It must stay above
// ReadBackCases, whose rows copy it during static initialisation.
const std::string Digits(3000, '5');
// The literal is split because a hex escape takes every hexadecimal digit that follows: "\x1e05"
// in one piece would be a single escape, not RS and then "05".
const std::string Macro05 = "[)>\x1e"
                            "05\x1d"
                            "1JUN123456789\x1e\x04";

// The sizes follow from the codeword count. Gs1PharmaLabel takes 1 for FNC1, 12 for its 24 leading
// digits, 6 for 10ABC123, 1 for the separator and 4 for 2112345: 24 in all, more than the 22 of 20
// x 20, hence 22 x 22. Macro05 takes 10 codewords with the macro and 17 without it, on either side
// of the 12 that 16 x 16 holds. A change to a row's data can therefore move its size.
const ReadBackCase ReadBackCases[] = {
    {"Gs1PharmaLabel",
     {"--gs1"},
     PharmaLabel,
     {{22, 22}},
     "010950600013435217201225"
     "10ABC123\x1d"
     "2112345",
     "]d2"},
    {"Gs1RectangleForANarrowLabel",
     {"--gs1", "--shape", "rect"},
     "(01)09506000134352(10)ABC123",
     {{12, 26}},
     "0109506000134352"
     "10ABC123",
     "]d2"},
    {"Gs1WithoutValidationAsGiven",
     {"--gs1", "--no-gs1-validation"},
     "(01)09506000134353",
     {{16, 16}},
     "0109506000134353",
     "]d2"},
    // ~029 is the GS after a variable-length element string.
    {"Gs1TildeEscapesInRawElementStrings",
     {"--gs1", "--tilde"},
     "0109506000134352"
     "10ABC~02921123",
     {{18, 18}},
     "0109506000134352"
     "10ABC\x1d"
     "21123",
     "]d2"},
    // The GS byte itself after (10); readers give GS back for FNC1 too.
    {"Gs1GsSeparator",
     {"--gs1", "--gs-separator"},
     "[01]09506000134352[10]ABC[21]123",
     {{18, 18}},
     "0109506000134352"
     "10ABC\x1d"
     "21123",
     "]d2"},
    // Data profiles carried as plain data: a Digital Link URI as it stands,
    // element strings as their URI, HIBC with its flag and check character.
    {"Gs1DigitalLink",
     {"--gs1-digital-link", "--verify"},
     "https://id.gs1.org/01/09506000134352/10/ABC123?17=201225",
     {{26, 26}},
     "https://id.gs1.org/01/09506000134352/10/ABC123?17=201225"},
    {"ToDigitalLink",
     {"--to-digital-link", "https://example.com"},
     "[01]09506000134352[10]ABC/1",
     {{26, 26}},
     "https://example.com/01/09506000134352/10/ABC%2F1"},
    {"HibcLicWithSecondaryData", {"--hibc"}, "A123BJC5D6E71/$$52001510X3", {{20, 20}}, "+A123BJC5D6E71/$$52001510X3C"},
    {"HibcPas", {"--hibc", "--verify"}, "/ACMRN12345", {{16, 16}}, "+/ACMRN12345I"},
    {"Utf8",
     {"--utf8"},
     "Gr\xc3\xbc\xc3\x9f"
     "e",
     {{16, 16}},
     "Gr\xc3\xbc\xc3\x9f"
     "e",
     "]d1",
     "Gr\xc3\xbc\xc3\x9f"
     "e",
     false,
     false},
    {"Latin1", {"--eci", "3"}, "caf\xe9", {{14, 14}}, "caf\xe9", "]d1", "caf\xc3\xa9", false, false},
    {"ReaderProgramming", {"--reader-programming"}, "SETUP", {{14, 14}}, "SETUP", "]d1", nullptr, true},
    // Header and trailer as one codeword: 16 x 16 instead of 18 x 18.
    {"Macro05", {}, Macro05, {{16, 16}}, Macro05},
    {"NoMacros", {"--no-macros"}, Macro05, {{18, 18}}, Macro05},
    // zxing-cpp reads 144 x 144 in the industry order.
    {"StructuredAppendOfThree",
     {"--structured-append", "3", "--file-id", "77"},
     "HELLO WORLD 12345",
     {{16, 16}, {16, 16}, {14, 14}},
     "HELLO WORLD 12345",
     "]d1",
     nullptr,
     false,
     false},
    {"StructuredAppendAsFewAsNeeded",
     {"--structured-append", "0", "--file-id", "77", "--dm144", "industry"},
     Digits + "ABCDEFGHIJ" + Digits,
     {{144, 144}, {144, 144}},
     Digits + "ABCDEFGHIJ" + Digits,
     "]d1",
     nullptr,
     false,
     false},
};

constexpr int Scale = 4; // pixels a module, with the quiet zone of two modules

// Each row goes through the tool to PNG files, which are decoded, measured and read symbol by
// symbol; the bytes are joined in file order and compared once at the end. A failed ASSERT leaves
// the whole test, so later rows do not run.
TEST(ToolMessage, EveryOptionReadsBack)
{
    for (const ReadBackCase& c : ReadBackCases) {
        SCOPED_TRACE(c.name);
        // A new directory for each row, so that the count of files below sees this run alone.
        TempDir dir;
        WriteFile(dir.path() / "data.txt", c.data);
        const bool set = c.sizes.size() > 1;
        std::vector<std::string> args = c.args;
        // The data go in through a file, so control characters and bytes that are not UTF-8 need
        // not pass through the command line.
        args.insert(args.end(),
                    {"--scale", std::to_string(Scale), "-i", "data.txt", "-o", set ? "part-{n}.png" : "x.png"});
        const ToolRun run = RunTool(args, "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        // One file for each symbol and the input itself: a set that splits into more or fewer
        // parts than listed fails here, before any part is opened.
        ASSERT_EQ(dir.names().size(), c.sizes.size() + 1); // data.txt
        std::string joined;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const auto png =
                DecodePng(ReadFile(dir.path() / (set ? "part-" + std::to_string(i + 1) + ".png" : "x.png")));
            ASSERT_TRUE(png);
            // The 4 is the quiet zone of two modules on both sides. The 12 x 26 rectangle gives
            // (26 + 4) * 4 = 120 pixels across and (12 + 4) * 4 = 64 down.
            EXPECT_EQ(png->image.width, (c.sizes[i].cols + 4) * Scale);
            EXPECT_EQ(png->image.height, (c.sizes[i].rows + 4) * Scale);
            const auto z = ReadWithZxingFully(png->image);
            ASSERT_TRUE(z);
            EXPECT_EQ(z->symbologyIdentifier, c.identifier);
            // Checked in both directions: a designator that nobody asked for fails too.
            EXPECT_EQ(z->hasEci, c.text != nullptr);
            if (c.text) {
                EXPECT_EQ(z->text, c.text);
            }
            EXPECT_EQ(z->readerInit, c.readerInit);
            // The reader counts from 0 while the file names count from 1, so part-1.png must
            // report index 0. Outside a set both index and size are -1.
            EXPECT_EQ(z->sequenceIndex, set ? static_cast<int>(i) : -1);
            EXPECT_EQ(z->sequenceSize, set ? static_cast<int>(c.sizes.size()) : -1);
            if (c.dmtx) {
                // libdmtx is held against what zxing-cpp read, not against the table, since
                // c.bytes is the whole message. The string_view makes the comparison one of
                // characters; two const char* would compare addresses.
                EXPECT_EQ(ReadWithDmtx(png->image, std::string_view(c.identifier) == "]d2"), z->bytes);
            }
            joined += z->bytes;
        }
        EXPECT_EQ(joined, c.bytes);
    }
}

// Each expected piece ends in a newline, so nothing may follow the title on its line. Only the
// first row bears the label "elements"; the others are indented by its 13 columns.
TEST(ToolGs1, InfoListsElementStringsWithTitles)
{
    const ToolRun run = RunTool({"--gs1", "--info", "(01)09506000134352(17)201225(10)ABC123"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("elements     (01)   09506000134352  GTIN\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("             (17)   201225  USE BY or EXPIRY\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("             (10)   ABC123  BATCH/LOT\n"), std::string::npos) << run.out;
}

// What the tool prints for the data profiles: the URI of element strings,
// the element strings of a URI, the HIBC message; and each refusal's reason.
TEST(ToolProfiles, PrintedFactsAndRefusals)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // 0 is success, 1 data that break a rule, 2 options that do not go together or lack one
        // they need.
        int status;
        std::vector<const char*> out; // lines standard output holds
        // Compared in full unless null. The default, an empty string, demands that a successful
        // run prints no warning; null leaves the wording open and checks the status alone.
        const char* err = "";
    };
    // In the first row ~047 is a slash, which the URI must carry as %2F; the batch goes into the
    // path and the date into the query, and the stem's closing slash is not doubled. In the second
    // a GTIN of 13 digits is padded to 14. HIBC's check character is the sum modulo 43: the values
    // of +A123BJC5D6E71 add up to 145, which leaves 16, the letter G.
    const Case cases[] = {
        {"ElementStringsToUri",
         {"--to-digital-link", "https://example.com/shop/", "--tilde", "(01)09506000134352(10)AB~0471(17)201225"},
         0,
         {"https://example.com/shop/01/09506000134352/10/AB%2F1?17=201225\n"}},
        {"UriElementStrings",
         {"--gs1-digital-link", "--info", "https://id.gs1.org/01/9506000134352/21/12%2F5?3103=000195"},
         0,
         {"stem         https://id.gs1.org\n", "elements     (01)   09506000134352  GTIN\n",
          "             (21)   12/5  SERIAL\n", "             (3103) 000195  NET WEIGHT (kg)\n"}},
        {"UriOfElementStringsEncoded",
         {"--to-digital-link", "https://example.com", "--info", "[01]09506000134352"},
         0,
         {"uri          https://example.com/01/09506000134352\n", "stem         https://example.com\n"}},
        {"HibcMessage",
         {"--hibc", "--info", "A123BJC5D6E71"},
         0,
         {"hibc         +A123BJC5D6E71G (check character G)\n"}},
        {"UriCheckDigit",
         {"--gs1-digital-link", "https://id.gs1.org/01/09506000134353"},
         1,
         {},
         "ecc200: primary key (01) GTIN: check digit should be 2, not 3 (character 36)\n"},
        {"UriWithoutPrimaryKey", {"--gs1-digital-link", "https://id.gs1.org/10/ABC"}, 1, {}, nullptr},
        {"DataAttributeInTheQuery",
         {"--to-digital-link", "https://example.com", "[01]09506000134352[10]ABC[420]12345"},
         0,
         {"https://example.com/01/09506000134352/10/ABC?420=12345\n"}},
        {"ElementStringsInvalid",
         {"--to-digital-link", "https://example.com", "[01]09506000134353"},
         1,
         {},
         "ecc200: (01) GTIN: check digit should be 2, not 3 (character 18)\n"},
        {"HibcUnitOfMeasure",
         {"--hibc", "A123BJC5D6E7X"},
         1,
         {},
         "ecc200: unit of measure: 'X' is not a digit (character 13)\n"},
        {"SeparatorNeedsGs1", {"--gs-separator", "x"}, 2, {}, nullptr},
        {"HibcAndGs1", {"--hibc", "--gs1", "A123BJC5D6E71"}, 2, {}, nullptr},
        {"UriAndGs1", {"--gs1-digital-link", "--gs1", "https://id.gs1.org/01/09506000134352"}, 2, {}, nullptr},
        {"ToUriAndHibc", {"--to-digital-link", "https://example.com", "--hibc", "A123BJC5D6E71"}, 2, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ToolRun run = RunTool(c.args, "", dir.path());
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const char* line : c.out)
            EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
        if (c.err) {
            EXPECT_EQ(run.err, c.err);
        }
        // Without -o the results go to standard output, and nothing may be left in the working
        // directory.
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST(ToolGs1, InvalidDataFailWithTheRuleAndStatusOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        // Null for the option errors of status 2, where only the status is checked.
        const char* message;
    };
    // Positions count from 1 in the argument as typed, brackets included. In the Date row (01) and
    // its GTIN take 18 characters, [17] four more and the year two, so the month begins at 25. The
    // GTIN's digits before the last, weighted 3 and 1 in turn, add up to 78, so the check digit is
    // 2. 1000000 is one past the highest ECI.
    const Case cases[] = {
        {"CheckDigit",
         {"--gs1", "(01)09506000134353"},
         1,
         "ecc200: (01) GTIN: check digit should be 2, not 3 (character 18)\n"},
        {"Date",
         {"--gs1", "[01]09506000134352[17]201331"},
         1,
         "ecc200: (17) USE BY or EXPIRY: month 13 does not exist (character 25)\n"},
        {"NotAscii",
         {"--gs1", "[01]09506000134352[10]\xc3\xa9"},
         1,
         "ecc200: (10) BATCH/LOT: '\xc3\xa9' is not allowed in GS1 data (character 23)\n"},
        {"Pairing",
         {"--gs1", "[21]12345"},
         1,
         "ecc200: (21) SERIAL: needs (01) GTIN, (03) MTO GTIN or (8006) ITIP in the same message "
         "(character 5)\n"},
        {"NotUtf8",
         {"--utf8", "caf\xe9"},
         1,
         "ecc200: not UTF-8 as ECI 26 declares: E9 is cut short: E9 begins 3 bytes (byte 4)\n"},
        {"EciRange", {"--eci", "1000000", "x"}, 2, nullptr},
        {"ValidationNeedsGs1", {"--no-gs1-validation", "x"}, 2, nullptr},
        {"ProgrammingAndGs1", {"--gs1", "--reader-programming", "[00]376104250021234569"}, 2, nullptr},
        {"SetWithoutPattern", {"--structured-append", "2", "-o", "x.png", "ABCD"}, 2, nullptr},
        {"SetOfOne", {"--structured-append", "1", "-o", "x-{n}.png", "ABCD"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ToolRun run = RunTool(c.args, "", dir.path());
        EXPECT_EQ(run.status, c.status);
        if (c.message) {
            EXPECT_EQ(run.err, c.message);
        }
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST(ToolMessage, StructuredAppendRefusedWhenSixteenSymbolsCannotHoldTheData)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    // These 88 characters need about 59 codewords even in C40, three characters to two codewords,
    // while sixteen 10 x 10 symbols hold 16 * 3 = 48 before any structured append header.
    const std::string text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG, THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
    // The wording depends on the count asked for: 0 lets the tool choose and reports that it needs
    // more than 16, a given 16 reports that the data do not fit.
    const Case cases[] = {
        {"AsFewAsNeeded",
         {"--structured-append", "0", "--size", "10x10"},
         "ecc200: the data need more than 16 symbols of 10x10 (3 data codewords each)\n"},
        {"Sixteen",
         {"--structured-append", "16", "--size", "10x10"},
         "ecc200: the data do not fit in 16 symbols of 10x10 (3 data codewords each)\n"},
        {"Largest",
         {"--structured-append", "0", "-i", "big.txt"},
         "ecc200: the data need more than 16 symbols of 144x144 (1558 data codewords each)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // big.txt is written for every case, even those that do not read it, so the count of files
        // at the end is 1 throughout.
        TempDir dir;
        // Bytes above 127 take two codewords each (Upper Shift) outside Base256.
        WriteFile(dir.path() / "big.txt", std::string(16 * MaxInputBytes, '\xff'));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "part-{n}.png"});
        // A case that names an input file brings its own data; the others get the text as the DATA
        // argument.
        if (std::find(args.begin(), args.end(), "-i") == args.end())
            args.push_back(text);
        const ToolRun run = RunTool(args, "", dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        // Only big.txt may be there: the refusal has to come before the first part is written, not
        // after some of the set is on disk.
        EXPECT_EQ(dir.names().size(), 1u) << "no symbol written";
    }
}

} // namespace
} // namespace ecc200::test
