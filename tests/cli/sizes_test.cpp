// The tool's size options end to end: rectangles and DMRE in every output
// format read back, --info telling shape and regions, and the refusals with
// their status and message.
#include "cli/tool.h"
#include "render/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace ecc200::test {
namespace {

// At the default layout (1 mm modules, 5 mm margins): "M5 5H8V6H5z" is one
// run of dark modules in one row.
std::string ModulesFromSvg(const std::string& svg, int rows, int cols)
{
    // Row-major, as bitPattern() gives it: a module stays '0' unless a run covers it.
    std::string modules(static_cast<std::size_t>(rows * cols), '0');
    const std::regex run("M([0-9.]+) ([0-9.]+)H([0-9.]+)V");
    // Takes off the 5 mm margin and rounds to a module index. "M5 5H8V" gives row 0, columns 0 up
    // to but not including 3. The height after V is not read, so each run must be one module tall.
    const auto at = [](const std::string& mm) { return static_cast<int>(std::lround(std::stod(mm) - 5.0)); };
    for (std::sregex_iterator m(svg.begin(), svg.end(), run), end; m != end; ++m)
        for (int j = at((*m)[1]); j < at((*m)[3]); ++j)
            modules[static_cast<std::size_t>(at((*m)[2]) * cols + j)] = '1';
    return modules;
}

TEST(ToolSizes, EveryFormatDrawsRectangles)
{
    // The same request twice: args for the tool, options for the library, whose symbol is the
    // reference for every format. Keep the two in step when adding a case.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        EncodeOptions options;
        int rows, cols;
        bool dmre;
    };
    const std::string data = "012345678901234567890123456789012345678901234567"; // 24 codewords
    // 48 digits pack two to a codeword, and the 24 codewords steer the automatic choices: 12x36
    // holds 22, so plain rectangles go on to 16x36, while DMRE's 8x64 holds exactly 24. In
    // Minimum, 20x20 holds only 22, so 22x22 is next; the 16-row rectangles have too few rows for
    // the minimum.
    const std::vector<Case> cases = {
        {"Shape", {"--shape", "rect"}, {.shape = Shape::Rectangle}, 16, 36, false},
        {"Exact", {"--size", "16x48"}, {.size = {16, 48}}, 16, 48, false},
        {"ExactUpperCaseX", {"--size", "16X48"}, {.size = {16, 48}}, 16, 48, false},
        {"Dmre", {"--shape", "rect", "--dmre"}, {.shape = Shape::Rectangle, .dmre = true}, 8, 64, true},
        {"ExactDmre", {"--size", "26x40", "--dmre"}, {.dmre = true, .size = {26, 40}}, 26, 40, true},
        {"Minimum",
         {"--min-size", "20x20", "--shape", "any"},
         {.shape = Shape::Any, .minSize = {20, 20}},
         22,
         22,
         false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(data, c.options);
        ASSERT_TRUE(symbol);
        ASSERT_EQ(symbol->rows, c.rows);
        ASSERT_EQ(symbol->cols, c.cols);
        for (const char* file : {"x.png", "x.pbm", "x.svg"}) {
            auto args = c.args; // in millimetres exactly, as ModulesFromSvg reads them
            args.insert(args.end(), {"--pixel-rule", "kzpb7", "-o", (dir.path() / file).string(), data});
            // Stops the test on a failed run, since the folder is shared and a file of the case
            // before could otherwise be read as this one's.
            ASSERT_EQ(RunTool(args).status, 0) << file;
        }
        const auto png = DecodePng(ReadFile(dir.path() / "x.png"));
        ASSERT_TRUE(png);
        const PixelSize pixels = BitmapPixelSize(300.0F, 1.0F, 5.0F, 5.0F, c.rows, c.cols);
        EXPECT_EQ(png->image.width, pixels.width);
        EXPECT_EQ(png->image.height, pixels.height);
        EXPECT_EQ(ReadWithZxing(png->image), data);
        // libdmtx 0.7.7 does not read the DMRE sizes of ISO/IEC 21471.
        if (!c.dmre) {
            EXPECT_EQ(ReadWithDmtx(png->image), data);
        }
        const auto pbm = DecodePbm(ReadFile(dir.path() / "x.pbm"));
        ASSERT_TRUE(pbm);
        // EXPECT_TRUE on the comparison keeps a mismatch from printing both pixel buffers.
        EXPECT_TRUE(pbm->pixels == png->image.pixels);
        const std::string svg = ReadFile(dir.path() / "x.svg");
        // One millimetre a module plus 5 mm on either side: 16x36 makes a page 46 mm wide and 26
        // mm high.
        const std::string page =
            "width=\"" + std::to_string(c.cols + 10) + "mm\" height=\"" + std::to_string(c.rows + 10) + "mm\"";
        EXPECT_NE(svg.find(page), std::string::npos) << svg.substr(0, 300);
        EXPECT_EQ(ModulesFromSvg(svg, c.rows, c.cols), symbol->bitPattern());

        // The terminal run gets neither --format nor -o, so the tool draws on its standard output.
        auto txt = c.args, terminal = c.args;
        txt.insert(txt.end(), {"--format", "txt", "-o", "-", data});
        terminal.push_back(data);
        // The bit pattern, one line of cols modules a row.
        std::string lines = RunTool(txt).out;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), c.rows);
        EXPECT_EQ(lines.find('\n'), static_cast<std::size_t>(c.cols));
        std::erase(lines, '\n');
        EXPECT_EQ(lines, symbol->bitPattern());
        // Two module rows a line, a quiet zone of two modules all round.
        const std::string drawing = RunTool(terminal).out;
        // Four quiet rows are added and the half rounded up: 16 rows give (16 + 4 + 1) / 2 = 10
        // lines.
        EXPECT_EQ(std::count(drawing.begin(), drawing.end(), '\n'), (c.rows + 4 + 1) / 2);
    }
}

// Module size, margins and resolution apply to a rectangle as to a square:
// 0.5 mm at 600 dpi is 11.8 dots, drawn as 12; the margins 47.2 and 70.9 as
// 47 and 71.
TEST(ToolSizes, RectangleTakesTheLayout)
{
    TempDir dir;
    const std::string png = (dir.path() / "r.png").string();
    // No --pixel-rule here, so the default rule applies and each module is a whole number of dots.
    // The two margins differ, so that swapping them would change the size.
    const ToolRun run = RunTool({"--size", "12x36", "--module-size", "0.5", "--margin-x", "2", "--margin-y", "3",
                                 "--dpi", "600", "-o", png, "LOT 4711"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto image = DecodePng(ReadFile(png));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image.width, 36 * 12 + 2 * 47);
    EXPECT_EQ(image->image.height, 12 * 12 + 2 * 71);
    EXPECT_EQ(ReadWithZxing(image->image), "LOT 4711");
    EXPECT_EQ(ReadWithDmtx(image->image), "LOT 4711");
}

TEST(ToolSizes, InfoTellsShapeAndRegions)
{
    struct Case {
        std::vector<std::string> args;
        const char* size;
        const char* shape;
    };
    // Each region has a one-module border on every side: 2 x (14 + 2) = 32, and 6 x (22 + 2) =
    // 144. The 100 digits take 50 codewords, too many for 26x26 with its 44, hence 32x32. For
    // 16x48 at 300 dpi a module is 12 pixels and a margin 59, so 48 x 12 + 2 x 59 = 694 pixels, or
    // 58.76 mm.
    const Case cases[] = {
        {{"--info", "Datamatrix"}, "14 x 14 modules", "square, 1 data region of 12 x 12 modules"},
        {{"--info", std::string(100, '7')}, "32 x 32 modules", "square, 2 x 2 data regions of 14 x 14 modules"},
        {{"--info", "--size", "16x48", "Datamatrix"},
         "16 x 48 modules, 58.758667 x 26.246666 mm, 694 x 310 pixels",
         "rectangle, 1 x 2 data regions of 14 x 22 modules"},
        {{"--info", "--size", "8x144", "--dmre", "Datamatrix"},
         "8 x 144 modules",
         "rectangle (DMRE, ISO/IEC 21471), 1 x 6 data regions of 6 x 22 modules"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const ToolRun run = RunTool(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.size), std::string::npos) << run.out;
        // The line breaks on both sides pin the whole line, so text added after the shape fails;
        // the size above may be followed by more.
        EXPECT_NE(run.out.find(std::string("\nshape        ") + c.shape + "\n"), std::string::npos) << run.out;
    }
}

TEST(ToolSizes, RefusalsSayWhy)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message; // the start of standard error
    };
    // Status 1 is for data that does not fit the size asked for, 2 for options refused in
    // themselves; most of the latter cases give no data at all. 114 digits make 57 codewords,
    // against the 49 of 16x48.
    const std::vector<Case> cases = {
        {"ExactTooSmall",
         {"--size", "16x48", std::string(114, '5')},
         1,
         "ecc200: needs 57 data codewords; 16x48 holds 49\n"},
        {"RectangleTooSmall",
         {"--shape", "rect", std::string(100, '{')}, // one codeword each in every encodation
         1,
         "ecc200: needs 100 data codewords; 16x48 holds 49\n"},
        {"UnknownSize",
         {"--size", "15x15"},
         2,
         "ecc200: 15x15 is not a Data Matrix size; the sizes are 10x10 12x12 14x14"},
        {"NotASize", {"--size", "16by48"}, 2, "ecc200: --size: '16by48' is not ROWSxCOLUMNS, such as 16x48\n"},
        {"DmreWithoutDmre",
         {"--size", "8x48"},
         2,
         "ecc200: 8x48 is a DMRE size (ISO/IEC 21471), not allowed without DMRE\n"},
        {"MinimumBeyondEverySize",
         {"--min-size", "150x150"},
         2,
         "ecc200: --min-size: 150x150 is out of range (rows and columns 1 to 144)\n"},
        {"NoRectangleThatLarge",
         {"--shape", "rect", "--min-size", "20x20"},
         2,
         "ecc200: no rectangle is at least 20x20\n"},
        {"BadMinimum",
         {"--min-size", "0x5"},
         2,
         "ecc200: --min-size: 0x5 is out of range (rows and columns 1 to 144)\n"},
        {"ExactAndMinimum", {"--size", "16x16", "--min-size", "12x12"}, 2, "ecc200: --size excludes --min-size"},
        {"UnknownShape", {"--shape", "round"}, 2, "ecc200: --shape: 'round' is none of square, rectangle, rect, any\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto args = c.args;
        // A valid output path, so that the empty folder below shows the refusal came before any
        // file was left. That also lets all cases share one folder.
        args.insert(args.begin(), {"-o", (dir.path() / "x.png").string()});
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
        // Exactly one line, even where the table holds only the start of a long message.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(dir.names().empty());
    }
}

} // namespace
} // namespace ecc200::test
