// A batch into one PDF or PostScript file (cli/batch/document.cpp): whole or
// not written; --skip-failed writes the job without the failed lines and
// lists them in NAME.failed; every page, in the order of the list on every
// thread count, checked by qpdf and Ghostscript and read back by both
// readers; a device gets the job whole or nothing.
#include "tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace ecc200::test {
namespace {

// Ends each line, the last one too, with a newline, so an empty string becomes a blank line that
// the tool counts as an input: {"LOT1", ""} gives "LOT1\n\n", which is two lines.
std::string ListOf(const std::vector<std::string>& lines)
{
    std::string list;
    for (const std::string& line : lines)
        list += line + "\n";
    return list;
}

// The reasons that follow "line N: ", alike on standard error and in NAME.failed, so both
// expectations are built from the same two strings.
const std::string Blank = "no data (a blank line; --skip-blank leaves such lines out)";
const std::string TooLong = "needs 1559 data codewords; 144x144 holds 1558";

// Each case runs once per format in a fresh folder that already holds an earlier job and its list.
// Whether the tool wrote is then seen from whether those two files changed.
TEST(ToolDocument, WholeOrNotWritten)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> args;
        int status;
        bool written;
        // Compared only where written is true; otherwise the earlier list has to be still there,
        // untouched.
        std::string failedList;          // NAME.failed, "" for none
        // Each is searched for on its own behind "ecc200: ", so neither their order nor further
        // lines of output matter.
        std::vector<std::string> errors; // lines of standard error, "JOB" for the job's name
    };
    // 3118 digits make 1559 codewords, one more than the largest symbol holds, so this is the
    // shortest run of digits that fails.
    const std::string huge(1559 * 2, '7'); // digit pairs: one codeword each
    const std::string notWritten = "JOB not written: 2 lines failed (--skip-failed writes the job without them)";
    const Case cases[] = {
        {"AllGood", {"LOT1", "LOT2"}, {}, 0, true, "", {"2 inputs: 2 written, 0 failed"}},
        {"BlankLine",
         {"LOT1", "", "LOT3", ""},
         {},
         2,
         false,
         "",
         {"line 2: " + Blank, "line 4: " + Blank, notWritten, "4 inputs: 0 written, 2 failed"}},
        {"TooLong",
         {"LOT1", huge, "LOT3", ""},
         {},
         2,
         false,
         "",
         {"line 2: " + TooLong, "line 4: " + Blank, notWritten}},
        {"FailFast",
         {"LOT1", "", "LOT3"},
         {"--fail-fast", "-j", "1"},
         2,
         false,
         "",
         {"line 2: " + Blank, "JOB not written: 1 line failed\n",
          "2 inputs: 0 written, 1 failed (stopped at the first failure)"}},
        {"SkipFailed",
         {"", "LOT2", huge, "LOT4"},
         {"--skip-failed"},
         2,
         true,
         "line 1: " + Blank + "\nline 3: " + TooLong + "\n",
         {"JOB written without 2 lines, listed in JOB.failed", "4 inputs: 2 written, 2 failed"}},
        {"SkipFailedNoneFailed", {"LOT1"}, {"--skip-failed"}, 0, true, "", {}},
        {"NothingLeft", {"", ""}, {"--skip-failed"}, 2, false, "", {"no page to write: JOB left as it was"}},
    };
    for (const char* extension : {"pdf", "ps"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(extension) + ", " + c.name);
            TempDir dir;
            const std::string job = std::string("job.") + extension;
            WriteFile(dir.path() / "list.txt", ListOf(c.lines));
            // What an earlier job left: replaced only by a whole job; its list goes with it.
            WriteFile(dir.path() / job, "earlier");
            WriteFile(dir.path() / (job + ".failed"), "earlier list");
            std::vector<std::string> args = {"--batch", "list.txt", "-o", job};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const ToolRun run = RunTool(args, "", dir.path());
            EXPECT_EQ(run.status, c.status) << run.err;
            // The job counts as written once its content is no longer the placeholder; the pages
            // themselves are checked in the tests further down.
            EXPECT_EQ(ReadFile(dir.path() / job) != "earlier", c.written) << run.err;
            EXPECT_EQ(ReadFile(dir.path() / (job + ".failed")), c.written ? c.failedList : "earlier list");
            // Taken by value because the loop below changes it, while the cases are const and used
            // again for the second format.
            for (std::string error : c.errors) {
                // Replaces each JOB, as in "JOB written without 2 lines, listed in JOB.failed",
                // which names it twice. Searching from the start again ends, since the lower-case
                // name put in never matches.
                for (std::size_t at = error.find("JOB"); at != std::string::npos; at = error.find("JOB"))
                    error.replace(at, 3, job);
                EXPECT_NE(run.err.find("ecc200: " + error), std::string::npos) << run.err;
            }
        }
    }
}

TEST(ToolDocument, SkipFailedIsForOneFileAndNotWithFailFast)
{
    TempDir dir;
    WriteFile(dir.path() / "list.txt", "A\n");
    const ToolRun files = RunTool({"--batch", "list.txt", "-o", "{n}.png", "--skip-failed"}, "", dir.path());
    EXPECT_EQ(files.status, 2);
    EXPECT_EQ(files.err, "ecc200: --skip-failed is for a batch into one PDF or PostScript file: a batch of files "
                         "leaves out the lines that fail by itself\n");
    const ToolRun both =
        RunTool({"--batch", "list.txt", "-o", "j.pdf", "--skip-failed", "--fail-fast"}, "", dir.path());
    EXPECT_EQ(both.status, 2);
    // Both refusals come before any output: no picture, no job and no list of failed lines is left
    // beside the input.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"list.txt"}));
}

// The sizes of the pages of a job, in points, from pdfinfo.
std::vector<double> PageWidths(const std::filesystem::path& dir, const std::string& pdf, std::size_t pages)
{
    // With a range of pages, pdfinfo prints one size line per page instead of one for the whole
    // file.
    const ToolRun info = RunShell("pdfinfo -f 1 -l " + std::to_string(pages) + " " + pdf, dir);
    EXPECT_EQ(info.status, 0) << info.err;
    std::vector<double> widths;
    std::istringstream lines(info.out);
    // Takes the width from lines such as "Page    1 size: 56.69 x 56.69 pts": 6 steps over "
    // size:", and strtod skips the blanks and stops before the "x".
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Page ", 0) == 0 && line.find(" size:") != std::string::npos)
            widths.push_back(std::strtod(line.c_str() + line.find(" size:") + 6, nullptr));
    return widths;
}

TEST(ToolDocument, EveryPageInTheOrderOfTheListOnEveryThreadCount)
{
    TempDir dir;
    std::vector<std::string> lines;
    // Worked out in points from the library's own symbol: 10 columns give 20 mm, which is 20 * 72
    // / 25.4 = 56.69 points.
    std::vector<double> widths; // a square of rows + 10 mm
    for (int k = 0; k < 300; ++k) {
        // As 37 and 90 share no factor, the run of x takes each length from 0 to 89 once in 90
        // lines, and neighbours differ by 37 or 53 characters. Pages that change places therefore
        // show up as wrong widths. The number at the end keeps the lines distinct.
        lines.push_back("LINE " + std::string(static_cast<std::size_t>(k * 37 % 90), 'x') + std::to_string(k));
        const auto symbol = encode(lines.back());
        ASSERT_TRUE(symbol);
        widths.push_back((symbol->cols + 10) * 72.0 / 25.4);
    }
    WriteFile(dir.path() / "list.txt", ListOf(lines));
    for (const char* jobs : {"1", "3", "8"}) {
        SCOPED_TRACE(jobs);
        const ToolRun run = RunTool(
            {"--batch", "list.txt", "-o", "job.pdf", "-j", jobs, "--verify", "--pixel-rule", "kzpb7"}, "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<double> got = PageWidths(dir.path(), "job.pdf", lines.size());
        // Has to stop the test on a mismatch, because the loop below indexes both vectors with the
        // same k.
        ASSERT_EQ(got.size(), widths.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            ASSERT_NEAR(got[k], widths[k], 1e-3) << "page " << k + 1;
    }
}

TEST(ToolDocument, CheckedByQpdfAndGhostscriptAndReadBackPageByPage)
{
    // The blank line in the middle is left out by --skip-blank and is no failure, so the run still
    // ends with 0 and the job has four pages.
    const std::vector<std::string> lines = {"first", "https://example.com/01/09506000134352/21/A1", "", "LOT 4711",
                                            std::string(300, '5')};
    for (const char* extension : {"pdf", "ps"}) {
        SCOPED_TRACE(extension);
        TempDir dir;
        WriteFile(dir.path() / "list.txt", ListOf(lines));
        const std::string job = std::string("job.") + extension;
        const ToolRun run = RunTool(
            {"--batch", "list.txt", "-o", job, "--skip-blank", "--rotate", "90", "--fg", "1a237e"}, "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        if (std::string(extension) == "pdf") {
            const ToolRun check = RunShell("qpdf --check job.pdf", dir.path());
            EXPECT_EQ(check.status, 0) << check.out << check.err;
            EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;
        }
        // Ghostscript reads both formats and numbers the pictures from 1: p1.png, p2.png and so
        // on.
        const ToolRun render =
            RunShell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r150 -sOutputFile=p%d.png " + job, dir.path());
        ASSERT_EQ(render.status, 0) << render.err;
        // Counts pages, not lines: "LOT 4711" is the fourth line but is read from p3.png, since
        // the blank line got no page.
        std::size_t page = 0;
        for (const std::string& line : lines) {
            if (line.empty())
                continue;
            SCOPED_TRACE(line);
            const auto image = DecodeAnyPng(ReadFile(dir.path() / ("p" + std::to_string(++page) + ".png")));
            ASSERT_TRUE(image);
            EXPECT_EQ(ReadWithZxing(*image), line);
            EXPECT_EQ(ReadWithDmtx(*image), line);
        }
        // With four pages read, p5.png must not exist; an empty page for the blank line or an
        // extra one at the end would create it.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / ("p" + std::to_string(page + 1) + ".png")));
    }
}

TEST(ToolDocument, ADeviceGetsTheJobWholeOrNothing)
{
    TempDir dir;
    WriteFile(dir.path() / "bad.txt", "LOT1\n\nLOT3\n");
    const ToolRun bad = RunShell("$ECC200 --batch bad.txt --format pdf -o /dev/stdout | wc -c", dir.path());
    EXPECT_EQ(bad.out, "0\n") << bad.err;
    // The semicolon lets qpdf count the pages whatever status the tool ends with after leaving out
    // a line.
    const ToolRun skipped = RunShell("$ECC200 --batch bad.txt --format pdf -o /dev/stdout --skip-failed > job.pdf; "
                                     "qpdf --show-npages job.pdf",
                                     dir.path());
    EXPECT_EQ(skipped.out, "2\n") << skipped.err;
    // A device has no NAME.failed beside it, so the message points to the errors printed above;
    // the folder's listing below confirms that no such file appears.
    EXPECT_NE(skipped.err.find("ecc200: /dev/stdout written without 1 line, listed above\n"), std::string::npos)
        << skipped.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad.txt", "job.pdf"}));
}

} // namespace
} // namespace ecc200::test
