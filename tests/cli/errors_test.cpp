// Every way the tool refuses: a one-line message that says what to do, the
// exit status of its kind (1 data, 2 usage, 3 I/O), and nothing half-written.
#include "cli/tool.h"

#include <ecc200/version.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ecc200::test {
namespace {

struct ErrorCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the temporary directory
    std::string input;             // standard input
    int status;
    std::string message; // the whole of standard error
};

std::vector<std::string> InDir(std::vector<std::string> args, const std::filesystem::path& dir)
{
    for (auto& a : args)
        if (const auto at = a.find('@'); at != std::string::npos)
            a.replace(at, 1, dir.string());
    return args;
}

TEST(ToolErrors, MessageStatusAndNoOutputLeftBehind)
{
    const std::vector<ErrorCase> cases = {
        {"DataTooLong",
         {"-o", "@/x.png", std::string(1702, '\x01')},
         "",
         1,
         "ecc200: needs 1702 data codewords; 144x144 holds 1558\n"},
        {"DigitsOneTooMany",
         {"-o", "@/x.png", std::string(3117, '4')},
         "",
         1,
         "ecc200: needs 1559 data codewords; 144x144 holds 1558\n"},
        {"InputBeyondTheEncoder",
         {"-i", "-", "-o", "@/x.svg"},
         std::string(100000, 'a'),
         1,
         "ecc200: the data are more than 4095 bytes, the most a symbol takes\n"},
        {"NoTildeGrowsTheData",
         {"-o", "@/x.txt", std::string(4096, '~')},
         "",
         1,
         "ecc200: the data are more than 4095 bytes, the most a symbol takes\n"},
        {"MissingInput",
         {"-i", "@/none.txt", "-o", "@/x.png"},
         "",
         3,
         "ecc200: cannot read '@/none.txt': No such file or directory\n"},
        {"InputIsADirectory", {"-i", "@", "-o", "@/x.png"}, "", 3, "ecc200: cannot read '@': Is a directory\n"},
        {"MissingDirectory",
         {"-o", "@/no/x.png", "Datamatrix"},
         "",
         3,
         "ecc200: cannot write '@/no/x.png': No such file or directory\n"},
        {"OutputIsADirectory",
         {"-o", "@", "--format", "png", "Datamatrix"},
         "",
         3,
         "ecc200: cannot write '@': Is a directory\n"},
        {"DeviceFull",
         {"-o", "/dev/full", "Datamatrix"},
         "",
         3,
         "ecc200: cannot write '/dev/full': No space left on device\n"},
        {"NoSuchFolderUnderDev",
         {"-o", "/dev/ecc200-none/x.png", "Datamatrix"},
         "",
         3,
         "ecc200: cannot write '/dev/ecc200-none/x.png': No such file or directory\n"},
        {"UnknownExtension",
         {"-o", "@/x.jpg", "Datamatrix"},
         "",
         2,
         "ecc200: cannot tell the format of '@/x.jpg' from its name: end it in .png, .svg, .eps, .ps, .pdf, .pbm, "
         ".txt, .zpl, .bmp, .tif, .tiff or .gif, or give --format\n"},
        {"UnknownFormat",
         {"--format", "jpeg", "-o", "@/x.png", "Datamatrix"},
         "",
         2,
         "ecc200: --format: jpeg not in {png,svg,eps,ps,pdf,pbm,txt,terminal,zpl,bmp,tiff,gif} (see ecc200 --help)\n"},
        {"ZeroDpi",
         {"--dpi", "0", "-o", "@/x.png", "Datamatrix"},
         "",
         2,
         "ecc200: --dpi: 0 is not a finite number greater than 0\n"},
        {"NegativeDpi",
         {"--dpi", "-300", "-o", "@/x.png", "Datamatrix"},
         "",
         2,
         "ecc200: --dpi: -300 is not a finite number greater than 0\n"},
        {"NanDpi",
         {"--dpi", "nan", "-o", "@/x.png", "Datamatrix"},
         "",
         2,
         "ecc200: --dpi: 'nan' is not a resolution: give dots per inch (300 or 300dpi) or dots per millimetre "
         "(12dpmm)\n"},
        {"InfiniteDpi",
         {"--dpi", "inf", "-o", "@/x.png", "Datamatrix"},
         "",
         2,
         "ecc200: --dpi: 'inf' is not a resolution: give dots per inch (300 or 300dpi) or dots per millimetre "
         "(12dpmm)\n"},
        {"DpiBeyondFloat",
         {"--dpi", "1e39", "-o", "@/x.png", "Datamatrix"},
         "",
         2,
         "ecc200: --dpi: 1e39 is not a finite number greater than 0\n"},
        {"DpiNotANumber",
         {"--dpi", "high", "-o", "@/x.png", "Datamatrix"},
         "",
         2,
         "ecc200: --dpi: 'high' is not a resolution: give dots per inch (300 or 300dpi) or dots per millimetre "
         "(12dpmm)\n"},
        {"ZeroModuleSize",
         {"--module-size", "0", "-o", "@/x.svg", "Datamatrix"},
         "",
         2,
         "ecc200: --module-size: 0 is not a finite number greater than 0\n"},
        {"NegativeMargin",
         {"--margin-x", "-1", "-o", "@/x.svg", "Datamatrix"},
         "",
         2,
         "ecc200: --margin-x: -1 is not a finite number of 0 or more\n"},
        {"NanMargin",
         {"--margin-y", "nan", "-o", "@/x.svg", "Datamatrix"},
         "",
         2,
         "ecc200: --margin-y: 'nan' is not a length: give millimetres (0.33 or 0.33mm), mils (13mil) or inches "
         "(0.013in)\n"},
        {"ImageOfNoPixels",
         {"--dpi", "0.01", "-o", "@/x.png", "Datamatrix"},
         "",
         2,
         "ecc200: at 0.01 dpi a module of 1 mm is 0.000394 pixels, under one: raise --dpi or --module-size, or give "
         "--scale N (whole pixels a module)\n"},
        {"ImageTooLarge",
         {"--dpi", "110000", "-o", "@/x.pbm", "Datamatrix"},
         "",
         2,
         "ecc200: at 110000 dpi the image would be 103942 x 103942 pixels, more than 100000 a side: lower --dpi or "
         "--module-size\n"},
        {"PageBeyondFloat",
         {"--module-size", "300000000000000000000000000000000000000", "-o", "@/x.svg", "Datamatrix"},
         "",
         2,
         "ecc200: the page would be too large for any number: lower --module-size or the margins\n"},
        {"DataAndInputFile", {"-i", "-", "ABC"}, "", 2, "ecc200: DATA excludes --input (see ecc200 --help)\n"},
        {"UnknownOption", {"--colour", "red"}, "", 2, "ecc200: unknown option --colour (see ecc200 --help)\n"},
        {"BatchOptionAlone", {"--fail-fast"}, "", 2, "ecc200: --fail-fast requires --batch (see ecc200 --help)\n"},
        {"EmptyInputName", {"-i", ""}, "", 2, "ecc200: --input: the file name is empty (see ecc200 --help)\n"},
        {"EmptyOutputName", {"-o", ""}, "", 2, "ecc200: --output: the file name is empty (see ecc200 --help)\n"},
        {"EmptyBatchName",
         {"--batch", "", "-o", "@/b-{n}.png"},
         "",
         2,
         "ecc200: --batch: the file name is empty (see ecc200 --help)\n"},
        {"BatchWithoutNumber",
         {"--batch", "-", "-o", "@/x.png"},
         "a\n",
         2,
         "ecc200: --batch needs -o with {n} or {data} in the name, e.g. -o 'label-{n}.png', or one PDF or PostScript "
         "file for all, e.g. -o labels.pdf\n"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ToolRun run = RunTool(InDir(c.args, dir.path()), c.input);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, InDir({c.message}, dir.path())[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(dir.names().empty()) << dir.names().front();
    }
}

TEST(ToolErrors, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    TempDir dir;
    WriteFile(dir.path() / "old.png", "the previous label");
    // A file-size limit of a few blocks makes the write fail half-way.
    const ToolRun run = RunShell("ulimit -f 4; trap '' XFSZ; exec \"$ECC200\" --depth 8 --dpi 1200 -o old.png "
                                 "--module-size 3 " +
                                     std::string(200, 'Z'),
                                 dir.path());
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "ecc200: cannot write 'old.png': File too large\n");
    EXPECT_EQ(ReadFile(dir.path() / "old.png"), "the previous label");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"old.png"});
}

TEST(ToolErrors, ClosedStandardOutput)
{
    const ToolRun run = RunShell("\"$ECC200\" -o - Datamatrix >&-");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "ecc200: cannot write standard output: Bad file descriptor\n");
}

TEST(ToolErrors, ReplacedFileKeepsItsModeAndLinksKeepPointing)
{
    TempDir dir;
    WriteFile(dir.path() / "real.svg", "old");
    ::chmod((dir.path() / "real.svg").c_str(), 0640);
    std::filesystem::create_symlink("real.svg", dir.path() / "link.svg");
    ASSERT_EQ(RunTool({"-o", "link.svg", "Datamatrix"}, "", dir.path()).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.svg"));
    EXPECT_EQ(ReadFile(dir.path() / "real.svg").substr(0, 5), "<?xml");
    struct stat st {};
    ::stat((dir.path() / "real.svg").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"link.svg", "real.svg"}));
}

TEST(ToolErrors, PipesAreWrittenDirectly)
{
    TempDir dir;
    const ToolRun run = RunShell("mkfifo fifo && { cat fifo > got & \"$ECC200\" -o fifo --format txt Datamatrix; wait; "
                                 "} && cat got && test -p fifo && ls",
                                 dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 15), "10101010101010\n");
    EXPECT_EQ(run.out.substr(14 * 15), "fifo\ngot\n") << "the pipe is still a pipe, no temporary file";
}

TEST(ToolErrors, HelpAndVersion)
{
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* text : {"Usage: ecc200 [OPTIONS] [DATA]", "--dm144", "industry", "--batch", "Exit status"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ecc200 " ECC200_VERSION_STRING "\n");
}

// --verify's readers are a module beside the tool (or in lib/ecc200/ when
// installed): a tool without it still works, and says why it cannot verify.
TEST(ToolErrors, VerifyWithoutItsReadersModule)
{
    TempDir dir;
    const ToolRun run =
        RunShell("cp \"$ECC200\" alone && ./alone -o plain.txt ABC && ./alone --verify -o v.txt ABC", dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("ecc200: --verify: cannot load the readers' module ecc200-verify.so (", 0), 0U) << run.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"alone", "plain.txt"}));
}

} // namespace
} // namespace ecc200::test
