// Text through the tool: valid UTF-8 beyond ASCII is text, written in
// ISO-8859-1 without a designator or behind the ECI of the set that makes the
// smallest symbol; --binary writes the bytes as they stand; --eci N converts
// to that set or refuses, naming the first character it lacks; --segment
// writes ECI segments. zxing-cpp reads every symbol back (it applies the
// ECI), and --info names the ECI of each segment.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ecc200::test {
namespace {

// The symbol the tool draws as txt, read back by zxing-cpp.
std::optional<ZxingReading> ReadTxt(const std::string& rows)
{
    const int cols = static_cast<int>(rows.find('\n'));
    const int count = static_cast<int>(std::count(rows.begin(), rows.end(), '\n'));
    std::string modules = rows;
    std::erase(modules, '\n');
    return ReadWithZxingFully(RenderModules(modules, count, cols));
}

TEST(ToolText, TextIsReadBackAsTyped)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string text;     // what zxing-cpp gives back, as UTF-8
        std::string segments; // what --info says of the ECIs, in order ("" for none)
        std::string bytes{};  // the bytes zxing-cpp gives back, where they are the point
    };
    const Case cases[] = {
        {"Latin-1", {"café crème"}, "café crème", "", "caf\xE9 cr\xE8me"},
        {"Cyrillic", {"Жизнь прекрасна"}, "Жизнь прекрасна", "ECI 7 ISO-8859-5"},
        {"Japanese", {"日本語のテキスト"}, "日本語のテキスト", "ECI 20 Shift_JIS"},
        {"Mixed", {"Größe: Жизнь, 日本"}, "Größe: Жизнь, 日本", "ECI "},
        // The UTF-8 bytes as they stand, no designator (zxing-cpp guesses UTF-8 for the text).
        {"Bytes", {"--binary", "café"}, "café", "", "caf\xC3\xA9"},
        {"NotUtf8", {"caf\xE9"}, "café", "", "caf\xE9"},
        {"EciConverts", {"--eci", "7", "Привет"}, "Привет", "ECI 7 ISO-8859-5"},
        {"EciUtf8", {"--eci", "26", "Привет"}, "Привет", "ECI 26 UTF-8", "Привет"},
        {"BytesBehindEci", {"--binary", "--eci", "7", "\xBF\xE0\xD8\xD2\xD5\xE2"}, "Привет", "ECI 7 ISO-8859-5"},
        {"Segments",
         {"--segment", "7,Привет", "--segment", "20,日本語"},
         "Привет日本語",
         "ECI 7 ISO-8859-5), base256 bytes 13-21 (8 codewords, ECI 20 Shift_JIS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto args = c.args;
        args.insert(args.begin(), {"-o", "-", "--format", "txt"});
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto read = ReadTxt(run.out);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, c.text);
        if (!c.bytes.empty()) {
            EXPECT_EQ(read->bytes, c.bytes);
        }
        auto info = c.args;
        info.insert(info.begin(), "--info");
        const std::string out = RunTool(info).out;
        const std::string segments = out.substr(out.find("segments"), out.find("\ncheck") - out.find("segments"));
        if (c.segments.empty()) {
            EXPECT_EQ(segments.find("ECI"), std::string::npos) << segments;
        } else {
            EXPECT_NE(segments.find(c.segments), std::string::npos) << segments;
        }
    }
}

TEST(ToolText, EciThatLacksACharacterIsRefused)
{
    const ToolRun run = RunTool({"-o", "-", "--format", "txt", "--eci", "3", "Привет"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "ecc200: the text cannot be written so: U+041F at character 1 (byte 1) is not in ISO-8859-1 "
                       "(ECI 3)\n");
    EXPECT_EQ(run.out, "");
    const ToolRun segment = RunTool({"--segment", "9,Жизнь"});
    EXPECT_EQ(segment.status, 2);
    EXPECT_NE(segment.err.find("U+0416 at character 1"), std::string::npos) << segment.err;
    EXPECT_EQ(RunTool({"--segment", "7"}).err, "ecc200: --segment: '7' is not N,DATA, such as 7,Привет\n");
    EXPECT_EQ(RunTool({"--segment", "7,a", "DATA"}).status, 2);
}

TEST(ToolText, VerifyReadsTextBackInIsoLatin1)
{
    TempDir dir;
    EXPECT_EQ(RunTool({"--verify", "-o", "c.png", "café"}, "", dir.path()).status, 0);
    const ToolRun eci = RunTool({"--verify", "-o", "p.png", "Привет"}, "", dir.path());
    EXPECT_EQ(eci.status, 2);
    EXPECT_NE(eci.err.find("--verify: this text goes behind ECI 7"), std::string::npos) << eci.err;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"c.png"});
}

} // namespace
} // namespace ecc200::test
