// The tool's GS1, ECI, reader programming and structured append options, run
// as a user runs them, the files read back by the peers.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ecc200::test {
namespace {

constexpr const char* PharmaLabel = "[01]09506000134352[17]201225[10]ABC123[21]12345";

std::optional<ZxingReading> ReadPng(const std::filesystem::path& path)
{
    const auto png = DecodePng(ReadFile(path));
    if (!png)
        return std::nullopt;
    return ReadWithZxingFully(png->image);
}

TEST(ToolGs1, PharmaLabelReadBackAsGs1)
{
    TempDir dir;
    const ToolRun run = RunTool({"--gs1", "-o", "label.png", PharmaLabel}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto z = ReadPng(dir.path() / "label.png");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->symbologyIdentifier, "]d2");
    EXPECT_EQ(z->bytes, "010950600013435217201225"
                        "10ABC123\x1d"
                        "2112345");
    const auto png = DecodePng(ReadFile(dir.path() / "label.png"));
    EXPECT_EQ(ReadWithDmtx(png->image, true), z->bytes);
}

TEST(ToolGs1, RectangleForANarrowLabel)
{
    TempDir dir;
    const ToolRun run =
        RunTool({"--gs1", "--shape", "rect", "-o", "label.png", "(01)09506000134352(10)ABC123"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto png = DecodePng(ReadFile(dir.path() / "label.png"));
    ASSERT_TRUE(png);
    EXPECT_GT(png->image.width, png->image.height);
    const auto z = ReadWithZxingFully(png->image);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->symbologyIdentifier, "]d2");
    EXPECT_EQ(z->bytes, "0109506000134352"
                        "10ABC123");
}

TEST(ToolGs1, InfoListsElementStringsWithTitles)
{
    const ToolRun run = RunTool({"--gs1", "--info", "(01)09506000134352(17)201225(10)ABC123"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("elements     (01)   09506000134352  GTIN\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("             (17)   201225  USE BY or EXPIRY\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("             (10)   ABC123  BATCH/LOT\n"), std::string::npos) << run.out;
}

TEST(ToolGs1, InvalidDataFailWithTheRuleAndStatusOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"CheckDigit",
         {"--gs1", "(01)09506000134353"},
         1,
         "ecc200: invalid GS1 data: (01) GTIN: check digit should be 2, not 3 (character 18)\n"},
        {"Date",
         {"--gs1", "[01]09506000134352[17]201331"},
         1,
         "ecc200: invalid GS1 data: (17) USE BY or EXPIRY: month 13 does not exist (character 25)\n"},
        {"NotAscii",
         {"--gs1", "[01]09506000134352[10]\xc3\xa9"},
         1,
         "ecc200: invalid GS1 data: (10) BATCH/LOT: '\xc3\xa9' is not allowed in GS1 data (character 23)\n"},
        {"Pairing",
         {"--gs1", "[21]12345"},
         1,
         "ecc200: invalid GS1 data: (21) SERIAL: needs (01) GTIN, (03) MTO GTIN or (8006) ITIP in the same message "
         "(character 5)\n"},
        {"NotUtf8", {"--utf8", "caf\xe9"}, 1, "ecc200: --utf8: the data are not UTF-8 (byte 4)\n"},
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

TEST(ToolGs1, WithoutValidationTheDataGoAsGiven)
{
    TempDir dir;
    const ToolRun run = RunTool({"--gs1", "--no-gs1-validation", "-o", "x.png", "(01)09506000134353"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto z = ReadPng(dir.path() / "x.png");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->bytes, "0109506000134353");
}

// Tilde escapes apply to GS1 data as to any: ~029 is the GS after a
// variable-length element string.
TEST(ToolGs1, TildeEscapesInRawElementStrings)
{
    TempDir dir;
    const ToolRun run = RunTool({"--gs1", "--tilde", "-o", "x.png",
                                 "0109506000134352"
                                 "10ABC~02921123"},
                                "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto z = ReadPng(dir.path() / "x.png");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->symbologyIdentifier, "]d2");
    EXPECT_EQ(z->bytes, "0109506000134352"
                        "10ABC\x1d"
                        "21123");
}

// --verify compares the readers' bytes with the bytes carried; the message
// options' symbols read back otherwise, so the two are not taken together.
TEST(ToolMessage, VerifyIsNotTakenWithMessageOptions)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--gs1", PharmaLabel},
        {"--eci", "3", "Datamatrix"},
        {"--utf8", "Datamatrix"},
        {"--reader-programming", "Datamatrix"},
        {"--structured-append", "2", "Datamatrix"},
    };
    for (std::vector<std::string> args : cases) {
        SCOPED_TRACE(args.front());
        TempDir dir;
        args.insert(args.begin(), {"--verify", "-o", "x-{n}.png"});
        const ToolRun run = RunTool(args, "", dir.path());
        EXPECT_EQ(run.status, 2) << run.err; // usage
        EXPECT_NE(run.err.find("--verify"), std::string::npos) << run.err;
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST(ToolMessage, Utf8AndEciReadBackAsText)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* text;
    };
    const Case cases[] = {
        {"Utf8",
         {"--utf8", "Gr\xc3\xbc\xc3\x9f"
                    "e"},
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
        {"Latin1", {"--eci", "3", "caf\xe9"}, "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"-o", "x.png"});
        const ToolRun run = RunTool(args, "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto z = ReadPng(dir.path() / "x.png");
        ASSERT_TRUE(z);
        EXPECT_TRUE(z->hasEci);
        EXPECT_EQ(z->text, c.text);
    }
}

TEST(ToolMessage, ReaderProgrammingSymbol)
{
    TempDir dir;
    const ToolRun run = RunTool({"--reader-programming", "-o", "x.png", "SETUP"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto z = ReadPng(dir.path() / "x.png");
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->readerInit);
    EXPECT_EQ(z->bytes, "SETUP");
}

TEST(ToolMessage, StructuredAppendOneFilePerSymbol)
{
    struct Case {
        const char* name;
        std::string data;
        const char* symbols;
        std::size_t files;
    };
    const std::string digits(3000, '5');
    const Case cases[] = {
        {"Three", "HELLO WORLD 12345", "3", 3},
        {"AsFewAsNeeded", digits + "ABCDEFGHIJ" + digits, "0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir.path() / "data.txt", c.data);
        // zxing-cpp reads 144 x 144 in the industry order.
        const ToolRun run = RunTool({"--structured-append", c.symbols, "--file-id", "77", "--dm144", "industry", "-i",
                                     "data.txt", "-o", "part-{n}.png"},
                                    "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(dir.names().size(), c.files + 1);
        std::string back;
        for (std::size_t i = 0; i < c.files; ++i) {
            const auto z = ReadPng(dir.path() / ("part-" + std::to_string(i + 1) + ".png"));
            ASSERT_TRUE(z);
            EXPECT_EQ(z->sequenceIndex, static_cast<int>(i));
            EXPECT_EQ(z->sequenceSize, static_cast<int>(c.files));
            back += z->bytes;
        }
        EXPECT_EQ(back, c.data);
    }
}

TEST(ToolMessage, MacroFramedDataTakeAMacroCodewordUnlessNoMacros)
{
    const std::string data = "[)>\x1e"
                             "05\x1d"
                             "1JUN123456789\x1e\x04";
    TempDir dir;
    WriteFile(dir.path() / "data.txt", data);
    ASSERT_EQ(RunTool({"-i", "data.txt", "-o", "macro.png"}, "", dir.path()).status, 0);
    ASSERT_EQ(RunTool({"--no-macros", "-i", "data.txt", "-o", "plain.png"}, "", dir.path()).status, 0);
    const auto macro = DecodePng(ReadFile(dir.path() / "macro.png"));
    const auto plain = DecodePng(ReadFile(dir.path() / "plain.png"));
    ASSERT_TRUE(macro && plain);
    // Header and trailer as one codeword: 16 x 16 instead of 18 x 18.
    EXPECT_LT(macro->image.width, plain->image.width);
    for (const auto* png : {&*macro, &*plain}) {
        const auto z = ReadWithZxingFully(png->image);
        ASSERT_TRUE(z);
        EXPECT_EQ(z->bytes, data);
        EXPECT_EQ(ReadWithDmtx(png->image), data);
    }
}

TEST(ToolMessage, StructuredAppendRefusedWhenSixteenSymbolsCannotHoldTheData)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    const std::string text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG, THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
    const Case cases[] = {
        {"AsFewAsNeeded",
         {"--structured-append", "0", "--size", "10x10"},
         "ecc200: the data need more than 16 symbols of 10 \u00d7 10 (3 data codewords each)\n"},
        {"Sixteen",
         {"--structured-append", "16", "--size", "10x10"},
         "ecc200: the data do not fit in 16 symbols of 10 \u00d7 10 (3 data codewords each)\n"},
        {"Largest",
         {"--structured-append", "0", "-i", "big.txt"},
         "ecc200: the data need more than 16 symbols of 144 \u00d7 144 (1558 data codewords each)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Bytes above 127 take two codewords each (Upper Shift) outside Base256.
        WriteFile(dir.path() / "big.txt", std::string(16 * MaxInputBytes, '\xff'));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "part-{n}.png"});
        if (std::find(args.begin(), args.end(), "-i") == args.end())
            args.push_back(text);
        const ToolRun run = RunTool(args, "", dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(dir.names().size(), 1u) << "no symbol written";
    }
}

} // namespace
} // namespace ecc200::test
