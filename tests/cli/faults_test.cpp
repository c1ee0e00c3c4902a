// The tool under faults, end to end: closed standard streams, a list that
// never ends or arrives slowly, signals while waiting for input, names at
// the file system's limit, files that are not where their prefix suggests,
// symbolic links, other users' files and folders, and a batch's files
// reaching the disk before it says done. Where permissions matter the tool
// runs as nobody (setpriv), since the tests run as root.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace ecc200::test {
namespace {

constexpr int Nobody = 65534;
const std::string AsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

struct stat Stat(const std::filesystem::path& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The folder open to everyone, so that nobody may write into it.
void OpenToAll(const std::filesystem::path& path)
{
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
}

TEST(ToolFaults, ClosedStandardStreamsNeverLandInLabels)
{
    TempDir dir;
    std::string list;
    for (int n = 1; n <= 200; ++n)
        list += (n % 10 == 0 ? std::string(1702, '\x01') : "Label " + std::to_string(n)) + "\n"; // 20 too long
    WriteFile(dir.path() / "list", list);
    std::filesystem::create_directory(dir.path() / "out");
    const ToolRun run =
        RunShell("\"$ECC200\" --batch list -o 'out/{n}.png' <&- >&- 2>&-; echo $?; ls out | wc -l", dir.path());
    EXPECT_EQ(run.out, "1\n180\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "out")) {
        const std::string bytes = ReadFile(entry.path());
        EXPECT_EQ(bytes.substr(1, 3), "PNG") << entry.path() << ": " << bytes.substr(0, 60);
    }
}

// A stream the tool reads or writes for the user, closed, is still an error:
// never an empty input, nor a symbol or facts written into /dev/null.
TEST(ToolFaults, ClosedStandardStreamsAskedForAreErrors)
{
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"-o - Datamatrix 2>&1 >&-", "cannot write standard output"},
        {"-o /dev/stdout --format txt Datamatrix 2>&1 >&-", "cannot write '/dev/stdout'"},
        {"-o /proc/self/fd/1 --format txt Datamatrix 2>&1 >&-", "cannot write '/proc/self/fd/1'"},
        {"--info Datamatrix 2>&1 >&-", "cannot write standard output"},
        {"-i - -o x.txt <&- 2>&1", "cannot read standard input"},
        {"--batch - -o 'b{n}.txt' <&- 2>&1", "cannot read standard input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TempDir dir;
        const ToolRun run = RunShell(std::string("\"$ECC200\" ") + c.command, dir.path());
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.out, std::string("ecc200: ") + c.message + ": Bad file descriptor\n");
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST(ToolFaults, BatchWritesWhileTheListStillArrives)
{
    TempDir dir;
    // The writer sends one line and waits for its file before the next.
    const ToolRun run = RunShell("{ echo first; n=0; while [ ! -e b-1.txt ] && [ $n -lt 500 ]; do sleep 0.01; "
                                 "n=$((n+1)); done; test -e b-1.txt && echo seen > report; echo second; } | "
                                 "\"$ECC200\" --batch - -o 'b-{n}.txt'",
                                 dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(dir.path() / "report"), "seen\n");
    EXPECT_EQ(ReadFile(dir.path() / "b-1.txt"), Rows("first"));
    EXPECT_EQ(ReadFile(dir.path() / "b-2.txt"), Rows("second"));
}

// The peaks of resident memory of a batch on an endless list once it has
// read `first` bytes and once it has read `second`, and its status once
// SIGTERM ends it. The shell polls the tool's count of bytes read (rchar of
// /proc/PID/io) rather than sleeping a fixed time, up to ten seconds a peak.
struct Peaks {
    long firstKb = 0;
    long secondKb = 0;
    int status = 0;
    std::string err;
};

Peaks PeaksOfEndlessBatch(const std::string& command, const std::filesystem::path& dir, long first, long second)
{
    // peak N: the resident peak once the tool has read N bytes (or after ten seconds).
    const std::string peak = "peak() { n=0; while [ \"$(awk '/^rchar/ {print $2}' /proc/$pid/io)\" -lt $1 ] && "
                             "[ $n -lt 1000 ]; do sleep 0.01; n=$((n+1)); done; "
                             "awk '/VmHWM/ {print $2}' /proc/$pid/status; }; ";
    const ToolRun run = RunShell(command + " & pid=$!; " + peak + "peak " + std::to_string(first) + "; peak " +
                                     std::to_string(second) + "; kill -TERM $pid; wait $pid; echo $?",
                                 dir);
    Peaks peaks;
    std::istringstream out(run.out);
    out >> peaks.firstKb >> peaks.secondKb >> peaks.status;
    peaks.err = run.err;
    EXPECT_GT(peaks.firstKb, 0) << run.out;
    EXPECT_LT(peaks.firstKb, 1024 * 1024) << run.out;
    // Give or take: a sanitizer build starts higher, and a loaded machine may
    // see a late arena or two, but nothing like the hundreds of megabytes
    // that the bytes read between the two peaks would take if they were held.
    EXPECT_LT(peaks.secondKb - peaks.firstKb, 64 * 1024)
        << "kB more at the second peak: " << peaks.firstKb << " kB, then " << peaks.secondKb << " kB";
    EXPECT_EQ(peaks.status, 143) << run.err;
    return peaks;
}

// /dev/zero is one endless line: skipped as it comes, never held (the second
// peak after 768 MB more of it).
TEST(ToolFaults, EndlessLineKeepsMemoryBounded)
{
    TempDir dir;
    const Peaks peaks =
        PeaksOfEndlessBatch("\"$ECC200\" --batch /dev/zero -o 'z{n}.txt' -j 2", dir.path(), 256L << 20, 1024L << 20);
    EXPECT_EQ(peaks.err.rfind("ecc200: 0 inputs: 0 written, 0 failed (interrupted), in ", 0), 0U) << peaks.err;
    EXPECT_NE(peaks.err.find("\necc200: interrupted\n"), std::string::npos) << peaks.err;
    EXPECT_TRUE(dir.names().empty());
}

// An endless list of short lines streams through in bounded memory: the
// second peak one 64 kB block of the list, some 10,000 lines, after the
// first (a few kB kept a line would show; a sanitizer build's freed memory,
// held back for checking, grows by the line, some 25 MB a block). Each
// line's folder is missing, so the run is as fast as the reading and leaves
// no files; its messages go to /dev/null.
TEST(ToolFaults, EndlessListKeepsMemoryBounded)
{
    TempDir dir;
    PeaksOfEndlessBatch("yes label | \"$ECC200\" --batch - -o 'none{n}/x.txt' -j 2 2>/dev/null", dir.path(), 64L << 10,
                        128L << 10);
    EXPECT_TRUE(dir.names().empty());
}

// A signal ends a read that waits for a writer who never writes: TERM once
// the tool sleeps with the fifo open (polled), KILL five seconds later would
// give 137.
TEST(ToolFaults, SignalEndsAReadThatWaits)
{
    for (const char* args : {"-i fifo -o q.png", "--batch fifo -o 'q{n}.png'"}) {
        SCOPED_TRACE(args);
        TempDir dir;
        // Polled: the fifo open and the tool asleep, at most ten seconds.
        const std::string waiting = "n=0; until ls -l /proc/$p/fd 2>/dev/null | grep -q fifo && "
                                    "[ \"$(awk '{print $3}' /proc/$p/stat)\" = S ] || [ $n -ge 1000 ]; "
                                    "do sleep 0.01; n=$((n+1)); done; ";
        const ToolRun run = RunShell(std::string("mkfifo fifo; sleep 60 > fifo 2>/dev/null & s=$!; ") + "\"$ECC200\" " +
                                         args + " & p=$!; " + waiting +
                                         "kill -TERM $p; (sleep 5; kill -KILL $p) >/dev/null 2>&1 & k=$!; "
                                         "wait $p 2>/dev/null; echo $?; kill $k $s",
                                     dir.path());
        EXPECT_EQ(run.out, "143\n");
        EXPECT_EQ(run.err.substr(run.err.size() - std::min<std::size_t>(run.err.size(), 20)), "ecc200: interrupted\n");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"fifo"});
    }
}

TEST(ToolFaults, NameAtTheFileSystemLimitIsReplaced)
{
    TempDir dir;
    const std::string name = std::string(251, 'n') + ".txt"; // 255 bytes
    for (const char* data : {"first", "second"}) {
        SCOPED_TRACE(data);
        const ToolRun run = RunTool({"-o", name, data}, "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFile(dir.path() / name), Rows(data));
        EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    }
}

// What the path names decides, not its prefix: a regular file under /dev/
// is created and replaced like any other, and a device is written in place.
TEST(ToolFaults, RegularFilesUnderDevAreReplacedDevicesWrittenInPlace)
{
    if (!std::filesystem::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    const std::filesystem::path file = "/dev/shm/ecc200-test-" + std::to_string(::getpid()) + ".txt";
    const std::filesystem::path old = file.string() + ".old";
    const ToolRun created = RunTool({"-o", file.string(), "new"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(ReadFile(file), Rows("new"));
    // Replaced, not truncated: another link to the old file keeps its bytes.
    std::filesystem::create_hard_link(file, old);
    const ToolRun replaced = RunTool({"-o", file.string(), "newer"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(ReadFile(file), Rows("newer"));
    EXPECT_EQ(ReadFile(old), Rows("new"));
    std::filesystem::remove(file);
    std::filesystem::remove(old);
    const ToolRun device = RunTool({"-o", "/dev/null", "--format", "txt", "X"});
    EXPECT_EQ(device.status, 0) << device.err;
    EXPECT_TRUE(S_ISCHR(Stat("/dev/null").st_mode));
}

TEST(ToolFaults, SymbolicLinks)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::create_symlink("sub/target.txt", dir.path() / "dangling.txt");
    std::filesystem::create_symlink("loop-b.txt", dir.path() / "loop-a.txt");
    std::filesystem::create_symlink("loop-a.txt", dir.path() / "loop-b.txt");
    const ToolRun dangling = RunTool({"-o", "dangling.txt", "X"}, "", dir.path());
    EXPECT_EQ(dangling.status, 0) << dangling.err;
    EXPECT_TRUE(S_ISLNK(Stat(dir.path() / "dangling.txt").st_mode));
    EXPECT_EQ(ReadFile(dir.path() / "sub" / "target.txt"), Rows("X"));
    const ToolRun loop = RunTool({"-o", "loop-a.txt", "X"}, "", dir.path());
    EXPECT_EQ(loop.status, 3);
    EXPECT_EQ(loop.err, "ecc200: cannot write 'loop-a.txt': Too many levels of symbolic links\n");
    EXPECT_TRUE(S_ISLNK(Stat(dir.path() / "loop-a.txt").st_mode));
    EXPECT_TRUE(S_ISLNK(Stat(dir.path() / "loop-b.txt").st_mode));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"dangling.txt", "loop-a.txt", "loop-b.txt", "sub"}));
}

TEST(ToolFaults, ReplacingKeepsOwnerGroupAndMode)
{
    TempDir dir;
    WriteFile(dir.path() / "theirs.txt", "old");
    ASSERT_EQ(::chown((dir.path() / "theirs.txt").c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod((dir.path() / "theirs.txt").c_str(), 0604), 0);
    const ToolRun run = RunTool({"-o", "theirs.txt", "X"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const struct stat st = Stat(dir.path() / "theirs.txt");
    EXPECT_EQ(st.st_uid, static_cast<uid_t>(Nobody));
    EXPECT_EQ(st.st_gid, static_cast<gid_t>(Nobody));
    EXPECT_EQ(st.st_mode & 07777, 0604U);
    EXPECT_EQ(ReadFile(dir.path() / "theirs.txt"), Rows("X"));
}

// A user who is not root cannot give the file back to its owner, but keeps
// its group when a member of it.
TEST(ToolFaults, ReplacingKeepsTheGroupOfAMember)
{
    constexpr int Group = 100;
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "open");
    OpenToAll(dir.path() / "open");
    const std::filesystem::path file = dir.path() / "open" / "shared.txt";
    WriteFile(file, "old");
    ASSERT_EQ(::chown(file.c_str(), 0, Group), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    const ToolRun run = RunShell("setpriv --reuid=65534 --regid=65534 --groups=" + std::to_string(Group) +
                                     " \"$ECC200\" -o open/shared.txt X",
                                 dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const struct stat st = Stat(file);
    EXPECT_EQ(st.st_uid, static_cast<uid_t>(Nobody));
    EXPECT_EQ(st.st_gid, static_cast<gid_t>(Group));
    EXPECT_EQ(st.st_mode & 07777, 0664U);
    EXPECT_EQ(ReadFile(file), Rows("X"));
}

// As mv: replacing needs the folder, not the file. nobody replaces root's
// read-only file in a folder open to all (the file is then nobody's), and
// cannot touch its own file in root's folder.
TEST(ToolFaults, ReplacingIsDecidedByTheFolder)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "open");
    OpenToAll(dir.path() / "open");
    WriteFile(dir.path() / "open" / "roots.txt", "old");
    ASSERT_EQ(::chmod((dir.path() / "open" / "roots.txt").c_str(), 0444), 0);
    WriteFile(dir.path() / "mine.txt", "old");
    ASSERT_EQ(::chown((dir.path() / "mine.txt").c_str(), Nobody, Nobody), 0);
    const ToolRun replaced = RunShell(AsNobody + "\"$ECC200\" -o open/roots.txt X", dir.path());
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(ReadFile(dir.path() / "open" / "roots.txt"), Rows("X"));
    EXPECT_EQ(Stat(dir.path() / "open" / "roots.txt").st_uid, static_cast<uid_t>(Nobody));
    EXPECT_EQ(Stat(dir.path() / "open" / "roots.txt").st_mode & 07777, 0444U);
    const ToolRun refused = RunShell(AsNobody + "\"$ECC200\" -o mine.txt X", dir.path());
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err, "ecc200: cannot write 'mine.txt': Permission denied\n");
    EXPECT_EQ(ReadFile(dir.path() / "mine.txt"), "old");
    // A batch into a folder it may not write: one message before any work.
    WriteFile(dir.path() / "open" / "list", "A\nB\n");
    const ToolRun batch = RunShell(AsNobody + "\"$ECC200\" --batch open/list -o 'b{n}.txt'", dir.path());
    EXPECT_EQ(batch.status, 3);
    EXPECT_EQ(batch.err, "ecc200: cannot write into '.': Permission denied\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"mine.txt", "open"}));
}

// One sync of the file system after the last file, no flush per file, and
// none at all with --no-sync (counted by strace).
TEST(ToolFaults, BatchSyncsItsFileSystemOnceAtTheEnd)
{
    TempDir dir;
    WriteFile(dir.path() / "list", "A\nB\nC\nD\n");
    // The leak checker of a sanitizer build cannot run under ptrace.
    const std::string trace = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                              "strace -f -qq -e trace=syncfs,fsync,fdatasync,sync -o trace ";
    for (const bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "synced" : "--no-sync");
        const ToolRun run = RunShell(trace + "\"$ECC200\" --batch list -o 'b{n}.txt'" + (sync ? "" : " --no-sync") +
                                         " && grep -c '^[0-9]* *[a-z]*sync' trace",
                                     dir.path());
        EXPECT_EQ(run.out, sync ? "1\n" : "0\n") << ReadFile(dir.path() / "trace");
        if (sync) {
            EXPECT_NE(ReadFile(dir.path() / "trace").find("syncfs("), std::string::npos);
        }
        EXPECT_EQ(ReadFile(dir.path() / "b4.txt"), Rows("D"));
    }
}

} // namespace
} // namespace ecc200::test
