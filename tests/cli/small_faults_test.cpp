// The tool's smaller faults, each a sound status and a message that names
// its cause, and text checked as text: run through the shell in a fresh
// folder, the files left compared with what the run should leave.
#include "cli/tool.h"
#include "support/utf8_cases.h"

#include <gtest/gtest.h>

namespace ecc200::test {
namespace {

TEST(ToolSmallFaults, SoundStatusAndAMessageThatNamesTheCause)
{
    // The status is the shell's, so a command may go on after the tool with && or ; to compare
    // files. A cmp that finds a difference then shows up as a wrong status.
    struct Case {
        const char* name;
        std::string setup;   // shell commands first, in the folder
        std::string command; // "$ECC200 " and this
        int status;
        std::string err;                // the whole of standard error
        std::vector<std::string> files; // the folder's names after the run
    };
    // Writing to /dev/full fails for lack of space, and >&- closes the stream altogether. With -o
    // '{data}' each line names its own output, so a line can point at the list, directly or
    // through a link. The shell creates out before the tool starts, so it stays even after a
    // refusal. 'a\303\251' is three bytes but two characters, and with --utf8 characters count.
    // [01] and 14 digits are 18 characters, which puts the line feed at 19; [10]AB adds six, which
    // puts the CR at 25. The palette line is sent to standard error to be checked there.
    const Case cases[] = {
        {"HelpIntoAFullDevice",
         "",
         "--help > /dev/full",
         3,
         "ecc200: cannot write standard output: No space left on device\n",
         {}},
        {"VersionIntoAFullDevice",
         "",
         "--version > /dev/full",
         3,
         "ecc200: cannot write standard output: No space left on device\n",
         {}},
        {"HelpIntoAClosedStream",
         "",
         "--help >&-",
         3,
         "ecc200: cannot write standard output: Bad file descriptor\n",
         {}},
        {"StdoutIntoAFileNeedsFormat",
         "",
         "-o /dev/stdout X > out",
         2,
         "ecc200: cannot tell the format of '/dev/stdout', which stands for a file of another name: give --format "
         "(png, svg, eps, ps, pdf, pbm or txt)\n",
         {"out"}},
        {"StdoutIntoAFileWithFormat",
         "\"$ECC200\" -o want X --format txt",
         "-o /dev/stdout --format txt X > out && cmp -s out want",
         0,
         "",
         {"out", "want"}},
        {"BatchDoesNotWriteOverItsList",
         "printf 'list.txt\\nother\\n' > list.txt; cp list.txt kept",
         "--batch list.txt -o '{data}' --format png --no-sync; s=$?; cmp -s list.txt kept && exit $s",
         2,
         "ecc200: line 1: 'list.txt' is the list being read: a batch does not write over its list\n"
         "ecc200: 2 inputs: 1 written, 1 failed, in ",
         {"kept", "list.txt", "other"}},
        {"BatchDoesNotWriteOverItsListThroughALink",
         "printf 'alias\\n' > list; ln -s list alias",
         "--batch list -o '{data}' --format txt --no-sync",
         2,
         "ecc200: line 1: 'alias' is the list being read: a batch does not write over its list\n"
         "ecc200: 1 input: 0 written, 1 failed, in ",
         {"alias", "list"}},
        {"TooFewBytesToSplit",
         "",
         "--structured-append 3 -o 'p{n}.png' AB",
         2,
         "ecc200: 2 bytes are too few to split over 3 symbols: each takes one at least\n",
         {}},
        {"TooFewCharactersToSplit",
         "",
         "--utf8 --structured-append 3 -o 'p{n}.png' \"$(printf 'a\\303\\251')\"",
         2,
         "ecc200: 2 characters are too few to split over 3 symbols: each takes one at least\n",
         {}},
        {"Gs1LineFeedAtTheEnd",
         "echo '[01]09506000134352' > data",
         "--gs1 -i data -o x.png",
         1,
         "ecc200: (01) GTIN: 15 digits, needs 14 (character 19: a line feed at the end of the "
         "data)\n",
         {"data"}},
        {"Gs1CrLfAtTheEnd",
         "printf '[01]09506000134352[10]AB\\r\\n' > data",
         "--gs1 -i data -o x.png",
         1,
         "ecc200: (10) BATCH/LOT: the control character CR is not allowed in GS1 data (character "
         "25: a carriage return and a line feed at the end of the data)\n",
         {"data"}},
        {"PaletteSaidInInfo",
         "",
         "--depth 8 --fg ff0000 --info -o x.png AB | tail -1 >&2",
         0,
         "png          8-bit palette of two colours (grey is black on white only; --fg and --bg ask for others)\n",
         {"x.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since the names left in it are compared as a whole.
        TempDir dir;
        if (!c.setup.empty()) {
            ASSERT_EQ(RunShell(c.setup, dir.path()).status, 0);
        }
        const ToolRun run = RunShell("\"$ECC200\" " + c.command, dir.path());
        EXPECT_EQ(run.status, c.status);
        // Compared only over the length given, because a batch summary goes on with the time it
        // took.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        // The order counts too: list the names sorted, with those that setup made.
        EXPECT_EQ(dir.names(), c.files);
    }
}

// --utf8 takes UTF-8 as RFC 3629 defines it, and refuses with the library's
// message (status 1, no file) whatever else; text is read back as it went in.
TEST(ToolUtf8, ToTheLetterOfRfc3629)
{
    // A case with a fault must be refused with that text; one without must survive the round trip.
    for (const Utf8Case& c : Utf8Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Passed in a file because an argument cannot carry every byte, a zero byte for one.
        WriteFile(dir.path() / "data", c.bytes);
        const ToolRun run = RunTool({"--utf8", "-i", "data", "-o", "x.png"}, "", dir.path());
        if (!c.fault.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "ecc200: " + c.fault + "\n");
            // Only the input remains: a refusal leaves no x.png, not even an empty one.
            EXPECT_EQ(dir.names(), std::vector<std::string>{"data"});
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        const auto png = DecodeAnyPng(ReadFile(dir.path() / "x.png"));
        ASSERT_TRUE(png);
        const auto read = ReadWithZxingFully(*png);
        ASSERT_TRUE(read);
        // The symbol must declare its character set by an ECI; without one a reader would have to
        // assume the encoding, and text beyond ASCII could come out wrong.
        EXPECT_TRUE(read->hasEci);
        // Byte for byte, so text that was normalised or repaired on the way would fail.
        EXPECT_EQ(read->text, c.bytes);
    }
}

} // namespace
} // namespace ecc200::test
