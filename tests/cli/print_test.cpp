// Fitting the printer through the tool: whole dots at printer resolutions
// given in printer units, the KZPB7 rule's warning, ZPL rendered by an
// independent renderer pixel for pixel as the PNG of the same layout, BMP,
// TIFF and GIF read by ImageMagick and libtiff's tools, CMYK pages through
// Ghostscript, ink spread and dots in every vector format; every symbol read
// back by both readers.
#include "support/pdf_streams.h"
#include "tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace ecc200::test {
namespace {

// The lengths of the runs of one colour along a line of an image.
std::vector<int> Runs(const GreyImage& image, bool across, int line, int from, int to)
{
    // Starts with one empty run so that back() is valid; an empty range gives {0}.
    std::vector<int> runs{0};
    bool colour = false;
    for (int k = from; k < to; ++k) {
        // Pixels are stored row by row: across a row, line is y and k is x; down a column the two
        // swap.
        const std::size_t at = across ? static_cast<std::size_t>(line) * image.width + k
                                      : static_cast<std::size_t>(k) * image.width + line;
        const bool dark = image.pixels[at] < 128;
        // The first pixel only sets the colour. Without the k > from test a line starting dark
        // would get a leading run of 0. Two light pixels, three dark and one light give {2, 3, 1}.
        if (k > from && dark != colour)
            runs.push_back(0);
        colour = dark;
        ++runs.back();
    }
    return runs;
}

TEST(ToolPrint, WholeDotsAtPrinterResolutionsInPrinterUnits)
{
    struct Case {
        const char* moduleSize;
        const char* dpi;
        int dots; // the module as drawn
        const char* info;
    };
    const Case cases[] = {
        {"0.3", "203", 2, "module       2 dots, 0.25024632 mm"},      // 2.40 dots
        {"13mil", "12dpmm", 4, "module       4 dots, 0.33333334 mm"}, // 3.96
        {"0.0075in", "8dpmm", 2, "module       2 dots, 0.25 mm"},     // 1.52
        {"0.5mm", "600dpi", 12, "module       12 dots, 0.508 mm"},    // 11.81
        {"0.19", "24dpmm", 5, "module       5 dots, 0.20833334 mm"},  // 4.56
        {"1.0", "300", 12, "module       12 dots, 1.016 mm"},         // 11.81
        {"10mil", "300dpi", 3, "module       3 dots, 0.254 mm"},      // 3.00
    };
    const std::string data = "LOT 4711 EXP 2031";
    const auto symbol = encode(data);
    ASSERT_TRUE(symbol);
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moduleSize) + " at " + c.dpi);
        const ToolRun run = RunTool({"--module-size", c.moduleSize, "--dpi", c.dpi, "--margin-x", "1mm", "--margin-y",
                                     "1mm", "--info", "-o", "x.png", data},
                                    "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        // No warning is allowed even in the case where the module grows to 1.016 mm, slightly more
        // than the 1 mm margin given.
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find(c.info), std::string::npos) << run.out;
        const auto png = DecodePng(ReadFile(dir.path() / "x.png"));
        ASSERT_TRUE(png);
        // The margin is taken from the image instead of being computed from 1 mm. Halving drops an
        // odd dot, so the assertion after it fails if the two sides differ. The same value serves
        // for the vertical margin, which holds because both margins are 1 mm and the symbol is
        // square.
        const int margin = (png->image.width - symbol->cols * c.dots) / 2;
        ASSERT_EQ(png->image.width, symbol->cols * c.dots + 2 * margin);
        // Scanning starts and ends on the symbol's edges, so with equal modules every run is a
        // multiple of the module: with 4 dots 4, 8 or 12. One module of 3 or 5 dots leaves a
        // remainder in its row or column.
        for (int y = margin; y < margin + symbol->rows * c.dots; ++y)
            for (const int run : Runs(png->image, true, y, margin, margin + symbol->cols * c.dots))
                ASSERT_EQ(run % c.dots, 0) << "row " << y;
        for (int x = margin; x < margin + symbol->cols * c.dots; ++x)
            for (const int run : Runs(png->image, false, x, margin, margin + symbol->rows * c.dots))
                ASSERT_EQ(run % c.dots, 0) << "column " << x;
        EXPECT_EQ(ReadWithZxing(png->image), data);
        EXPECT_EQ(ReadWithDmtx(png->image), data);
    }
    // The KZPB7 rule keeps the 0.3 mm on average by mixing modules of 2 and 3 dots. That is
    // allowed, hence status 0, but it warns and suggests 2 dots, 2 x 25.4 / 203 = 0.2502 mm.
    const ToolRun kzpb7 =
        RunTool({"--pixel-rule", "kzpb7", "--module-size", "0.3", "--dpi", "203", "-o", "k.png", data}, "", dir.path());
    EXPECT_EQ(kzpb7.status, 0);
    EXPECT_EQ(kzpb7.err,
              "ecc200: warning: under the KZPB7 pixel rule the modules are 2 and 3 dots (0.3 mm at 203 dpi is "
              "2.398 dots): unequal modules read poorly; draw in whole dots, or give a module of whole "
              "dots (0.2502 mm)\n");
}

// The ^GFA field's numbers: binary byte count, field count, bytes a row.
struct GraphicField {
    long total = 0, count = 0, bytesPerRow = 0;
};
// The numbers stay 0 if the label has no ^GFA field or its numbers do not parse; the comparisons
// with the PNG's size then fail, so no separate error is needed.
GraphicField FieldOf(const std::string& zpl)
{
    GraphicField f;
    const auto at = zpl.find("^GFA,");
    if (at != std::string::npos)
        std::sscanf(zpl.c_str() + at, "^GFA,%ld,%ld,%ld,", &f.total, &f.count, &f.bytesPerRow);
    return f;
}

// Loading the package is the probe: the status is nonzero whether node itself or the package is
// missing, and the test that asks is then skipped instead of failing.
bool ZplRendererFound()
{
    return RunShell("node -e \"require('zpl-renderer-js')\" 2>/dev/null").status == 0;
}

// The PNG of the same options is the reference. The label's header and field sizes are checked
// against it first, then the label is rendered and compared pixel for pixel, and last the
// rendering is read back.
TEST(ToolPrint, ZplRendersPixelForPixelAsThePngOfTheSameLayout)
{
    if (!ZplRendererFound())
        GTEST_SKIP() << "zpl-renderer-js is not in NODE_PATH (NODE_PATH=$(scripts/zpl_renderer.sh))";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string data;
        bool camera; // read through a camera's blur (dots)
    };
    // For LongRuns, 2500 digits make 1250 codewords, which need 132 x 132. Its bottom row is 132 x
    // 13 = 1716 dots or 429 hex digits, while one pair of ZPL repeat letters reaches 400 + 19 =
    // 419, so the run has to be split. Other cases give widths that do not fill their last byte.
    const Case cases[] = {
        {"EightDotsPerMillimetre", {"--dpi", "8dpmm", "--module-size", "0.375"}, "ZPL 203 dpi", false},
        {"TwelveDotsPerMillimetre",
         {"--dpi", "12dpmm", "--module-size", "13mil", "--margin-x", "0.7"},
         "ZPL 300",
         false},
        {"TwentyFourDotsPerMillimetre", {"--dpi", "24dpmm", "--module-size", "0.25mm"}, std::string(120, 'Z'), false},
        {"OddWidthTurned",
         {"--scale", "3", "--quiet-zone", "1", "--rotate", "90", "--shape", "rect"},
         "odd 12345",
         false},
        // 132 x 132 at 13 dots: the finder's bottom row runs past 419 hex digits.
        {"LongRuns", {"--scale", "13", "--quiet-zone", "1"}, std::string(2500, '7'), false},
        {"InkSpread", {"--scale", "6", "--ink-spread", "0.1"}, "ZPL ink spread", false},
        {"Dots", {"--scale", "12", "--dots"}, "ZPL dots", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Both files come from the same arguments; only the extension picks the format.
        for (const char* file : {"x.zpl", "x.png"}) {
            auto args = c.args;
            args.insert(args.end(), {"-o", file, c.data});
            const ToolRun run = RunTool(args, "", dir.path());
            ASSERT_EQ(run.status, 0) << run.err;
        }
        const auto png = DecodePng(ReadFile(dir.path() / "x.png"));
        ASSERT_TRUE(png);
        const std::string zpl = ReadFile(dir.path() / "x.zpl");
        const std::string head =
            "^XA\n^PW" + std::to_string(png->image.width) + "\n^LL" + std::to_string(png->image.height) + "\n";
        // rfind with position 0 tests for a prefix: it can match at the start alone and does not
        // search the rest of the label.
        EXPECT_EQ(zpl.rfind(head, 0), 0U) << zpl.substr(0, 40);
        EXPECT_EQ(zpl.substr(zpl.size() - 8), "^FS\n^XZ\n");
        const GraphicField field = FieldOf(zpl);
        // Rows are padded to whole bytes, so the division rounds up: 54 dots take 7 bytes. The
        // field's two counts are equal because both give the size of the bitmap before its hex
        // digits are shortened.
        EXPECT_EQ(field.bytesPerRow, (png->image.width + 7) / 8);
        EXPECT_EQ(field.total, field.bytesPerRow * png->image.height);
        EXPECT_EQ(field.count, field.total);
        // Eight dots a millimetre: the label's millimetres are exact in binary.
        char command[256];
        // The renderer is given the size in millimetres at 8 dots each whatever resolution the
        // label was made for, so one dot becomes one pixel: 203 dots are passed as 25.375 mm.
        std::snprintf(command, sizeof command, "node \"%s\" x.zpl r.png %.6f %.6f 8", ECC200_ZPL_RENDER,
                      png->image.width / 8.0, png->image.height / 8.0);
        const ToolRun render = RunShell(command, dir.path());
        ASSERT_EQ(render.status, 0) << render.err;
        const auto rendered = DecodeAnyPng(ReadFile(dir.path() / "r.png"));
        ASSERT_TRUE(rendered);
        ASSERT_EQ(rendered->width, png->image.width);
        ASSERT_EQ(rendered->height, png->image.height);
        EXPECT_TRUE(rendered->pixels == png->image.pixels);
        // Separate dots are read after Camera has blurred them, with the 12 dots of this case's
        // --scale; a new dots case needs the same scale or a different value here. Solid modules
        // are read as rendered, by both readers.
        if (c.camera) {
            EXPECT_EQ(ReadWithZxing(Camera(*rendered, 12)), c.data);
        } else {
            EXPECT_EQ(ReadWithZxing(*rendered), c.data);
            EXPECT_EQ(ReadWithDmtx(*rendered), c.data);
        }
    }
}

// An image file through ImageMagick into PNG, as grey.
std::optional<GreyImage> ThroughImageMagick(const std::string& file, const std::filesystem::path& dir)
{
    // Converting to 8 bits a sample gives one kind of file to decode whatever the source format. A
    // failed conversion returns no image, and the caller's assertion reports it.
    const ToolRun run = RunShell("convert '" + file + "' -depth 8 m.png", dir);
    if (run.status != 0)
        return std::nullopt;
    return DecodeAnyPng(ReadFile(dir / "m.png"));
}

// At 254 dpi there are 10 dots a millimetre, so 0.5 mm is exactly 5 dots and no rounding enters
// the comparison. Each format is identified by ImageMagick, converted and compared with the PNG of
// the same options.
TEST(ToolPrint, BmpTiffAndGifReadByTheirToolsAsThePng)
{
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::string> args;
        const char* identify; // identify -format "%m %z %[type]"
    };
    const Case cases[] = {
        {"Bmp", "x.bmp", {}, "BMP3 1 Bilevel"},
        {"BmpGrey", "x.bmp", {"--depth", "8"}, "BMP3 8 Bilevel"},
        {"BmpColours", "x.bmp", {"--fg", "1a237e", "--bg", "fff8e1"}, "BMP3 1 Palette"},
        {"Tiff", "x.tif", {}, "TIFF 1 Bilevel"},
        {"TiffLongName", "x.tiff", {"--rotate", "270"}, "TIFF 1 Bilevel"},
        {"Gif", "x.gif", {}, "GIF 8 Bilevel"},
        {"GifTransparent", "x.gif", {"--fg", "800000", "--bg", "ffffff00"}, "GIF 8 PaletteAlpha"},
    };
    const std::string data = "Office formats 0123456789";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const std::string& file : {std::string(c.file), std::string("x.png")}) {
            auto args = c.args;
            args.insert(args.end(), {"--module-size", "0.5", "--dpi", "254", "-o", file, data});
            const ToolRun run = RunTool(args, "", dir.path());
            ASSERT_EQ(run.status, 0) << run.err;
        }
        const ToolRun identify =
            RunShell(std::string("identify -format '%m %z %[type] %x %y %U' ") + c.file, dir.path());
        EXPECT_EQ(identify.status, 0) << identify.err;
        // Only the start of the line is compared with the case, as the resolution follows it and
        // is checked separately below.
        EXPECT_EQ(identify.out.rfind(c.identify, 0), 0U) << identify.out;
        const std::string file = c.file;
        if (file.find(".gif") == std::string::npos) { // GIF stores no resolution
            // The same resolution in two units: 254 dots an inch are 100 a centimetre, which is
            // how ImageMagick reports the metric value a BMP stores.
            const char* resolution =
                file.find(".tif") != std::string::npos ? "254 254 PixelsPerInch" : "100 100 PixelsPerCentimeter";
            EXPECT_NE(identify.out.find(resolution), std::string::npos) << identify.out;
        }
        const auto image = ThroughImageMagick(c.file, dir.path());
        const auto png = DecodeAnyPng(ReadFile(dir.path() / "x.png"));
        ASSERT_TRUE(image && png);
        EXPECT_TRUE(image->pixels == png->pixels);
        EXPECT_EQ(ReadWithZxing(*image), data);
        EXPECT_EQ(ReadWithDmtx(*image), data);
    }
    // libtiff's own reading: Group 4, one bit, black a set bit, 254 dpi.
    TempDir dir;
    ASSERT_EQ(RunTool({"--dpi", "254", "-o", "x.tif", data}, "", dir.path()).status, 0);
    const ToolRun info = RunShell("tiffinfo x.tif", dir.path());
    EXPECT_NE(info.out.find("Compression Scheme: CCITT Group 4"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Photometric Interpretation: min-is-white"), std::string::npos);
    EXPECT_NE(info.out.find("Resolution: 254, 254 pixels/inch"), std::string::npos);
    EXPECT_NE(info.out.find("Bits/Sample: 1"), std::string::npos);
    // tiffcp unpacks the Group 4 data into an uncompressed file before convert sees it, so the
    // decoding is libtiff's. The && makes the status cover both commands.
    const ToolRun copy = RunShell("tiffcp -c none x.tif plain.tif && convert plain.tif -depth 8 p.png", dir.path());
    ASSERT_EQ(copy.status, 0) << copy.err;
    const auto plain = DecodeAnyPng(ReadFile(dir.path() / "p.png"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(ReadWithZxing(*plain), data);
    EXPECT_EQ(ReadWithDmtx(*plain), data);
}

// Percentages on the command line become fractions in the file: 100,60,0,20 is written as 1 0.6 0
// 0.2, followed by k in PDF and setcmykcolor in PostScript. Finding them shows that the ink values
// were kept and not turned into RGB on the way.
TEST(ToolPrint, CmykPagesThroughGhostscriptAndRefusedElsewhere)
{
    const std::string data = "CMYK 4711";
    struct Page {
        const char* file;
        const char* command;
        const char* ink; // the dark colour as the file sets it
    };
    const Page pages[] = {
        {"c.pdf", "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r200 -sOutputFile=out.png c.pdf", "1 0.6 0 0.2 k"},
        {"c.eps", "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r200 -sOutputFile=out.png c.eps",
         "1 0.6 0 0.2 setcmykcolor"},
        {"c.ps", "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r200 -sOutputFile=out.png c.ps",
         "1 0.6 0 0.2 setcmykcolor"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.file);
        TempDir dir;
        const ToolRun run = RunTool({"--fg", "100,60,0,20", "--bg", "0,0,10,0", "-o", page.file, data}, "", dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string file = ReadFile(dir.path() / page.file);
        // For a PDF the operators are searched in what PdfContents returns, for PostScript in the
        // file itself. The std::string makes this a comparison of text and not of two pointers.
        EXPECT_NE((page.file == std::string("c.pdf") ? test::PdfContents(file) : file).find(page.ink),
                  std::string::npos);
        const ToolRun render = RunShell(page.command, dir.path());
        ASSERT_EQ(render.status, 0) << render.err;
        const auto image = DecodeAnyPng(ReadFile(dir.path() / "out.png"));
        ASSERT_TRUE(image);
        EXPECT_EQ(ReadWithZxing(*image), data);
        EXPECT_EQ(ReadWithDmtx(*image), data);
    }
    // CMYK is refused even for full black, which would have an obvious RGB equivalent, and no file
    // may appear. SVG belongs here too, although it is a vector format.
    for (const char* file : {"x.png", "x.svg", "x.bmp", "x.gif"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        const ToolRun run = RunTool({"--fg", "0,0,0,100", "-o", file, data}, "", dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(" has no CMYK colours: give them as RRGGBB (CMYK is for eps, ps and pdf)\n"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(dir.names().empty());
    }
}

// A page rasterised as a renderer draws it, grey.
std::optional<GreyImage> Rendered(const std::string& file, const std::filesystem::path& dir)
{
    const std::string extension = file.substr(file.rfind('.') + 1);
    // Every command leaves out.png at 300 dpi; pdftoppm adds the extension itself, so it is given
    // only out. An extension other than svg, pdf or eps is treated as PostScript, and EPS is
    // cropped to its bounding box.
    const std::string command =
        extension == "svg"   ? "rsvg-convert -d 300 -p 300 " + file + " -o out.png"
        : extension == "pdf" ? "pdftoppm -r 300 -png -singlefile " + file + " out"
        : extension == "eps"
            ? "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r300 -sOutputFile=out.png " + file
            : "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r300 -sOutputFile=out.png " + file;
    if (RunShell(command, dir).status != 0)
        return std::nullopt;
    return DecodeAnyPng(ReadFile(dir / "out.png"));
}

// Counts pixels below middle grey as a measure of the inked area, so edge pixels that a renderer
// smooths fall on one side or the other.
int DarkPixels(const GreyImage& image)
{
    int dark = 0;
    for (const std::uint8_t p : image.pixels)
        dark += p < 128;
    return dark;
}

// At 300 dpi and 12 dots a module (--scale 12), each page rendered at 300
// dpi: a spread such as printers need reads back as drawn, the largest
// darkens less, and dots take the area of their discs and read back through
// a camera's blur.
TEST(ToolPrint, InkSpreadAndDotsInEveryVectorFormat)
{
    const std::string data = "SPREAD 4711";
    for (const char* file : {"s.svg", "s.eps", "s.ps", "s.pdf"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        // Draws and renders the page with the extra options, overwriting the previous file; the
        // images returned are held in memory, so they stay comparable. The check inside is EXPECT
        // because ASSERT returns without a value, which a lambda returning an image cannot do.
        const auto draw = [&](std::vector<std::string> args) {
            // The standard road's symbol, one whose blurred PDF page zxing-cpp
            // 1.4 reads (it misses the optimal one's, 16 x 16 as well).
            args.insert(args.end(), {"-e", "standard", "--scale", "12", "-o", file, data});
            const ToolRun run = RunTool(args, "", dir.path());
            EXPECT_EQ(run.status, 0) << run.err;
            return Rendered(file, dir.path());
        };
        const auto squares = draw({});
        const auto light = draw({"--ink-spread", "0.15"});
        const auto largest = draw({"--ink-spread", "0.49"});
        const auto dots = draw({"--dots"});
        ASSERT_TRUE(squares && light && largest && dots);
        EXPECT_EQ(ReadWithZxing(*light), data);
        EXPECT_EQ(ReadWithDmtx(*light), data);
        // The spread is taken off the dark modules in advance, so a larger value must leave fewer
        // dark pixels: largest below light, light below squares. The largest is measured only, not
        // read back.
        EXPECT_LT(DarkPixels(*largest), DarkPixels(*light));
        EXPECT_LT(DarkPixels(*light), DarkPixels(*squares));
        EXPECT_LT(DarkPixels(*dots), DarkPixels(*squares));
        // Each disc of 0.8 modules (9.6 pixels) pi / 4 * 0.64 of its square of
        // 144 pixels, within a pixel along its edge (as renderers cover
        // edge pixels their own ways).
        const double discs = DarkPixels(*squares) / 144.0;
        // A module is 12 x 12 = 144 pixels, so the division gives the number of dark modules. A
        // disc 9.6 pixels across covers about 72 of them, and the tolerance is its circumference,
        // about 30, so 42 to 103 pixels a disc pass while full squares at 144 do not.
        EXPECT_NEAR(DarkPixels(*dots), discs * 144 * 0.5026548, discs * 3.1415927 * 9.6);
        EXPECT_EQ(ReadWithZxing(Camera(*dots, 12)), data);
    }
}

} // namespace
} // namespace ecc200::test
