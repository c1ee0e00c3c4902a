// The vector formats end to end: the tool writes SVG, EPS and PDF, and
// independent renderers (rsvg-convert for SVG, Ghostscript for EPS, poppler's
// pdftoppm for PDF) turn them into pixels that both readers
// must decode to the data; the page sizes are checked in millimetres. Also a
// batch into one PDF of a page per label.
#include "tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ecc200::test {
namespace {

// An inch is 72 points or 25.4 mm, so a page of 26 mm measures about 73.7 points.
constexpr double PointsPerMillimetre = 72.0 / 25.4;

// Millimetres of whole dots at the default 300 dpi, as the pages are drawn.
constexpr double Dots(int dots)
{
    return dots * 25.4 / 300;
}

struct Renderer {
    const char* name;
    const char* extension;
    const char* command; // in the folder, from f.EXT to out.png
};

// Each command renders at 200 dpi, the figure the pixel width check below relies on. -dEPSCrop
// cuts the page to the bounding box of the EPS, while the ps file sets its own page size. pdftoppm
// takes a name without extension and adds .png itself, and -singlefile keeps the page number out
// of it.
const Renderer Renderers[] = {
    {"rsvg-convert", "svg", "rsvg-convert -d 200 -p 200 f.svg -o out.png"},
    {"Ghostscript", "eps",
     "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r200 -sOutputFile=out.png f.eps"},
    {"Ghostscript PostScript", "ps", "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r200 -sOutputFile=out.png f.ps"},
    {"pdftoppm", "pdf", "pdftoppm -r 200 -png -singlefile f.pdf out"},
};

// The number after `key` in text, or NaN.
double NumberAfter(const std::string& text, const std::string& key)
{
    // NaN compares unequal to everything, so a missing key fails the checks made with the result.
    // strtod stops at the first character that is not part of a number, so "26mm" gives 26.
    const auto at = text.find(key);
    return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at + key.size(), nullptr);
}

// The page's width and height in millimetres as the file states them.
std::pair<double, double> PageMillimetres(const std::string& extension, const std::filesystem::path& dir)
{
    const std::string file = ReadFile(dir / ("f." + extension));
    if (extension == "svg")
        return {NumberAfter(file, "width=\""), NumberAfter(file, "height=\"")};
    if (extension == "ps") {
        double w = 0, h = 0;
        std::sscanf(file.c_str() + file.find("/PageSize ["), "/PageSize [%lf %lf]", &w, &h);
        return {w / PointsPerMillimetre, h / PointsPerMillimetre};
    }
    if (extension == "eps") {
        const auto at = file.find("%%HiResBoundingBox: 0 0 ");
        double w = 0, h = 0;
        // In a scanf format %% stands for one percent sign, so four match the two in the file. The
        // high-resolution box is read because whole points would be too coarse for the tolerance
        // of 1e-4 mm.
        std::sscanf(file.c_str() + at, "%%%%HiResBoundingBox: 0 0 %lf %lf", &w, &h);
        return {w / PointsPerMillimetre, h / PointsPerMillimetre};
    }
    // For PDF the size comes from pdfinfo, which prints it in points.
    const ToolRun info = RunShell("pdfinfo f.pdf", dir);
    double w = 0, h = 0;
    std::sscanf(info.out.c_str() + info.out.find("Page size:"), "Page size: %lf x %lf", &w, &h);
    return {w / PointsPerMillimetre, h / PointsPerMillimetre};
}

TEST(ToolVector, EveryRendererDecodesEveryFormatAtItsSize)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string data;
        double width, height; // mm
    };
    const Case cases[] = {
        // 16 x 16 modules of 12 dots (1 mm is 11.8), margins of 59.
        {"Defaults", {}, "Vector 0123456789", Dots(16 * 12 + 2 * 59), Dots(16 * 12 + 2 * 59)},
        {"Kzpb7", {"--pixel-rule", "kzpb7"}, "Vector 0123456789", 26, 26}, // exactly 1 mm and 5 mm
        // 18 x 18 modules of 6 dots, margins of 12 and 35 dots, turned.
        {"ColoursTurned",
         {"--fg", "003366", "--bg", "ffffcc", "--rotate", "90", "--module-size", "0.5", "--margin-x", "1", "--margin-y",
          "3"},
         "Turned, in colour",
         Dots(18 * 6 + 2 * 35),
         Dots(18 * 6 + 2 * 12)},
        {"RectangleTurned",
         {"--shape", "rect", "--rotate", "90"},
         "LOT 4711",
         Dots(8 * 12 + 118),
         Dots(32 * 12 + 118)}, // 8 x 32 modules
        {"TransparentBackground",
         {"--bg", "ffffff00", "--module-size", "0.7"},
         "no background",
         Dots(16 * 8 + 118),
         Dots(16 * 8 + 118)},
        {"WholePixels", {"--scale", "6", "--dpi", "254", "--quiet-zone", "3"}, "scale", 10.8, 10.8}, // 12 + 6 modules
    };
    for (const Renderer& renderer : Renderers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(renderer.name) + ", " + c.name);
            TempDir dir;
            auto args = c.args;
            args.insert(args.end(), {"-o", "f." + std::string(renderer.extension), c.data});
            const ToolRun tool = RunTool(args, "", dir.path());
            ASSERT_EQ(tool.status, 0) << tool.err;
            const auto [width, height] = PageMillimetres(renderer.extension, dir.path());
            EXPECT_NEAR(width, c.width, 1e-4);
            EXPECT_NEAR(height, c.height, 1e-4);
            const ToolRun render = RunShell(renderer.command, dir.path());
            ASSERT_EQ(render.status, 0) << render.err;
            const auto image = DecodeAnyPng(ReadFile(dir.path() / "out.png"));
            ASSERT_TRUE(image);
            EXPECT_NEAR(image->width, c.width / 25.4 * 200, 2.0);
            EXPECT_EQ(ReadWithZxing(*image), c.data);
            EXPECT_EQ(ReadWithDmtx(*image), c.data);
        }
    }
}

TEST(ToolVector, PostScriptRefusesPartlyTransparentColours)
{
    // The name serves twice, to pick the file extension and as the word expected in the message.
    for (const std::string format : {"EPS", "PostScript"}) {
        SCOPED_TRACE(format);
        TempDir dir;
        // Alpha 80 lies between the two accepted values, 00 and ff.
        const ToolRun run =
            RunTool({"-o", format == "EPS" ? "f.eps" : "f.ps", "--fg", "00000080", "x"}, "", dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "ecc200: " + format + " draws only opaque or fully transparent colours (alpha 00 or ff)\n");
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST(ToolVector, BatchIntoOnePdfOfAPagePerLabel)
{
    TempDir dir;
    const std::vector<std::string> labels = {"1", std::string(40, 'L'), "", "label three"};
    std::string list;
    for (const auto& l : labels)
        list += l + "\n";
    WriteFile(dir.path() / "list.txt", list);
    const ToolRun run = RunTool({"--batch", "list.txt", "-o", "labels.pdf", "--skip-blank", "--module-size", "0.5",
                                 "--margin-x", "1", "--margin-y", "1", "--verify"},
                                "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("4 inputs: 3 written and verified, 0 failed, 1 blank skipped"), std::string::npos)
        << run.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"labels.pdf", "list.txt"}));
    const ToolRun info = RunShell("pdfinfo -f 1 -l 3 labels.pdf", dir.path());
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(NumberAfter(info.out, "Pages:"), 3);
    // 10, 22 and 16 modules of 6 dots (0.5 mm is 5.9), margins of 12 dots.
    const double sides[] = {Dots(10 * 6 + 24), Dots(22 * 6 + 24), Dots(16 * 6 + 24)};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_NEAR(NumberAfter(info.out, "Page    " + std::to_string(page) + " size:"),
                    sides[page - 1] * PointsPerMillimetre, 1e-3);
    }
    const ToolRun render = RunShell("pdftoppm -r 300 -png -f 2 -l 2 -singlefile labels.pdf two", dir.path());
    ASSERT_EQ(render.status, 0) << render.err;
    const auto image = DecodeAnyPng(ReadFile(dir.path() / "two.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(ReadWithZxing(*image), labels[1]);
    EXPECT_EQ(ReadWithDmtx(*image), labels[1]);
}

TEST(ToolVector, BatchIntoOnePostScriptFileOfAPagePerLabel)
{
    TempDir dir;
    WriteFile(dir.path() / "list.txt", "first\nsecond, a longer label\nthird\n");
    const ToolRun run = RunTool({"--batch", "list.txt", "-o", "labels.ps"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Ghostscript replaces %d with the page number, so the file names checked below also prove
    // that there are exactly three pages.
    const ToolRun render =
        RunShell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r200 -sOutputFile=p%d.png labels.ps", dir.path());
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"labels.ps", "list.txt", "p1.png", "p2.png", "p3.png"}));
    const auto first = DecodeAnyPng(ReadFile(dir.path() / "p1.png"));
    const auto second = DecodeAnyPng(ReadFile(dir.path() / "p2.png"));
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->width, second->width); // each page its label's size
    EXPECT_EQ(ReadWithZxing(*second), "second, a longer label");
    EXPECT_EQ(ReadWithDmtx(*second), "second, a longer label");
}

// --verify reads a vector page as the raster of the same options, the PNG
// file's pixels: each renderer, at the page's resolution, draws exactly
// those pixels, in colour and turned (modules of whole pixels, so that no
// edge is shared; a page rounded up to a whole pixel gets one of background). EPS is left out: its bounding box is in
// whole points.
TEST(ToolVector, RenderersDrawTheRasterThatVerifyReads)
{
    const std::vector<std::string> options = {"--module-size", "1",     "--dpi",    "254", "--margin-x", "2",
                                              "--margin-y",    "3",     "--rotate", "90",  "--fg",       "203080",
                                              "--bg",          "f0f0d0"};
    const std::string data = "raster of the page";
    TempDir dir;
    std::vector<std::string> png = options;
    png.insert(png.end(), {"-o", "f.png", data});
    ASSERT_EQ(RunTool(png, "", dir.path()).status, 0);
    const auto raster = DecodeAnyPng(ReadFile(dir.path() / "f.png"));
    ASSERT_TRUE(raster);
    const std::map<std::string, std::string> commands = {
        {"svg", "rsvg-convert -d 254 -p 254 f.svg -o out.png"},
        {"ps", "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r254 -sOutputFile=out.png f.ps"},
        {"pdf", "pdftoppm -r 254 -png -singlefile f.pdf out"},
    };
    for (const auto& [extension, command] : commands) {
        SCOPED_TRACE(extension);
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-o", "f." + extension, data});
        ASSERT_EQ(RunTool(args, "", dir.path()).status, 0);
        ASSERT_EQ(RunShell(command, dir.path()).status, 0);
        const auto drawn = DecodeAnyPng(ReadFile(dir.path() / "out.png"));
        ASSERT_TRUE(drawn);
        // A renderer may round the page up to the next whole pixel, which is then background.
        ASSERT_GE(drawn->width, raster->width);
        ASSERT_LE(drawn->width, raster->width + 1);
        ASSERT_GE(drawn->height, raster->height);
        ASSERT_LE(drawn->height, raster->height + 1);
        std::size_t differ = 0;
        for (int y = 0; y < raster->height; ++y)
            for (int x = 0; x < raster->width; ++x)
                differ += (raster->pixels[static_cast<std::size_t>(y) * raster->width + x] < 128) !=
                          (drawn->pixels[static_cast<std::size_t>(y) * drawn->width + x] < 128);
        EXPECT_EQ(differ, 0U);
    }
}

} // namespace
} // namespace ecc200::test
