// --batch: thousands of lines on every core, failures reported by line
// number without stopping the rest, and every file what its line encodes.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <sys/stat.h>

namespace ecc200::test {
namespace {

const std::string TooLong(1702, '\x01');
const std::string TooLongMessage = "needs 1702 data codewords; 144x144 holds 1558";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The frames the tool drew on a terminal: what stands between carriage
// returns and line ends, without the line clearing.
std::vector<std::string> Frames(const std::string& transcript)
{
    std::vector<std::string> frames;
    std::string frame;
    for (std::size_t i = 0; i <= transcript.size(); ++i) {
        if (i == transcript.size() || transcript[i] == '\r' || transcript[i] == '\n') {
            if (!frame.empty())
                frames.push_back(frame);
            frame.clear();
        } else if (transcript.compare(i, 3, "\x1b[K") == 0) {
            i += 2;
        } else {
            frame += transcript[i];
        }
    }
    return frames;
}

std::size_t Matching(const std::vector<std::string>& frames, const std::regex& pattern)
{
    return static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(),
                                                  [&](const std::string& f) { return std::regex_match(f, pattern); }));
}

std::string Name(int n, int width)
{
    std::string digits = std::to_string(n);
    return "l-" + std::string(width > static_cast<int>(digits.size()) ? width - digits.size() : 0, '0') + digits +
           ".txt";
}

TEST(ToolBatch, ThousandsOfCrlfLinesWithFailuresInTheMiddle)
{
    constexpr int Count = 3000;
    std::vector<std::string> inputs;
    std::string list;
    for (int n = 1; n <= Count; ++n) {
        inputs.push_back(n == 1000 || n == 2000 ? TooLong : "ID-" + std::to_string(n * 7919) + "~029x");
        list += inputs.back() + "\r\n";
    }
    TempDir dir;
    WriteFile(dir.path() / "list.txt", list);
    const ToolRun run = RunTool({"--batch", "list.txt", "-o", "l-{n}.txt", "--zero-pad", "4"}, "", dir.path());
    EXPECT_EQ(run.status, 1);
    const auto err = Lines(run.err);
    ASSERT_EQ(err.size(), 3U) << run.err;
    std::vector<std::string> failures(err.begin(), err.begin() + 2);
    std::sort(failures.begin(), failures.end());
    EXPECT_EQ(failures[0], "ecc200: line 1000: " + TooLongMessage);
    EXPECT_EQ(failures[1], "ecc200: line 2000: " + TooLongMessage);
    EXPECT_EQ(err[2].rfind("ecc200: 3000 inputs: 2998 written, 2 failed, in ", 0), 0U) << err[2];
    const auto names = dir.names();
    EXPECT_EQ(names.size(), Count - 2U + 1U); // and list.txt
    for (int n = 1; n <= Count; ++n) {
        if (n == 1000 || n == 2000) {
            EXPECT_FALSE(std::filesystem::exists(dir.path() / Name(n, 4)));
            continue;
        }
        ASSERT_EQ(ReadFile(dir.path() / Name(n, 4)), Rows(inputs[static_cast<std::size_t>(n - 1)])) << n;
    }
}

TEST(ToolBatch, PngsFromStandardInputReadBack)
{
    std::string list;
    for (int n = 1; n <= 12; ++n)
        list += "Label " + std::to_string(n) + (n < 12 ? "\n" : ""); // the last line has no newline
    TempDir dir;
    const ToolRun run = RunTool({"--batch", "-", "-o", (dir.path() / "p{n}.png").string(), "--dpi", "150"}, list);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.err).back().rfind("ecc200: 12 inputs: 12 written, 0 failed", 0), 0U);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const auto png = DecodePng(ReadFile(dir.path() / ("p" + std::to_string(n) + ".png")));
        ASSERT_TRUE(png);
        EXPECT_EQ(ReadWithZxing(png->image), "Label " + std::to_string(n));
        EXPECT_EQ(ReadWithDmtx(png->image), "Label " + std::to_string(n));
    }
}

TEST(ToolBatch, NulSeparatedRecordsKeepNewlinesAndTildes)
{
    const std::vector<std::string> records = {"two\nlines", "cr\r\n", "~126~", std::string("\0", 1).substr(0, 0)};
    std::string list;
    for (const auto& r : records)
        list += r + '\0';
    TempDir dir;
    const ToolRun run =
        RunTool({"--batch", "-", "-0", "--allow-empty", "-o", (dir.path() / "r{n}").string(), "--format", "txt"}, list);
    ASSERT_EQ(run.status, 0) << run.err;
    for (std::size_t k = 0; k < records.size(); ++k)
        EXPECT_EQ(ReadFile(dir.path() / ("r" + std::to_string(k + 1))), Rows(records[k])) << k;
}

TEST(ToolBatch, FailFastStartsNoNewLine)
{
    std::string list;
    for (int n = 1; n <= 200; ++n)
        list += (n == 5 ? TooLong : std::to_string(n)) + "\n";
    TempDir dir;
    const ToolRun run =
        RunTool({"--batch", "-", "--fail-fast", "-j", "1", "-o", (dir.path() / "{n}.txt").string()}, list);
    EXPECT_EQ(run.status, 1);
    const auto err = Lines(run.err);
    ASSERT_EQ(err.size(), 3U) << run.err;
    EXPECT_EQ(err[0], "ecc200: line 5: " + TooLongMessage);
    // The inputs taken up: the list may not even have been read to its end.
    EXPECT_EQ(err[1].rfind("ecc200: 5 inputs: 4 written, 1 failed (stopped at the first failure), in ", 0), 0U)
        << err[1];
    EXPECT_EQ(err[2], "ecc200: stopped at line 5: every line before it is written or reported above; --resume-from 5 "
                      "carries on from there");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"1.txt", "2.txt", "3.txt", "4.txt"}));
}

TEST(ToolBatch, UnwritableOutputsFailWithTheIoStatus)
{
    // Folders by line number: the first exists, the second does not.
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "d1");
    const std::string pattern = (dir.path() / "d{n}" / "x.svg").string();
    const ToolRun run = RunTool({"--batch", "-", "-o", pattern}, "a\nb\n");
    EXPECT_EQ(run.status, 3);
    const auto err = Lines(run.err);
    ASSERT_EQ(err.size(), 2U) << run.err;
    EXPECT_EQ(err[0],
              "ecc200: line 2: cannot write '" + (dir.path() / "d2/x.svg").string() + "': No such file or directory");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"d1"});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "d1" / "x.svg"));
}

// Files that fail as they are written, on every thread: the threads that
// write into the folder write the files the others leave them, and each
// failure still names its own line, once; every other file is there.
TEST(ToolBatch, WriteFailuresOnEveryThreadNameTheirLines)
{
    constexpr int Count = 3000;
    constexpr int Every = 97;
    TempDir dir;
    std::string list;
    for (int n = 1; n <= Count; ++n) {
        list += "W" + std::to_string(n) + "\n";
        if (n % Every == 0) // a folder where the file would go
            std::filesystem::create_directory(dir.path() / (std::to_string(n) + ".txt"));
    }
    const ToolRun run = RunTool({"--batch", "-", "-j", "8", "-o", (dir.path() / "{n}.txt").string()}, list);
    EXPECT_EQ(run.status, 3);
    auto err = Lines(run.err);
    ASSERT_EQ(err.size(), Count / Every + 1U) << run.err;
    EXPECT_EQ(err.back().rfind("ecc200: 3000 inputs: 2970 written, 30 failed, in ", 0), 0U) << err.back();
    err.pop_back();
    std::vector<std::string> expected;
    for (int n = Every; n <= Count; n += Every)
        expected.push_back("ecc200: line " + std::to_string(n) + ": cannot write '" +
                           (dir.path() / (std::to_string(n) + ".txt")).string() + "': Is a directory");
    std::sort(err.begin(), err.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(err, expected);
    for (int n = 1; n <= Count; ++n) {
        if (n % Every != 0) {
            ASSERT_EQ(ReadFile(dir.path() / (std::to_string(n) + ".txt")), Rows("W" + std::to_string(n))) << n;
        }
    }
}

// One folder for every output, and it is missing: one message before any
// work, not one per line.
TEST(ToolBatch, MissingOutputFolderIsOneErrorBeforeAnyWork)
{
    TempDir dir;
    std::string list;
    for (int n = 1; n <= 20000; ++n)
        list += std::to_string(n) + "\n";
    WriteFile(dir.path() / "list", list);
    WriteFile(dir.path() / "file", "");
    const struct {
        const char* name;
        std::string pattern;
        std::string message;
    } cases[] = {
        {"Missing", "missing/{n}.txt", "ecc200: cannot write into 'missing': No such file or directory\n"},
        {"AFileNotAFolder", "file/{n}.txt", "ecc200: cannot write into 'file': Not a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunTool({"--batch", "list", "-o", c.pattern}, "", dir.path());
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"file", "list"}));
    }
}

TEST(ToolBatch, InterruptedRunLeavesOnlyWholeFiles)
{
    TempDir dir;
    std::string list;
    for (int n = 1; n <= 400; ++n)
        list += "Slow label " + std::to_string(n) + "\n";
    WriteFile(dir.path() / "list", list);
    // Large 8-bit PNGs keep the batch busy; stop it once the first file is there.
    const ToolRun run = RunShell("\"$ECC200\" --batch list -o 'p{n}.png' -j 2 --depth 8 --dpi 2400 & pid=$!; "
                                 "n=0; while [ ! -e p1.png ] && [ $n -lt 400 ]; do sleep 0.01; n=$((n+1)); done; "
                                 "kill -TERM $pid; wait $pid; echo $?",
                                 dir.path());
    EXPECT_EQ(run.out, "143\n"); // 128 + SIGTERM
    const auto err = Lines(run.err);
    const auto summary = std::find_if(err.begin(), err.end(), [](const std::string& line) {
        return line.find(" (interrupted), in ") != std::string::npos;
    });
    ASSERT_NE(summary, err.end()) << run.err;
    ASSERT_LT(summary + 2, err.end()) << run.err;
    const std::string stop = "ecc200: stopped at line ";
    ASSERT_EQ(summary[1].rfind(stop, 0), 0U) << run.err;
    EXPECT_EQ(summary[2], "ecc200: interrupted");
    const int first = std::stoi(summary[1].substr(stop.size())); // every line before it is there
    for (int n = 1; n < first; ++n)
        EXPECT_TRUE(std::filesystem::exists(dir.path() / ("p" + std::to_string(n) + ".png"))) << n;
    const auto names = dir.names();
    EXPECT_LT(names.size(), 401U);
    // Each file left is the whole symbol of its line, byte for byte as a run
    // of the tool on that line alone writes it (workers ahead of the stop may
    // have written lines after it).
    for (const auto& name : names) {
        if (name == "list")
            continue;
        ASSERT_EQ(name.front(), 'p') << name;
        ASSERT_EQ(name.substr(name.size() - 4), ".png") << name;
        const std::string line = "Slow label " + name.substr(1, name.size() - 5);
        const ToolRun alone = RunTool({"-o", "-", "--format", "png", "--depth", "8", "--dpi", "2400", line});
        ASSERT_EQ(alone.status, 0) << alone.err;
        EXPECT_TRUE(ReadFile(dir.path() / name) == alone.out) << name;
    }
}

// A batch makes a new name at once under that name, and removes it again
// when its write fails; a name that exists is still replaced as by a single
// run (mode and owner kept, a failure leaves the old file), and a dangling
// link still gets its target. The writes of the long line fail at the file
// size limit (ulimit -f, with SIGXFSZ ignored).
TEST(ToolBatch, BatchFilesThatFailAreRemovedAndOldOnesKept)
{
    constexpr int Nobody = 65534;
    TempDir dir;
    const std::string longLine(1500, 'L');
    WriteFile(dir.path() / "list", "A\n" + longLine + "\nB\n" + longLine + "\nC\n");
    WriteFile(dir.path() / "b3.txt", "old");
    ASSERT_EQ(::chown((dir.path() / "b3.txt").c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod((dir.path() / "b3.txt").c_str(), 0604), 0);
    WriteFile(dir.path() / "b4.txt", "old");
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::create_symlink("sub/c.txt", dir.path() / "b5.txt");
    ASSERT_LT(Rows("A").size(), 2048U);
    ASSERT_GT(Rows(longLine).size(), 2048U);
    const ToolRun run =
        RunShell("trap '' XFSZ; ulimit -f 4 && \"$ECC200\" --batch list -o 'b{n}.txt' -j 2 --no-sync", dir.path());
    EXPECT_EQ(run.status, 3);
    const auto err = Lines(run.err);
    ASSERT_EQ(err.size(), 3U) << run.err;
    EXPECT_EQ(err[2], "ecc200: 5 inputs: 3 written, 2 failed, in " + err[2].substr(err[2].rfind(' ') - 4));
    EXPECT_EQ(ReadFile(dir.path() / "b1.txt"), Rows("A"));
    EXPECT_EQ(ReadFile(dir.path() / "b3.txt"), Rows("B"));
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "b3.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, static_cast<uid_t>(Nobody));
    EXPECT_EQ(st.st_mode & 07777, 0604U);
    EXPECT_EQ(ReadFile(dir.path() / "b4.txt"), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "b5.txt"));
    EXPECT_EQ(ReadFile(dir.path() / "sub" / "c.txt"), Rows("C"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"b1.txt", "b3.txt", "b4.txt", "b5.txt", "list", "sub"}));
}

TEST(ToolBatch, ProgressBarOnATerminal)
{
    TempDir dir;
    std::string list;
    for (int n = 1; n <= 200; ++n)
        list += std::to_string(n) + "\n";
    WriteFile(dir.path() / "list", list);
    // script(1) gives the tool a terminal for its standard error.
    const ToolRun run =
        RunShell("script -qec \"$ECC200 --batch list -o p{n}.png --dpi 1200 -j 1\" /dev/null", dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // A regular file: the share of its bytes read, the rate and the time left.
    const std::regex fileFrame(R"(\[[#.]{30}\] +\d{1,3}%  \d+ done  \d+/s  \d+:\d\d left)");
    EXPECT_GE(Matching(Frames(run.out), fileFrame), 1U) << run.out;
    EXPECT_NE(run.out.find("\r[#"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ecc200: 200 inputs: 200 written, 0 failed"), std::string::npos);
    // Without a terminal: the summary alone.
    const ToolRun plain = RunTool({"--batch", "list", "-o", "q{n}.txt"}, "", dir.path());
    EXPECT_EQ(plain.err.find('\r'), std::string::npos);
    EXPECT_EQ(Lines(plain.err).size(), 1U);
}

// A pipe has no length to take a share of: the count and the rate alone,
// drawn ten times a second while it waits.
TEST(ToolBatch, ProgressOfAPipeWithoutAShare)
{
    TempDir dir;
    const ToolRun run = RunShell("script -qec \"(printf 'A\\nB\\n'; sleep 0.5; printf 'C\\n') | "
                                 "$ECC200 --batch - -o 'p{n}.txt' --no-sync\" /dev/null",
                                 dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GE(Matching(Frames(run.out), std::regex(R"([12] done  \d+/s)")), 2U) << run.out;
    EXPECT_EQ(run.out.find('%'), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ecc200: 3 inputs: 3 written, 0 failed"), std::string::npos) << run.out;
}

} // namespace
// New files, one run or a batch, appear whole under their names with the
// mode 0666 less the umask, and nothing else appears beside them.
TEST(ToolBatch, NewFilesTakeTheUmaskAndLeaveNothingBeside)
{
    TempDir dir;
    WriteFile(dir.path() / "list", "A\nB\nC\n");
    const ToolRun run =
        RunShell("umask 027 && \"$ECC200\" -o one.png X && \"$ECC200\" --batch list -o 'b{n}.png'", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"b1.png", "b2.png", "b3.png", "list", "one.png"}));
    for (const char* name : {"one.png", "b1.png", "b3.png"}) {
        SCOPED_TRACE(name);
        struct stat st {};
        ASSERT_EQ(::stat((dir.path() / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640U);
        EXPECT_TRUE(DecodePng(ReadFile(dir.path() / name)));
    }
}

} // namespace ecc200::test
