// The tool's bad-input matrix, end to end: every numeric option at 0,
// negative, NaN, infinity, 1e30 and a non-number; data at the 4,095-byte
// limit and one byte past it; binary data with zero bytes from standard
// input; a batch list with a 10 MB line; /dev/full as the output. Each
// refusal is one line on standard error with the status of its kind, and
// leaves no file behind. (Missing and unreadable inputs, a directory or a
// missing folder as the output and CRLF batch lists are in errors_test.cpp
// and batch_test.cpp; these tests run as root, so an input unreadable by
// its permissions cannot be made: a directory stands in for it there.)
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sys/stat.h>

namespace ecc200::test {
namespace {

constexpr int DataStatus = 1, UsageStatus = 2, IoStatus = 3;

// Exactly one line, the tool's.
void ExpectOneLineMessage(const std::string& err)
{
    EXPECT_EQ(err.rfind("ecc200: ", 0), 0U) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST(ToolBadInput, EveryNumericOptionAtEveryOddValue)
{
    struct Option {
        const char* name;
        std::vector<std::string> context; // what the option needs beside it
        std::vector<std::string> valid;   // of the odd values, those it takes
    };
    const Option options[] = {
        {"--dpi", {"-o", "x.png", "A"}, {}},
        {"--module-size", {"-o", "x.png", "A"}, {}},
        {"--margin-x", {"-o", "x.png", "A"}, {"0"}},
        {"--margin-y", {"-o", "x.png", "A"}, {"0"}},
        {"--depth", {"-o", "x.png", "A"}, {}},
        {"--scale", {"-o", "x.png", "A"}, {}},
        {"--quiet-zone", {"-o", "x.png", "A"}, {"0"}},
        {"--rotate", {"-o", "x.png", "A"}, {"0"}},
        {"--zero-pad", {"--batch", "list.txt", "-o", "x-{n}.txt"}, {"0"}},
        {"--jobs", {"--batch", "list.txt", "-o", "x-{n}.txt"}, {}},
        {"--eci", {"-o", "x.png", "A"}, {"0"}},
        {"--structured-append", {"-o", "x-{n}.txt", "Datamatrix"}, {"0"}},
        {"--file-id", {"--structured-append", "0", "-o", "x-{n}.txt", "Datamatrix"}, {}},
    };
    for (const Option& option : options) {
        for (const std::string value : {"0", "-1", "nan", "inf", "-inf", "1e30", "abc", ""}) {
            SCOPED_TRACE(std::string(option.name) + " '" + value + "'");
            TempDir dir;
            WriteFile(dir.path() / "list.txt", "A\nB\n");
            std::vector<std::string> args = option.context;
            args.insert(args.end(), {option.name, value});
            const ToolRun run = RunTool(args, "", dir.path());
            EXPECT_EQ(run.out, "");
            if (std::find(option.valid.begin(), option.valid.end(), value) != option.valid.end()) {
                EXPECT_EQ(run.status, 0) << run.err;
                continue;
            }
            EXPECT_EQ(run.status, UsageStatus);
            ExpectOneLineMessage(run.err);
            if (value == "1e30") {
                EXPECT_EQ(run.err.find("raise"), std::string::npos) << "a value too large is not raised: " << run.err;
            }
            EXPECT_EQ(dir.names(), std::vector<std::string>{"list.txt"});
        }
    }
}

// Every integer option reads decimal digits as typed: leading zeros change
// nothing (010 is 10, not 8; 08 is 8), any other form is refused naming the
// option and the form.
TEST(ToolBadInput, IntegersAreDecimalAsTyped)
{
    struct Option {
        const char* name;
        std::vector<std::string> context; // what the option needs beside it
        const char* range;                // as the refusal names it
    };
    const Option options[] = {
        {"--eci", {"-o", "x.png", "h\xc3\xa9llo"}, "(0 to 999999)"},
        {"--scale", {"-o", "x.png", "A"}, "(1 to 10000)"},
        {"--quiet-zone", {"--scale", "2", "-o", "x.png", "A"}, "(0 to 10000)"},
        {"--structured-append", {"-o", "x-{n}.txt", "Datamatrix and more"}, "(0 to 16)"},
        {"--file-id", {"--structured-append", "2", "-o", "x-{n}.txt", "Datamatrix"}, "(1 to 64516)"},
        {"--zero-pad", {"--batch", "list.txt", "-o", "x-{n}.txt"}, "(0 to 20)"},
        {"-j", {"--batch", "list.txt", "-o", "x-{n}.txt"}, "(1 to 1024)"},
        {"--depth", {"-o", "x.png", "A"}, "(1 to 8)"},
    };
    const auto run = [](const Option& option, const std::string& value, std::map<std::string, std::string>& files) {
        TempDir dir;
        WriteFile(dir.path() / "list.txt", "A\nB\n");
        std::vector<std::string> args = option.context;
        args.insert(args.end(), {option.name, value});
        ToolRun result = RunTool(args, "", dir.path());
        for (const std::string& name : dir.names())
            files[name] = ReadFile(dir.path() / name);
        return result;
    };
    const std::pair<std::string, std::string> typed[] = {{"010", "10"}, {"000026", "26"}, {"08", "8"}};
    for (const Option& option : options) {
        for (const auto& [text, plain] : typed) {
            SCOPED_TRACE(std::string(option.name) + " " + text);
            std::map<std::string, std::string> got, expected;
            const ToolRun withZeros = run(option, text, got);
            const ToolRun without = run(option, plain, expected);
            EXPECT_EQ(withZeros.status, without.status);
            // The same words, but for the value as typed and a batch's time.
            const std::regex time(" in [0-9.]+ s");
            std::string err = std::regex_replace(withZeros.err, time, "");
            if (const auto at = err.find(text); at != std::string::npos)
                err.replace(at, text.size(), plain);
            EXPECT_EQ(err, std::regex_replace(without.err, time, ""));
            EXPECT_EQ(got, expected);
            if (option.name == std::string("--eci") && text == "000026") { // UTF-8: the reader shows the text
                const auto png = DecodePng(got["x.png"]);
                ASSERT_TRUE(png);
                EXPECT_EQ(ReadWithZxing(png->image), "h\xc3\xa9llo");
            }
        }
        for (const char* text : {"0x10", "1e3", "12a", ""}) {
            SCOPED_TRACE(std::string(option.name) + " " + text);
            std::map<std::string, std::string> files;
            const ToolRun refused = run(option, text, files);
            EXPECT_EQ(refused.status, UsageStatus);
            const std::string name = option.name == std::string("-j") ? "--jobs" : option.name;
            EXPECT_EQ(refused.err, "ecc200: " + name + ": '" + text + "' is not a whole number in decimal digits " +
                                       option.range + "\n");
            EXPECT_EQ(files.size(), 1u) << "nothing written beside the list";
        }
    }
    // --rotate takes the same digits, as degrees.
    std::map<std::string, std::string> turned, plain;
    EXPECT_EQ(run({"--rotate", {"-o", "x.png", "A"}, ""}, "0090", turned).status, 0);
    EXPECT_EQ(run({"--rotate", {"-o", "x.png", "A"}, ""}, "90", plain).status, 0);
    EXPECT_EQ(turned, plain);
    EXPECT_EQ(run({"--rotate", {"-o", "x.png", "A"}, ""}, "0x5A", turned).err,
              "ecc200: --rotate: '0x5A' is none of 0, 90, 180, 270 (degrees clockwise)\n");
}

TEST(ToolBadInput, DataAtTheLengthLimit)
{
    const std::string fits = [] {
        std::string s;
        for (int i = 0; i < 1023; ++i)
            s += "~000"; // one zero byte each: 1,026 codewords in all
        return s + "abc";
    }();
    ASSERT_EQ(fits.size(), 4095U);
    const std::string tooLong = fits + "d";
    const auto symbol = encode(fits, {.tildeEscapes = true});
    ASSERT_TRUE(symbol);
    const auto textSize = static_cast<std::size_t>(symbol->rows * (symbol->cols + 1)); // a line a row
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "from a file" : "as an argument");
        TempDir dir;
        WriteFile(dir.path() / "fits.txt", fits);
        WriteFile(dir.path() / "long.txt", tooLong);
        const auto args = [&](const char* file, const std::string& data, const char* out) {
            return fromFile ? std::vector<std::string>{"--tilde", "-i", file, "-o", out}
                            : std::vector<std::string>{"--tilde", data, "-o", out};
        };
        const ToolRun ok = RunTool(args("fits.txt", fits, "fits.txt.txt"), "", dir.path());
        EXPECT_EQ(ok.status, 0) << ok.err;
        EXPECT_EQ(ReadFile(dir.path() / "fits.txt.txt").size(), textSize);
        const ToolRun refused = RunTool(args("long.txt", tooLong, "long.txt.txt"), "", dir.path());
        EXPECT_EQ(refused.status, DataStatus);
        ExpectOneLineMessage(refused.err);
        EXPECT_NE(refused.err.find("4095 bytes"), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "long.txt.txt"));
    }
}

TEST(ToolBadInput, BinaryDataWithZeroBytesFromStandardInput)
{
    const std::string data("\0A\0\x80\xff\0~\0", 8);
    TempDir dir;
    const ToolRun run = RunTool({"-i", "-", "--no-tilde", "-o", "x.png"}, data, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto png = DecodePng(ReadFile(dir.path() / "x.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(ReadWithDmtx(png->image), data);
    EXPECT_EQ(ReadWithZxing(png->image), data);
}

TEST(ToolBadInput, BatchLineOfTenMegabytes)
{
    TempDir dir;
    WriteFile(dir.path() / "list.txt", "first\n" + std::string(10 << 20, 'x') + "\nthird\r\n");
    const ToolRun run = RunTool({"--batch", "list.txt", "-o", "b-{n}.txt"}, "", dir.path());
    EXPECT_EQ(run.status, DataStatus);
    EXPECT_EQ(run.err.rfind("ecc200: line 2: the data are more than 4095 bytes", 0), 0U) << run.err.substr(0, 200);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << "the line and the summary";
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"b-1.txt", "b-3.txt", "list.txt"}));
    const auto third = encode("third");
    ASSERT_TRUE(third);
    EXPECT_EQ(ReadFile(dir.path() / "b-3.txt").size(), static_cast<std::size_t>(third->rows * (third->cols + 1)));
}

// Written in place, never replaced: as root a rename would turn the device
// into a regular file.
TEST(ToolBadInput, FullDeviceIsWrittenDirectly)
{
    for (const char* format : {"png", "svg", "pbm", "txt"}) {
        SCOPED_TRACE(format);
        const ToolRun run = RunTool({"-o", "/dev/full", "--format", format, "ABC"});
        EXPECT_EQ(run.status, IoStatus);
        EXPECT_EQ(run.err, "ecc200: cannot write '/dev/full': No space left on device\n");
        struct stat st {};
        ASSERT_EQ(::stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

} // namespace
} // namespace ecc200::test
