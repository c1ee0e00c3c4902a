// What a stopped job leaves: a batch stopped by --fail-fast or a signal has
// every line before its stop written whole (or reported), says where it
// stopped, and --resume-from that line finishes it; a structured append set
// that cannot be written whole leaves the old set as it was.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/mount.h>

namespace ecc200::test {
namespace {

std::string Label(char prefix, int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%c%06d", prefix, n);
    return text;
}

// The line of "ecc200: stopped at line N: ..." in what the tool said, 0 for none.
std::size_t StopLine(const std::string& err)
{
    const std::string mark = "ecc200: stopped at line ";
    const auto at = err.find(mark);
    return at == std::string::npos ? 0 : std::stoul(err.substr(at + mark.size()));
}

// A folder's names, sorted, hidden files included.
std::vector<std::string> Listing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string StopMessage(std::size_t line)
{
    const std::string n = std::to_string(line);
    return "ecc200: stopped at line " + n + ": every line before it is written or reported above; --resume-from " + n +
           " carries on from there\n";
}

// --fail-fast at line 5001 of 10,000 (a blank line): on any number of
// threads every line before it is there and whole, and the tool says where
// it stopped; lines after it may have been written by workers ahead.
TEST(ToolStops, FailFastFinishesEveryLineBeforeTheFailure)
{
    constexpr int First = 5000, Second = 4999, Stop = First + 1;
    std::string list;
    for (int n = 1; n <= First; ++n)
        list += Label('L', n) + "\n";
    list += "\n";
    for (int n = 1; n <= Second; ++n)
        list += Label('M', n) + "\n";
    TempDir dir;
    WriteFile(dir.path() / "list", list);
    for (const std::vector<std::string>& jobs : {std::vector<std::string>{"-j", "1"}, {"-j", "8"}, {}}) {
        SCOPED_TRACE(jobs.empty() ? "one per core" : jobs[1]);
        const std::filesystem::path out = dir.path() / ("out" + (jobs.empty() ? "" : jobs[1]));
        std::filesystem::create_directory(out);
        std::vector<std::string> args{"--batch",     "list",     "-o", out.filename().string() + "/{n}.txt",
                                      "--fail-fast", "--no-sync"};
        args.insert(args.end(), jobs.begin(), jobs.end());
        const ToolRun run = RunTool(args, "", dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("ecc200: line 5001: no data (a blank line; --skip-blank leaves such lines out)\n", 0),
                  0U)
            << run.err;
        EXPECT_NE(run.err.find(" (stopped at the first failure), in "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.substr(run.err.find('\n', run.err.find(" (stopped")) + 1), StopMessage(Stop));
        for (int n = 1; n < Stop; ++n)
            ASSERT_EQ(ReadFile(out / (std::to_string(n) + ".txt")), Rows(Label('L', n))) << n;
        EXPECT_FALSE(std::filesystem::exists(out / "5001.txt"));
        const ToolRun rest = RunTool({"--batch", "list", "-o", out.filename().string() + "/{n}.txt", "--resume-from",
                                      std::to_string(Stop), "--skip-blank", "--no-sync"},
                                     "", dir.path());
        EXPECT_EQ(rest.status, 0) << rest.err;
        EXPECT_EQ(rest.err.rfind("ecc200: 5000 inputs: 4999 written, 0 failed, 1 blank skipped, in ", 0), 0U)
            << rest.err;
        for (int n = 1; n <= Second; ++n)
            ASSERT_EQ(ReadFile(out / (std::to_string(Stop + n) + ".txt")), Rows(Label('M', n))) << n;
    }
}

// A signal mid-batch: every line before the line the tool names is there and
// whole, and --resume-from that line completes the job, each remaining line
// once, into exactly the files of a batch that ran through.
TEST(ToolStops, SignalThenResumeCompletesTheJob)
{
    constexpr int Count = 3000;
    std::string list;
    for (int n = 1; n <= Count; ++n)
        list += Label('S', n) + "\n";
    TempDir dir;
    WriteFile(dir.path() / "list", list);
    std::filesystem::create_directory(dir.path() / "whole");
    std::filesystem::create_directory(dir.path() / "out");
    const std::string options = " --depth 8 --scale 30 -j 4 --no-sync";
    const ToolRun whole = RunShell("\"$ECC200\" --batch list -o 'whole/{n}.png'" + options, dir.path());
    ASSERT_EQ(whole.status, 0) << whole.err;
    // TERM once 50 files are there (polled, ten seconds at most).
    const ToolRun stopped =
        RunShell("\"$ECC200\" --batch list -o 'out/{n}.png'" + options +
                     " & p=$!; n=0; while [ \"$(ls out | wc -l)\" -lt 50 ] && [ $n -lt 1000 ]; do sleep 0.01; "
                     "n=$((n+1)); done; kill -TERM $p; wait $p; echo $?",
                 dir.path());
    EXPECT_EQ(stopped.out, "143\n");
    const std::size_t stop = StopLine(stopped.err);
    ASSERT_GT(stop, 1U) << stopped.err;
    ASSERT_LE(stop, static_cast<std::size_t>(Count)) << stopped.err;
    EXPECT_NE(stopped.err.find(StopMessage(stop) + "ecc200: interrupted\n"), std::string::npos) << stopped.err;
    for (std::size_t n = 1; n < stop; ++n) {
        const std::string name = std::to_string(n) + ".png";
        ASSERT_EQ(ReadFile(dir.path() / "out" / name), ReadFile(dir.path() / "whole" / name)) << n;
    }
    const ToolRun rest = RunShell(
        "\"$ECC200\" --batch list -o 'out/{n}.png' --resume-from " + std::to_string(stop) + options, dir.path());
    ASSERT_EQ(rest.status, 0) << rest.err;
    const std::string left = std::to_string(Count - stop + 1);
    EXPECT_EQ(rest.err.rfind("ecc200: " + left + " inputs: " + left + " written, 0 failed, in ", 0), 0U) << rest.err;
    const std::vector<std::string> expected = Listing(dir.path() / "whole");
    ASSERT_EQ(Listing(dir.path() / "out"), expected);
    for (const std::string& name : expected)
        ASSERT_EQ(ReadFile(dir.path() / "out" / name), ReadFile(dir.path() / "whole" / name)) << name;
    for (const int n : {1, static_cast<int>(stop), Count}) {
        const auto png = DecodeAnyPng(ReadFile(dir.path() / "out" / (std::to_string(n) + ".png")));
        ASSERT_TRUE(png);
        EXPECT_EQ(ReadWithZxing(*png), Label('S', n));
        EXPECT_EQ(ReadWithDmtx(*png), Label('S', n));
    }
}

// The parts of a structured append set as zxing-cpp reads them from the txt
// files, joined; "" when any is missing, misread or out of its place.
std::string ReadSet(const std::filesystem::path& folder, int count)
{
    std::string data;
    for (int n = 1; n <= count; ++n) {
        std::istringstream rows(ReadFile(folder / ("p" + std::to_string(n) + ".txt")));
        std::string modules, row;
        int height = 0, width = 0;
        while (std::getline(rows, row)) {
            modules += row;
            width = static_cast<int>(row.size());
            ++height;
        }
        if (height == 0)
            return "";
        const auto read = ReadWithZxingFully(RenderModules(modules, height, width));
        if (!read || read->sequenceIndex != n - 1 || read->sequenceSize != count)
            return "";
        data += read->bytes;
    }
    return data;
}

// A new set of 3 whose third part cannot be written leaves the old set as it
// was, nothing beside it; each way the third part fails, then one that
// succeeds. The parts: 150 digits, 150 digits, then 150 other characters,
// which take a larger symbol (txt: 1,332, 1,332 and 2,352 bytes), so that a
// limit of 2,048 bytes a file or 20 kB of a tmpfs (old files included) stops
// at the third.
TEST(ToolStops, SetIsWholeOrNotWritten)
{
    const std::string data = std::string(300, '7') + RandomPrintable(5, 150);
    struct Case {
        const char* name;
        std::string prepare; // shell commands run in the folder first
        std::string before;  // in front of the tool
        bool mount;          // the folder is a tmpfs of 20 kB
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"PartThreeIsAFolder", "rm p3.txt && mkdir p3.txt", "", false, 3,
         "ecc200: cannot write 'p3.txt': Is a directory\n"},
        {"PartThreeIsALoop", "rm p3.txt && ln -s p3.txt p3.txt", "", false, 3,
         "ecc200: cannot write 'p3.txt': Too many levels of symbolic links\n"},
        {"FileSizeLimit", "", "trap '' XFSZ; ulimit -f 4 && ", false, 3,
         "ecc200: cannot write 'p3.txt': File too large\n"},
        {"FullFileSystem", "", "", true, 3, "ecc200: cannot write 'p3.txt': No space left on device\n"},
        {"Whole", "", "", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path folder = dir.path() / "set";
        std::filesystem::create_directory(folder);
        if (c.mount && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=20k") != 0) {
            std::printf("[  SKIPPED ] %s: cannot mount a tmpfs here (%s)\n", c.name, std::strerror(errno));
            continue;
        }
        const ToolRun old = RunTool({"--structured-append", "3", "-o", "p{n}.txt", "OLD SET OF THREE"}, "", folder);
        ASSERT_EQ(old.status, 0) << old.err;
        if (!c.prepare.empty()) {
            ASSERT_EQ(RunShell(c.prepare, folder).status, 0);
        }
        const std::vector<std::string> before = Listing(folder);
        std::vector<std::string> oldParts;
        for (int n = 1; n <= 3; ++n)
            oldParts.push_back(ReadFile(folder / ("p" + std::to_string(n) + ".txt")));
        WriteFile(dir.path() / "data", data);
        const ToolRun run = RunShell(c.before + "\"$ECC200\" --structured-append 3 -o 'p{n}.txt' -i ../data", folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(Listing(folder), before);
        if (c.status == 0) {
            EXPECT_EQ(ReadSet(folder, 3), data);
        } else {
            for (int n = 1; n <= 2; ++n)
                EXPECT_EQ(ReadFile(folder / ("p" + std::to_string(n) + ".txt")), oldParts[n - 1]) << n;
            if (c.prepare.empty()) {
                EXPECT_EQ(ReadSet(folder, 3), "OLD SET OF THREE");
            }
        }
        if (c.mount)
            ::umount2(folder.c_str(), MNT_DETACH);
    }
}

} // namespace
} // namespace ecc200::test
