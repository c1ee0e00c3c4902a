// --verify for every kind of message, in single mode and in a batch: valid
// data are read back and written; a symbol that does not read back (every
// data module turned over through the tool's test hook) is refused with
// status 4 and no file. The file itself is what is read: its pixels, quiet
// zone, contrast and rotation. --werror turns every warning into a failure.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ecc200::test {
namespace {

// The tool's fault hook, set for the runs of one scope.
class FlippedModules {
  public:
    // RunTool hands this process's environment to the child, so setting the variable here is
    // enough to reach the tool.
    FlippedModules() { ::setenv("ECC200_TEST_FLIP_MODULES", "1", 1); }
    ~FlippedModules() { ::unsetenv("ECC200_TEST_FLIP_MODULES"); }
    // A copy would clear the variable when it died, while the first object was still meant to hold
    // it.
    FlippedModules(const FlippedModules&) = delete;
    FlippedModules& operator=(const FlippedModules&) = delete;
};

// One kind of message, with the options that select it. The data stand apart from them because
// single mode passes them as an argument and a batch reads them from a file.
struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string data;
    std::size_t files = 1; // a structured append set: one a symbol
};

// Must stay above Cases, which copies it: objects in one source file are initialised in the order
// they are written.
const std::string Text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789";
// Some literals are split because a hex escape takes in every hex digit after it: "\x1d" followed
// directly by "10" would be read as one longer escape. New data must hold no line feed, or the
// batch test would see extra lines.
const Case Cases[] = {
    {"Plain", {}, "Datamatrix"},
    {"Gs1Bracketed", {"--gs1"}, "[01]09506000134352[10]ABC123[17]201225"},
    {"Gs1Parenthesised", {"--gs1"}, "(01)09506000134352(10)ABC123(17)201225"},
    {"Gs1Raw",
     {"--gs1"},
     "0109506000134352"
     "10ABC123\x1d"
     "17201225"},
    {"Gs1InC40", {"--gs1", "-e", "c40"}, "[01]09506000134352[10]ABCDEFGH[21]XYZ123"}, // zxing-cpp alone
    {"Gs1WithGsSeparator", {"--gs1", "--gs-separator"}, "[01]09506000134352[10]ABC123[17]201225"},
    {"Gs1DigitalLink", {"--gs1-digital-link"}, "https://id.gs1.org/01/09506000134352?17=201225"},
    {"Hibc", {"--hibc"}, "A123BJC5D6E71"},
    {"Eci", {"--eci", "3"}, "Datamatrix \xe9t\xe9 \\ 100"},
    {"EciOfThreeCodewords", {"--eci", "70000"}, "Datamatrix"}, // zxing-cpp alone
    {"Utf8",
     {"--utf8"},
     "Gr\xc3\xbc\xc3\x9f"
     "e aus K\xc3\xb6ln"},
    {"ReaderProgramming", {"--reader-programming"}, "SET 42"},
    {"Macro05",
     {},
     "[)>\x1e"
     "05\x1d"
     "ABC123\x1e\x04"},
    {"Macro06",
     {},
     "[)>\x1e"
     "06\x1d"
     "ABC123\x1e\x04"},
    {"StructuredAppend", {"--structured-append", "3", "--file-id", "300"}, Text, 3},
    {"StructuredAppendDerivedId", {"--structured-append", "2"}, Text, 2},
    {"StructuredAppendGs1", {"--structured-append", "2", "--gs1"}, "[01]09506000134352[10]ABCDEFGHIJKLMNOPQRST", 2},
    {"StructuredAppendUtf8", {"--structured-append", "2", "--utf8"}, Text + " \xc3\xa9", 2},
};

// Puts --verify first, then head, then the case's options; Gs1Bracketed with -o v-{n}.png becomes
// --verify -o v-{n}.png --gs1. Single mode adds the data at the end.
std::vector<std::string> Args(const Case& c, std::vector<std::string> head)
{
    head.insert(head.begin(), "--verify");
    head.insert(head.end(), c.options.begin(), c.options.end());
    return head;
}

// Each case runs twice with the same arguments, first as it is and then with the modules flipped,
// so the hook alone accounts for the change from status 0 to 4.
TEST(ToolVerifyMessage, EveryKindReadBackInSingleMode)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        for (const char* output : {"v-{n}.png", "v-{n}.pdf"}) {
            SCOPED_TRACE(output);
            TempDir dir;
            std::vector<std::string> args = Args(c, {"-o", output});
            args.push_back(c.data);
            const ToolRun good = RunTool(args, "", dir.path());
            EXPECT_EQ(good.status, 0) << good.err;
            // A structured append set leaves a file for each symbol, in PDF as in PNG; the other
            // cases leave one.
            EXPECT_EQ(dir.names().size(), c.files);
            // An independent reader takes the file as it is on disk too.
            if (std::string(output).ends_with(".png")) {
                // Looks at the first name in sorted order, so at one symbol of a set, and asks
                // only that something is read, not which text.
                const auto png = DecodePng(ReadFile(dir.path() / dir.names().front()));
                EXPECT_TRUE(png && ReadWithZxing(png->image));
            }
            // The good run's files must go first, or the empty directory expected below would
            // prove nothing. names() returns a list of its own, so removing files while looping
            // does not disturb it.
            for (const auto& name : dir.names())
                std::filesystem::remove(dir.path() / name);
            // Lives to the end of this pass of the loop, so the next good run has the hook off
            // again.
            const FlippedModules flipped;
            const ToolRun bad = RunTool(args, "", dir.path());
            EXPECT_EQ(bad.status, 4) << bad.err;
            EXPECT_NE(bad.err.find(" does not read back ("), std::string::npos) << bad.err;
            EXPECT_TRUE(dir.names().empty());
        }
    }
}

TEST(ToolVerifyMessage, EveryKindReadBackInABatchOnEveryCore)
{
    for (const Case& c : Cases) {
        if (c.files > 1)
            continue; // a structured append set is no batch line
        SCOPED_TRACE(c.name);
        for (const char* output : {"b{n}.png", "job.pdf"}) {
            SCOPED_TRACE(output);
            TempDir dir;
            WriteFile(dir.path() / "list.txt", c.data + "\n" + c.data + "\n");
            const std::vector<std::string> args = Args(c, {"--batch", "list.txt", "-o", output});
            const ToolRun good = RunTool(args, "", dir.path());
            EXPECT_EQ(good.status, 0) << good.err;
            EXPECT_NE(good.err.find("2 inputs: 2 written and verified, 0 failed"), std::string::npos) << good.err;
            const FlippedModules flipped;
            // The list is kept because the second run reads it again.
            for (const auto& name : dir.names())
                if (name != "list.txt")
                    std::filesystem::remove(dir.path() / name);
            const ToolRun bad = RunTool(args, "", dir.path());
            EXPECT_EQ(bad.status, 4) << bad.err;
            EXPECT_NE(bad.err.find("line 2: the symbol does not read back ("), std::string::npos) << bad.err;
            // With both lines refused, neither numbered images nor the shared PDF may be left
            // behind.
            EXPECT_EQ(dir.names(), std::vector<std::string>{"list.txt"});
        }
    }
}

// What is refused is the file: its quiet zone, its contrast, modules under a
// pixel and two; what readers read (light on dark, a turned page) is kept.
TEST(ToolVerifyMessage, TheFileIsWhatIsRead)
{
    const std::string fifty(52, 'A');
    struct FileCase {
        std::vector<std::string> args;
        int status;
        const char* why; // in the message of a refused file
    };
    // Each refused row breaks one thing. Greys 30 and 40 hex are 48 and 64, and 16 of 255 is the 6
    // % in the message; 0.1 mm at 300 dpi is about 1.2 dots a module, near the one pixel of
    // --scale 1.
    const FileCase cases[] = {
        {{"--scale", "4", "--quiet-zone", "0", "-o", "x.png", "hello"}, 4, "no quiet zone of a module"},
        {{"--scale", "4", "--quiet-zone", "0", "-o", "x.pbm", "hello"}, 4, "no quiet zone of a module"},
        {{"--scale", "1", "-o", "x.png", fifty}, 4, "zxing-cpp found no symbol"},
        {{"--module-size", "0.1", "--dpi", "300", "-o", "x.png", "hello"}, 4, "zxing-cpp found no symbol"},
        {{"--fg", "303030", "--bg", "404040", "-o", "x.png", "hello"}, 4, "a contrast of 6 %"},
        {{"--fg", "ffffff", "--bg", "000000", "-o", "x.png", "hello"}, 0, ""},
        {{"--fg", "0000ff", "--bg", "ffff00", "--rotate", "90", "-o", "x.png", "hello"}, 0, ""},
        {{"--rotate", "270", "--shape", "rect", "-o", "x.pdf", "HELLO WORLD"}, 0, ""},
        {{"--rotate", "180", "-o", "x.txt", "hello"}, 0, ""},
        {{"-o", "x.png", std::string(3000, '5')}, 0, ""}, // 144 x 144: libdmtx reads the file
    };
    for (const FileCase& c : cases) {
        // The data are cut to 12 characters to keep the 3000-digit case legible; args[1], the
        // first option's value, tells apart the rows that share "hello".
        SCOPED_TRACE(c.args.back().substr(0, 12) + " " + c.args[1]);
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--verify");
        const ToolRun run = RunTool(args, "", dir.path());
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
        // A refused file must not stay on disk, and an accepted one must be the only file.
        EXPECT_EQ(dir.names().size(), c.status == 0 ? 1U : 0U);
    }
}

// Runs each command twice: without --werror the warning is printed and the file written with
// status 0; with it the same warning appears, but the status is 1 and no file is left.
TEST(ToolVerifyMessage, WerrorFailsEveryWarning)
{
    struct WarningCase {
        std::vector<std::string> args;
        const char* warning;
    };
    // Bytes are counted from 1: in LOT~29A the tilde is the fourth. Neither --tilde row has three
    // digits after it.
    const WarningCase cases[] = {
        {{"--tilde", "LOT~29A"}, "'~29A' at byte 4 is not three digits and writes another byte"},
        {{"--tilde", "LOT~"}, "'~' at byte 4"},
        {{"--scale", "2", "--quiet-zone", "0", "LOT"}, "the quiet zone is 0 modules"},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        TempDir dir;
        std::vector<std::string> args = {"-o", "w.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun warned = RunTool(args, "", dir.path());
        EXPECT_EQ(warned.status, 0) << warned.err;
        EXPECT_NE(warned.err.find(std::string("ecc200: warning: ") + c.warning), std::string::npos) << warned.err;
        // Cleared so that the check for an empty directory speaks for the second run alone.
        std::filesystem::remove(dir.path() / "w.png");
        // Goes in front, leaving the rest of the command as it was, with the data last.
        args.insert(args.begin(), "--werror");
        const ToolRun failed = RunTool(args, "", dir.path());
        EXPECT_EQ(failed.status, 1) << failed.err;
        EXPECT_NE(failed.err.find(std::string("ecc200: warning: ") + c.warning), std::string::npos) << failed.err;
        EXPECT_NE(failed.err.find("(--werror)"), std::string::npos) << failed.err;
        EXPECT_TRUE(dir.names().empty());
    }
    // In a batch the line fails, and the others are written (a print job with --skip-failed).
    const std::vector<std::vector<std::string>> batches = {{"-o", "w{n}.png"}, {"-o", "w.pdf", "--skip-failed"}};
    const std::vector<std::vector<std::string>> written = {{"list.txt", "w2.png"},
                                                           {"list.txt", "w.pdf", "w.pdf.failed"}};
    for (std::size_t i = 0; i < batches.size(); ++i) {
        SCOPED_TRACE(batches[i][1]);
        TempDir dir;
        // Only the first line warns. In the second, ~029 has its three digits and the A after them
        // is ordinary data.
        WriteFile(dir.path() / "list.txt", "LOT~29A\nLOT~029A\n");
        std::vector<std::string> args = {"--werror", "--tilde", "--batch", "list.txt"};
        args.insert(args.end(), batches[i].begin(), batches[i].end());
        const ToolRun run = RunTool(args, "", dir.path());
        // One failed line makes the whole batch return 1, although the other line was written.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("line 1: warning: '~29A'"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("1 failed"), std::string::npos) << run.err;
        EXPECT_EQ(dir.names(), written[i]);
    }
}

} // namespace
} // namespace ecc200::test
