// The tool's --encodation: every name reaches the library, --info names the
// segments of every scheme, the symbols read back, and bad names and data
// too long for a forced scheme fail with their status.
#include "tool.h"
#include <ecc200/ecc200.h>
#include <ecc200/options.h>

#include <gtest/gtest.h>

namespace ecc200::test {
namespace {

std::string SegmentsLine(const std::string& info)
{
    const std::size_t at = info.find("segments     ");
    return at == std::string::npos ? "" : info.substr(at + 13, info.find('\n', at) - at - 13);
}

TEST(ToolEncodation, InfoNamesTheSegmentsOfEveryScheme)
{
    struct Case {
        const char* encodation;
        std::string data;
        const char* segments;
    };
    const Case cases[] = {
        {"standard", "Datamatrix", "ascii bytes 1-1 (1 codeword), text bytes 2-10 (8 codewords)"},
        {"optimal", "ABC*DEF>GHI", "x12 bytes 1-9 (8 codewords), ascii bytes 10-11 (2 codewords)"},
        {"ascii", "Datamatrix", "ascii bytes 1-10 (10 codewords)"},
        // the last character fills the symbol as one ASCII codeword, no unlatch
        {"c40", "DATAMATRIX", "c40 bytes 1-9 (7 codewords), ascii bytes 10-10 (1 codeword)"},
        {"text", "datamatrix", "text bytes 1-9 (7 codewords), ascii bytes 10-10 (1 codeword)"},
        {"x12", "ABC*DEF>GHI", "x12 bytes 1-9 (8 codewords), ascii bytes 10-11 (2 codewords)"},
        {"edifact", "UNB+UNOC:3", "edifact bytes 1-10 (10 codewords)"},
        {"base256", "Datamatrix", "base256 bytes 1-10 (12 codewords)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encodation);
        const ToolRun run = RunTool({"--info", "--encodation", c.encodation, "-o", "-", "--format", "txt", c.data});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(SegmentsLine(run.err), c.segments);
        EXPECT_NE(run.err.find("\nencodation   " + std::string(c.encodation) + "\n"), std::string::npos) << run.err;
    }
}

TEST(ToolEncodation, SymbolsReadBack)
{
    TempDir dir;
    const std::string data = "UNB+UNOC:3+SENDER+RECEIVER'";
    for (const char* e : {"optimal", "c40", "text", "x12", "edifact", "base256"}) {
        SCOPED_TRACE(e);
        const ToolRun run = RunTool({"-e", e, "-o", "s.png", data}, "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto png = DecodePng(ReadFile(dir.path() / "s.png"));
        ASSERT_TRUE(png);
        EXPECT_EQ(ReadWithZxing(png->image), data);
        EXPECT_EQ(ReadWithDmtx(png->image), data);
    }
}

TEST(ToolEncodation, BadNameAndDataTooLong)
{
    const ToolRun bad = RunTool({"--encodation", "fastest", "x"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--encodation"), std::string::npos) << bad.err;
    // The count of every encodation, as the library gives it.
    for (const char* e : {"standard", "optimal", "ascii", "c40", "base256"}) {
        SCOPED_TRACE(e);
        const ToolRun tooLong = RunTool({"--encodation", e, "-o", "-", "--format", "txt", std::string(3000, 'A')});
        EXPECT_EQ(tooLong.status, 1);
        const auto needed = dataCodewordsNeeded(Bytes(std::string(3000, 'A')), {.encodation = *parseEncodation(e)});
        ASSERT_TRUE(needed);
        EXPECT_EQ(tooLong.err, "ecc200: needs " + std::to_string(*needed) + " data codewords; 144x144 holds 1558\n");
        EXPECT_EQ(tooLong.out, "");
    }
}

} // namespace
} // namespace ecc200::test
