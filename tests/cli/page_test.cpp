// The page as the tool draws it: whole-pixel modules with a quiet zone in
// modules, colours in PNG, rotation in every format, the pixel and quiet-zone
// checks, --verify, and the terminal drawing's colours and width.
#include "tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecc200::test {
namespace {

// Bytes 24 and 25 of a PNG: the bit depth and colour type of its header.
std::pair<int, int> DepthAndColourType(const std::string& png)
{
    // The 8-byte signature, the header chunk's length and type and the image's width and height (4
    // bytes each) come first, which puts the depth at 8 + 16 = 24. The casts keep a byte over 127
    // from turning negative where char is signed, and at() throws on a file cut short instead of
    // reading past its end.
    return {static_cast<unsigned char>(png.at(24)), static_cast<unsigned char>(png.at(25))};
}

// The expected image is the library's own symbol for the same data, drawn by RenderModules, so the
// tool's page must match it in size and in pixels. This also ties the symbol the tool chooses
// without options to the one encode chooses.
TEST(ToolPage, WholePixelModulesWithAQuietZoneInModules)
{
    const std::string data = "scale and quiet zone";
    const auto symbol = encode(data);
    ASSERT_TRUE(symbol);
    for (const auto& [scale, quiet] : std::vector<std::pair<int, int>>{{1, 2}, {3, 2}, {5, 0}, {2, 7}}) {
        SCOPED_TRACE(std::to_string(scale) + " pixels, " + std::to_string(quiet) + " modules");
        TempDir dir;
        const ToolRun run =
            RunTool({"--scale", std::to_string(scale), "--quiet-zone", std::to_string(quiet), "-o", "x.png", data}, "",
                    dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        // Compares two truths, so it fails when the warning is absent at a quiet zone of 0 and
        // also when one appears at 2 or 7.
        EXPECT_EQ(run.err.empty(), quiet >= 1) << run.err; // no quiet zone: warned
        const auto png = DecodePng(ReadFile(dir.path() / "x.png"));
        ASSERT_TRUE(png);
        const GreyImage expected = RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols, scale, quiet);
        EXPECT_EQ(png->image.width, expected.width);
        EXPECT_EQ(png->image.height, expected.height);
        // Compared inside EXPECT_TRUE, so a mismatch does not print two whole pixel buffers.
        EXPECT_TRUE(png->image.pixels == expected.pixels);
    }
}

// Six digits pack into three codewords, which fill a 10 x 10 symbol; with 3 modules of quiet zone
// on both sides the page is 16 modules, and 16 x 0.508 mm = 8.128 mm. Modules of the 0.5 mm asked
// for would give 8 mm, so the width shows that the module as drawn counts, not the one requested.
TEST(ToolPage, QuietZoneInModulesSetsTheMarginsInMillimetres)
{
    TempDir dir;
    const ToolRun run = RunTool({"--quiet-zone", "3", "--module-size", "0.5", "-o", "x.svg", "123456"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // 0.5 mm is 5.9 dots at 300 dpi, drawn as 6 (0.508 mm); the quiet zone 18.
    EXPECT_NE(ReadFile(dir.path() / "x.svg").find("width=\"8.128mm\" height=\"8.128mm\""), std::string::npos);
    // A margin under one module warns without failing, since the label may supply the space. The
    // whole message is compared, so a change to its wording must be made here too.
    const ToolRun thin = RunTool({"--margin-x", "0.5", "-o", "y.svg", "123456"}, "", dir.path());
    EXPECT_EQ(thin.status, 0);
    EXPECT_EQ(thin.err, "ecc200: warning: the quiet zone is 0.5 modules; readers need at least one module of light "
                        "space around the symbol: raise the margins (or the quiet zone), unless the label leaves "
                        "that space\n");
}

// One page in the default colours serves as the reference; each case repeats it in its own
// colours. The header must show grey (0) or palette (3), the pattern of dark pixels must match the
// reference, and both readers must still get the text.
TEST(ToolPage, ColoursInPng)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int depth, colourType;
    };
    // A case with a transparent colour must give it in its first pair of arguments, because the
    // tRNS check below looks at args[1] alone. Two colours fit in one bit, so depth 8 is expected
    // only where --depth asks for it, and black on white given explicitly must not turn the file
    // into a palette one.
    const Case cases[] = {
        {"BlackOnWhiteStaysGrey", {"--fg", "000000", "--bg", "FFFFFF"}, 1, 0},
        {"Palette", {"--fg", "1a237e", "--bg", "fff8e1"}, 1, 3},
        {"TransparentBackground", {"--bg", "ffffff00"}, 1, 3},
        {"EightBitPalette", {"--fg", "#800000", "--depth", "8"}, 8, 3},
    };
    // Three pixels a module: rows of 54 pixels, whose last byte at one bit a
    // pixel is part full.
    const std::vector<std::string> page = {"--scale", "3", "-o", "x.png", "in colour"};
    TempDir plain;
    ASSERT_EQ(RunTool(page, "", plain.path()).status, 0);
    const auto grey = DecodePng(ReadFile(plain.path() / "x.png"));
    ASSERT_TRUE(grey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto args = c.args;
        // The page's arguments go last because the data to encode is the final one of them.
        args.insert(args.end(), page.begin(), page.end());
        const ToolRun run = RunTool(args, "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string bytes = ReadFile(dir.path() / "x.png");
        EXPECT_EQ(DepthAndColourType(bytes), std::make_pair(c.depth, c.colourType));
        // A colour with alpha has 8 digits, as ffffff00; #800000 has 7 characters and the others
        // 6. The check works both ways: a transparency chunk in an opaque image fails as well as a
        // missing one.
        EXPECT_EQ(bytes.find("tRNS") != std::string::npos, c.args[1].size() == 8);
        const auto image = DecodeAnyPng(bytes);
        ASSERT_TRUE(image);
        // The same dark pixels as black on white; the top left is quiet zone.
        ASSERT_EQ(image->pixels.size(), grey->image.pixels.size());
        // The grey levels depend on the case's colours, so both images are reduced to strings of 0
        // and 1 before comparing. In the coloured image a pixel counts as dark when it differs
        // from the background, in the reference when it is exactly 0. The sizes asserted equal
        // above keep k inside both.
        std::string dark, greyDark;
        for (std::size_t k = 0; k < image->pixels.size(); ++k) {
            dark += image->pixels[k] != image->pixels[0] ? '1' : '0';
            greyDark += grey->image.pixels[k] == 0 ? '1' : '0';
        }
        EXPECT_EQ(dark, greyDark);
        EXPECT_EQ(ReadWithZxing(*image), "in colour");
        EXPECT_EQ(ReadWithDmtx(*image), "in colour");
    }
    // A format without colours refuses the option with status 2 instead of quietly drawing in
    // black.
    const ToolRun pbm = RunTool({"--fg", "800000", "-f", "pbm", "-o", "-", "x"});
    EXPECT_EQ(pbm.status, 2);
    EXPECT_EQ(pbm.err, "ecc200: this format has no colours: --fg and --bg need png, bmp, gif, svg, eps, ps or pdf\n");
}

// The text drawing is turned here by index arithmetic and compared character for character; the
// PNG of the same angle only has to be read by both readers.
TEST(ToolPage, RotationTurnsEveryFormat)
{
    const std::string data = "rotation";
    const ToolRun upright = RunTool({"-f", "txt", "-o", "-", data});
    ASSERT_EQ(upright.status, 0);
    std::vector<std::string> rows;
    // Each step moves to the character after the next newline. The loop relies on the text ending
    // in a newline: after the last row, at equals the size of the text and the loop stops.
    for (std::size_t at = 0; at < upright.out.size(); at = upright.out.find('\n', at) + 1)
        rows.push_back(upright.out.substr(at, upright.out.find('\n', at) - at));
    // n counts rows and columns alike, so the data must give a square symbol; a rectangular one
    // would need two counts in the formulas below.
    const std::size_t n = rows.size();
    for (const int degrees : {90, 180, 270}) {
        SCOPED_TRACE(degrees);
        std::string expected;
        // Turns are clockwise. At 90 degrees row 0 takes rows[n - 1 - c][0], the left column from
        // the bottom up, so the finder's solid left side lands on top. At 270 it takes rows[c][n -
        // 1], the right column from the top down.
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < n; ++c)
                expected += degrees == 90    ? rows[n - 1 - c][r]
                            : degrees == 180 ? rows[n - 1 - r][n - 1 - c]
                                             : rows[c][n - 1 - r];
            expected += '\n';
        }
        EXPECT_EQ(RunTool({"--rotate", std::to_string(degrees), "-f", "txt", "-o", "-", data}).out, expected);
        TempDir dir;
        ASSERT_EQ(RunTool({"--rotate", std::to_string(degrees), "--margin-x", "2", "-o", "x.png", data}, "", dir.path())
                      .status,
                  0);
        const auto png = DecodePng(ReadFile(dir.path() / "x.png"));
        ASSERT_TRUE(png);
        EXPECT_EQ(ReadWithZxing(png->image), data);
        EXPECT_EQ(ReadWithDmtx(png->image), data);
    }
}

// At 300 dpi 0.05 mm is 0.59 dots. Rounding to the nearest dot would make that 1, so the limit has
// to be tested on the unrounded size; the tiny size checks the far end of the same rule.
TEST(ToolPage, ModuleUnderOnePixelIsRefused)
{
    TempDir dir;
    // In whole dots a vector page too has modules of whole dots.
    for (const std::string name : {"x.png", "x.svg"}) {
        for (const std::string size : {"0.0000000001", "0.05"}) {
            SCOPED_TRACE(size + " " + name);
            const ToolRun run = RunTool({"--module-size", size, "-o", name, "Datamatrix"}, "", dir.path());
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find("pixels, under one: raise --dpi or --module-size, or give --scale N"),
                      std::string::npos)
                << run.err;
            EXPECT_TRUE(dir.names().empty());
        }
    }
    // In millimetres as given (the KZPB7 rule) vector pages have no pixels
    // to fall under, but bounds of their own.
    EXPECT_EQ(
        RunTool({"--pixel-rule", "kzpb7", "--module-size", "0.05", "-o", "x.svg", "Datamatrix"}, "", dir.path()).status,
        0);
    // Each limit is met through the options that caused it, and the message must name those. 25.4
    // / 1e30 gives the 2.54e-29 mm; 300 dots at 25.4 dpi make a 300 mm module, and 18 of them 5400
    // mm. In the last case two margins of 600 mm are only 1200 mm, within the 5080, but 120000
    // modules of 0.01 mm.
    const std::pair<std::vector<std::string>, std::string> pages[] = {
        {{"--pixel-rule", "kzpb7", "--module-size", "0.00000000000000000001"},
         "a module of 1e-20 mm is under the 0.001 mm a vector page draws: raise --module-size"},
        {{"--scale", "1", "--dpi", "1000000000000000000000000000000"},
         "a module of 2.54e-29 mm is under the 0.001 mm a vector page draws: lower --dpi or raise --scale"},
        {{"--pixel-rule", "kzpb7", "--module-size", "1000000000000000000000000000000"},
         "the page would be 1.4e+31 x 1.4e+31 mm, more than 5080 mm a side: lower --module-size or the margins"},
        {{"--scale", "300", "--dpi", "25.4"},
         "the page would be 5400 x 5400 mm, more than 5080 mm a side: raise --dpi, or lower --scale or --quiet-zone"},
        {{"--pixel-rule", "kzpb7", "--module-size", "0.01", "--margin-y", "600"},
         "the page would be more than 100000 modules a side: lower --margin-x or --margin-y"},
    };
    for (const auto& [args, message] : pages) {
        for (const char* name : {"p.svg", "p.eps", "p.ps", "p.pdf"}) {
            SCOPED_TRACE(message + ", " + name);
            auto all = args;
            all.insert(all.end(), {"-o", name, "Datamatrix"});
            const ToolRun run = RunTool(all, "", dir.path());
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, "ecc200: " + message + "\n");
            // Looked up by name because the directory already holds x.svg from the accepted run
            // above.
            EXPECT_FALSE(std::filesystem::exists(dir.path() / name));
        }
    }
}

// Pixel, vector and text output all have to pass the read-back, and the file must exist
// afterwards, so verifying does not replace writing.
TEST(ToolPage, VerifyDecodesBeforeWriting)
{
    TempDir dir;
    for (const char* name : {"x.png", "x.pbm", "x.svg", "x.eps", "x.pdf", "x.txt"}) {
        SCOPED_TRACE(name);
        const ToolRun run = RunTool({"--verify", "--tilde", "-o", name, "verified ~065"}, "", dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / name));
    }
    // Two digits share a codeword, so 3000 digits need 1500: more than the 1304 of a 132 x 132
    // symbol and within the 1558 of 144 x 144, the size --dm144 concerns.
    const ToolRun big =
        RunTool({"--verify", "--dm144", "industry", "-o", "big.png", std::string(3000, '7')}, "", dir.path());
    EXPECT_EQ(big.status, 0) << big.err;
    // Rectangles: both readers; DMRE sizes: zxing-cpp alone (libdmtx reads none).
    for (const std::string size : {"16x48", "8x48", "26x64"}) {
        SCOPED_TRACE(size);
        const ToolRun run = RunTool({"--verify", "--dmre", "--size", size, "-o", "r.svg", "rectangle"}, "", dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
    }
    // Grey on grey: no reader tells the two apart, and nothing is written.
    const ToolRun faint =
        RunTool({"--verify", "--fg", "7f7f7f", "--bg", "808080", "-o", "faint.png", "faint"}, "", dir.path());
    // Status 4 tells a failed read-back from the status 2 of refused options. The two greys are
    // one level of 255 apart, about 0.4 %, which the message rounds to 0 %.
    EXPECT_EQ(faint.status, 4);
    EXPECT_EQ(faint.err, "ecc200: the symbol does not read back (a contrast of 0 %, under the 20 % readers need); no "
                         "file written\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "faint.png"));
}

TEST(ToolPage, VerifyInABatchKeepsNoSymbolThatDoesNotReadBack)
{
    // Grey on grey again: every line fails with the verify status, whether
    // each goes to its own file or all to one document, and nothing is kept.
    for (const std::string output : {"f{n}.png", "labels.pdf", "labels.ps"}) {
        SCOPED_TRACE(output);
        TempDir dir;
        WriteFile(dir.path() / "list.txt", "first\nsecond\n");
        const ToolRun run =
            RunTool({"--verify", "--fg", "7f7f7f", "--bg", "808080", "--batch", "list.txt", "-o", output, "-j", "1"},
                    "", dir.path());
        EXPECT_EQ(run.status, 4);
        for (const char* line : {"line 1", "line 2"})
            EXPECT_NE(run.err.find(std::string("ecc200: ") + line + ": the symbol does not read back"),
                      std::string::npos)
                << run.err;
        EXPECT_NE(run.err.find("2 inputs: 0 written and verified, 2 failed"), std::string::npos) << run.err;
        // The exact list also rules out a partial document or a temporary file left behind.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"list.txt"});
    }
}

TEST(ToolPage, VerifyInABatchOnSeveralThreads)
{
    // The readers run in every worker at once (ThreadSanitizer runs this).
    TempDir dir;
    std::string list;
    // Line i carries i extra letters, so the symbols grow through the list and the workers handle
    // different sizes at the same time.
    for (int i = 0; i < 64; ++i)
        list += "label " + std::to_string(i) + std::string(static_cast<std::size_t>(i), 'x') + "\n";
    WriteFile(dir.path() / "list.txt", list);
    const ToolRun run = RunTool({"--verify", "--batch", "list.txt", "-o", "v{n}.png", "-j", "4"}, "", dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("64 inputs: 64 written and verified, 0 failed"), std::string::npos) << run.err;
}

// Colours follow the output: a terminal gets them, a file does not, and --color overrides either.
// The escape looked for is black (30) on bright white (107), which keeps the symbol dark on light
// whatever the terminal's own theme.
TEST(ToolPage, TerminalDrawingColoursAndWidth)
{
    // script(1) gives the tool a terminal of 30 columns.
    const ToolRun fits = RunShell("script -qec \"stty cols 30; $ECC200 Datamatrix\" /dev/null");
    EXPECT_EQ(fits.status, 0) << fits.err;
    EXPECT_NE(fits.out.find("\x1b[30;107m"), std::string::npos);
    // The refusal is looked for in out because script passes on whatever reaches its terminal, the
    // tool's error output included.
    const ToolRun wide = RunShell("script -qec \"stty cols 30; $ECC200 '" + std::string(100, 'w') + "'\" /dev/null");
    EXPECT_NE(wide.out.find("columns wide and the terminal 30: widen the terminal, or write a file with -o"),
              std::string::npos)
        << wide.out;
    const ToolRun plain = RunShell("script -qec \"stty cols 30; $ECC200 --color never Datamatrix\" /dev/null");
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    // A drawing into a file has colours only when asked for.
    TempDir dir;
    ASSERT_EQ(RunTool({"-f", "terminal", "-o", "auto.txt", "Datamatrix"}, "", dir.path()).status, 0);
    // The same drawing with the colours forced; without this run, the missing escape in auto.txt
    // could also mean that files cannot have colours at all.
    ASSERT_EQ(RunTool({"-f", "terminal", "--color", "always", "-o", "always.txt", "Datamatrix"}, "", dir.path()).status,
              0);
    EXPECT_EQ(ReadFile(dir.path() / "auto.txt").find('\x1b'), std::string::npos);
    EXPECT_NE(ReadFile(dir.path() / "always.txt").find('\x1b'), std::string::npos);
}

} // namespace
} // namespace ecc200::test
