// What the tool encodes: the bytes as they stand unless --tilde, no data an
// error, piped standard input read, -d DATA, blank batch lines, {data} file
// names, and option errors that do not repeat the data.
#include "tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecc200::test {
namespace {

// Gives nullopt when the file does not decode as a PNG, which then compares unequal to any
// expected string. Otherwise both readers must agree, and zxing-cpp's result is returned.
std::optional<std::string> ReadPng(const std::filesystem::path& path)
{
    const auto png = DecodeAnyPng(ReadFile(path));
    if (!png)
        return std::nullopt;
    const auto zxing = ReadWithZxing(*png);
    // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
    // function that returns one.
    EXPECT_EQ(zxing, ReadWithDmtx(*png));
    return zxing;
}

TEST(ToolInput, WhatIsEncoded)
{
    struct Case {
        const char* name;
        std::vector<std::string> args; // -o x.png added
        std::string input;             // standard input, a pipe
        std::string encoded;           // what the readers give back
        // Compared in full, so an empty string means that no warning is allowed.
        std::string err;
    };
    // A pipe loses one line end, LF or CRLF, while -i - keeps it: the same HELLO and newline gives
    // five bytes one way and six the other. Byte positions in warnings count from 1 in the data
    // before escapes are replaced: in "approx ~200mm ~12a x~" the tildes stand at 8, 15 and 21.
    const Case cases[] = {
        {"UrlAsItStands", {"https://example.org/~user/doc.pdf"}, "", "https://example.org/~user/doc.pdf", ""},
        {"TildeNumbersAsTheyStand", {"approx ~200mm"}, "", "approx ~200mm", ""},
        {"EscapesWithTilde", {"--tilde", "A~066C"}, "", "ABC", ""},
        {"WarningsWithTilde",
         {"--tilde", "approx ~200mm ~12a x~"},
         "",
         std::string("approx mm \x0c x~"),
         "ecc200: warning: '~200' at byte 8 is over ~127 and writes no byte (escapes are ~000 to ~127)\n"
         "ecc200: warning: '~12a' at byte 15 is not three digits and writes another byte (escapes are ~000 to "
         "~127)\n"
         "ecc200: warning: '~' at byte 21 has fewer than three bytes after it: it stays a tilde\n"},
        {"PipedLine", {}, "HELLO\n", "HELLO", ""},
        {"PipedCrlfLine", {}, "HELLO\r\n", "HELLO", ""},
        {"PipedBytesKeepInnerLines", {}, "two\nlines\n", "two\nlines", ""},
        {"InputFileByteForByte", {"-i", "-"}, "HELLO\n", "HELLO\n", ""},
        {"DataOption", {"-d", "zint style"}, "", "zint style", ""},
        {"DataArgumentBeforeStandardInput", {"argument"}, "piped", "argument", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto args = c.args;
        // Put in front, so that the case's own arguments keep their order and stay last.
        args.insert(args.begin(), {"-o", "x.png"});
        const ToolRun run = RunTool(args, c.input, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(ReadPng(dir.path() / "x.png"), c.encoded);
    }
}

TEST(ToolInput, NoDataIsAnError)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string err;
    };
    const std::string empty = "ecc200: no data: the data are empty (--allow-empty encodes an empty symbol)\n";
    // A lone line end counts as empty because the pipe drops it. Where escapes leave nothing, the
    // warning comes first and then an error with its own wording.
    const Case cases[] = {
        {"EmptyArgument", {""}, "", empty},
        {"EmptyOption", {"-d", ""}, "", empty},
        {"EmptyFile", {"-i", "-"}, "", empty},
        {"NothingPiped", {}, "", empty},
        {"OnlyALineEndPiped", {}, "\n", empty},
        {"EscapesThatWriteNoByte",
         {"--tilde", "~200"},
         "",
         "ecc200: warning: '~200' at byte 1 is over ~127 and writes no byte (escapes are ~000 to ~127)\n"
         "ecc200: no data: the escapes write no byte (--allow-empty encodes an empty symbol)\n"},
        {"DataTwice", {"-d", "a", "b"}, "", "ecc200: DATA excludes --data (see ecc200 --help)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto args = c.args;
        args.insert(args.begin(), {"-o", "x.png"});
        const ToolRun run = RunTool(args, c.input, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(dir.names().empty());
    }
    // Past the limit with a line end inside: too long, never cut to fit.
    const ToolRun cut = RunTool({"-o", "-", "-f", "txt"}, std::string(4095, 'a') + "\nb");
    // The pipe brings 4095 + 1 + 1 = 4097 bytes. Status 1, since it is the data that are refused;
    // having no data at all is status 2.
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("the data are more than 4095 bytes"), std::string::npos) << cut.err;
    // The counterpart: piped data well within the limit, closed by CRLF, are accepted.
    EXPECT_EQ(RunTool({"-o", "-", "-f", "txt"}, std::string(1000, '7') + "\r\n").status, 0);
    // No data anywhere, standard input closed.
    const ToolRun closed = RunShell("\"$ECC200\" -f txt <&-");
    EXPECT_EQ(closed.status, 2);
    // A closed input is told apart from an empty pipe: this message says where data can come from
    // instead of calling them empty.
    EXPECT_EQ(closed.err, "ecc200: no data: give DATA, -d DATA or -i FILE, or pipe the data in\n");
    // An empty symbol when asked for.
    TempDir dir;
    ASSERT_EQ(RunTool({"--allow-empty", "-o", "x.txt", ""}, "", dir.path()).status, 0);
    // A 10 x 10 symbol as text: ten rows of ten characters, each with its newline, 110 bytes
    // without a quiet zone.
    EXPECT_EQ(ReadFile(dir.path() / "x.txt").size(), 10U * 11U);
    ASSERT_EQ(RunTool({"--allow-empty", "--tilde", "-o", "y.txt", "~200"}, "", dir.path()).status, 0);
    // Escapes that write no byte must end in the same symbol as an empty argument.
    EXPECT_EQ(ReadFile(dir.path() / "y.txt"), ReadFile(dir.path() / "x.txt"));
}

TEST(ToolInput, OptionErrorsNameTheOptionNotTheData)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The first row also has two DATA arguments, yet the unknown option is the error reported. In
    // the second the value after the equals sign is left out of the message.
    const Case cases[] = {
        {{"SECRET", "MORE", "--bogus"}, "ecc200: unknown option --bogus (see ecc200 --help)\n"},
        {{"--bogus=SECRET", "x"}, "ecc200: unknown option --bogus (see ecc200 --help)\n"},
        {{"SECRET", "MORE"},
         "ecc200: more than one DATA argument: quote data with spaces as one argument (see ecc200 --help)\n"},
        {{"--fg", "red", "SECRET"}, "ecc200: --fg: 'red' is not RRGGBB or RRGGBBAA in hexadecimal digits\n"},
        {{"--bg", "", "SECRET"}, "ecc200: --bg: '' is not RRGGBB or RRGGBBAA in hexadecimal digits\n"},
        {{"--rotate", "45", "SECRET"}, "ecc200: --rotate: 45 is none of 0, 90, 180, 270 (degrees clockwise)\n"},
        {{"--scale", "2", "--module-size", "1", "SECRET"},
         "ecc200: --module-size excludes --scale (see ecc200 --help)\n"},
    };
    for (const Case& c : cases) {
        // These cases have no name, so the expected message identifies them in a failure.
        SCOPED_TRACE(c.err);
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        // Guards the expectations too: a message in the table that repeated the data would pass
        // the comparison above and fail here.
        EXPECT_EQ(run.err.find("SECRET"), std::string::npos);
    }
}

TEST(ToolInput, BatchBlankLinesAndNamesFromTheData)
{
    TempDir dir;
    // Seven lines, of which the blank second and the repeated sixth fail, leaving five files.
    WriteFile(dir.path() / "list.txt", "a/b\n\n..\n.hidden\nsame\nsame\n\xC3\xA9t\xC3\xA9\n");
    const ToolRun run = RunTool({"--batch", "list.txt", "-o", "{data}.png", "-j", "1"}, "", dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("ecc200: line 2: no data (a blank line; --skip-blank leaves such lines out)\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("ecc200: line 6: the file name 'same.png' is also that of line 5\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("7 inputs: 5 written, 2 failed"), std::string::npos) << run.err;
    // The slash, a leading dot and each byte above 127 become an underscore, so the two-byte
    // letters around the t give two underscores apiece. The failed lines do not stop the others.
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"__.png", "__t__.png", "_hidden.png", "a_b.png", "list.txt", "same.png"}));
    // The replacement touches the file name alone; the symbol still holds the slash.
    EXPECT_EQ(ReadPng(dir.path() / "a_b.png"), "a/b");
    EXPECT_EQ(ReadPng(dir.path() / "same.png"), "same");

    TempDir skipping;
    // The second line holds only a CR before its LF and counts as blank like the third.
    WriteFile(skipping.path() / "list.txt", "one\n\r\n\ntwo\n");
    const ToolRun skipped =
        RunTool({"--batch", "list.txt", "-o", "{n}-{data}.txt", "--skip-blank"}, "", skipping.path());
    EXPECT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_NE(skipped.err.find("4 inputs: 2 written, 0 failed, 2 blank skipped"), std::string::npos) << skipped.err;
    // {n} is the line's number in the list, skipped lines counted, so "two" is 4 and not 2.
    EXPECT_EQ(skipping.names(), (std::vector<std::string>{"1-one.txt", "4-two.txt", "list.txt"}));

    // Long data make names of their first 200 bytes (a file name holds 255);
    // two lines that differ only after them collide.
    TempDir longNames;
    const std::string prefix(200, 'p');
    WriteFile(longNames.path() / "list.txt", prefix + "one\n" + prefix + "two\n");
    const ToolRun cut = RunTool({"--batch", "list.txt", "-o", "{data}.txt", "-j", "1"}, "", longNames.path());
    EXPECT_EQ(cut.status, 2);
    EXPECT_NE(cut.err.find("ecc200: line 2: the file name '" + prefix + ".txt' is also that of line 1\n"),
              std::string::npos)
        << cut.err;
    // The first of the two lines keeps the name; the second is refused and does not overwrite it.
    EXPECT_EQ(longNames.names(), (std::vector<std::string>{"list.txt", prefix + ".txt"}));

    // Escapes in a batch: each warning names its line, and the line is written.
    TempDir escapes;
    WriteFile(escapes.path() / "list.txt", "A~066\nB~200\n");
    const ToolRun warned = RunTool({"--batch", "list.txt", "-o", "{n}.png", "--tilde", "-j", "1"}, "", escapes.path());
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_EQ(warned.err.find("line 1"), std::string::npos) << warned.err;
    EXPECT_NE(warned.err.find("ecc200: line 2: warning: '~200' at byte 2 is over ~127 and writes no byte"),
              std::string::npos)
        << warned.err;
    EXPECT_EQ(ReadPng(escapes.path() / "1.png"), "AB");
    EXPECT_EQ(ReadPng(escapes.path() / "2.png"), "B");
}

} // namespace
} // namespace ecc200::test
