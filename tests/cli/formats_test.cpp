// Every output format of the tool, read back: PNGs by zxing-cpp and libdmtx
// and pixel by pixel against the layout, SVG module by module, PBM against
// the PNG's pixels, txt and the terminal drawing against the bit pattern.
#include "cli/tool.h"
#include "render/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace ecc200::test {
namespace {

struct Page {
    float moduleSize = 1.0F, marginX = 5.0F, marginY = 5.0F, dpi = 300.0F;
};

float Edge(int k, float size, float margin)
{
    return static_cast<float>(k * double(size) + double(margin));
}

// Module index whose square holds the centre of pixel p, or -1: straight from
// the definition (left/top edge inclusive, right/bottom exclusive).
std::vector<int> ModuleOfPixel(int pixels, int modules, float size, float margin, float dpi)
{
    std::vector<int> out(static_cast<std::size_t>(pixels), -1);
    for (int p = 0; p < pixels; ++p)
        for (int k = 0; k < modules; ++k) {
            const float start = Edge(k, size, margin);
            const float end = start + size; // in float, as GDI+ adds a rectangle's width
            if (MillimetresToPixels(start, dpi) <= p + 0.5 && p + 0.5 < MillimetresToPixels(end, dpi))
                out[static_cast<std::size_t>(p)] = k;
        }
    return out;
}

GreyImage Expected(const Symbol& symbol, const Page& page)
{
    const PixelSize size =
        BitmapPixelSize(page.dpi, page.moduleSize, page.marginX, page.marginY, symbol.rows, symbol.cols);
    const auto cols = ModuleOfPixel(size.width, symbol.cols, page.moduleSize, page.marginX, page.dpi);
    const auto rows = ModuleOfPixel(size.height, symbol.rows, page.moduleSize, page.marginY, page.dpi);
    GreyImage image{size.width, size.height, {}};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int i = rows[static_cast<std::size_t>(y)], j = cols[static_cast<std::size_t>(x)];
            image.pixels.push_back(i >= 0 && j >= 0 && symbol.dark(i, j) ? 0 : 255);
        }
    return image;
}

std::vector<std::string> WithOutput(std::vector<std::string> args, const std::string& path)
{
    args.insert(args.begin(), {"-o", path});
    return args;
}

struct PngCase {
    const char* name;
    std::string input; // DATA, "" for the default
    std::vector<std::string> args;
    std::string data; // what the readers give back, tilde escapes applied
    Page page;
    int width, height;
    int depth;
    bool read; // margins wide enough for a quiet zone
};

TEST(ToolPng, DecodesToTheInputAndMatchesTheLayoutPixelForPixel)
{
    const std::vector<PngCase> cases = {
        {"Defaults", "Datamatrix", {}, "Datamatrix", {}, 283, 283, 1, true},
        {"TenByTen96Dpi", "123456", {"--dpi", "96"}, "123456", {.dpi = 96}, 75, 75, 1, true},
        {"EightBit600Dpi",
         "Datamatrix",
         {"--depth", "8", "--dpi", "600"},
         "Datamatrix",
         {.dpi = 600},
         566,
         566,
         8,
         true},
        {"OwnMargins",
         "123456",
         {"--module-size", "0.5", "--margin-x", "2", "--margin-y", "3"},
         "123456",
         {.moduleSize = 0.5F, .marginX = 2, .marginY = 3},
         106,
         129,
         1,
         true},
        {"TildeEscape",
         "A~029B",
         {"--tilde"},
         "A\x1d"
         "B",
         {},
         236,
         236,
         1,
         true},
        {"Inch10ths",
         std::string(40, 'A'),
         {"--module-size", "2.54", "--margin-x", "0", "--margin-y", "0"},
         std::string(40, 'A'),
         {.moduleSize = 2.54F, .marginX = 0, .marginY = 0},
         660,
         660,
         1,
         false},
        {"TruncatedPixels",
         std::string(36, '7'),
         {"--module-size", "0.7", "--margin-x", "0", "--margin-y", "0", "--dpi", "254"},
         std::string(36, '7'),
         {.moduleSize = 0.7F, .marginX = 0, .marginY = 0, .dpi = 254},
         125,
         125,
         1,
         false},
    };
    TempDir dir;
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = dir.path() / "out.png";
        auto args = WithOutput(c.args, out);
        args.insert(args.begin(), {"--pixel-rule", "kzpb7"}); // the rule Expected() draws by
        if (!c.input.empty())
            args.push_back(c.input);
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const auto png = DecodePng(ReadFile(out));
        ASSERT_TRUE(png);
        EXPECT_EQ(png->image.width, c.width);
        EXPECT_EQ(png->image.height, c.height);
        EXPECT_EQ(png->bitDepth, c.depth);
        const unsigned ppm = static_cast<unsigned>(std::lround(c.page.dpi / 0.0254));
        EXPECT_EQ(png->pixelsPerMetreX, ppm);
        EXPECT_EQ(png->pixelsPerMetreY, ppm);
        const auto symbol = encode(c.input.empty() ? std::string("Datamatrix") : c.input, {.tildeEscapes = true});
        ASSERT_TRUE(symbol);
        EXPECT_TRUE(png->image.pixels == Expected(*symbol, c.page).pixels);
        if (c.read) {
            EXPECT_EQ(ReadWithZxing(png->image), c.data);
            EXPECT_EQ(ReadWithDmtx(png->image), c.data);
        }
    }
}

TEST(ToolPng, BinaryInputFromStandardInputRoundTrips)
{
    const std::string bytes("\x00\x01~126 \x7f\x80\xff\r\nend", 16);
    TempDir dir;
    const ToolRun run = RunTool({"-i", "-", "--no-tilde", "-o", (dir.path() / "b.png").string()}, bytes);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto png = DecodePng(ReadFile(dir.path() / "b.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(ReadWithZxing(png->image), bytes);
    EXPECT_EQ(ReadWithDmtx(png->image), bytes);
}

TEST(ToolPng, LargestSymbolInBothCheckWordOrders)
{
    const std::string digits(3116, '5');
    TempDir dir;
    for (const char* order : {"iso", "industry"}) {
        SCOPED_TRACE(order);
        const auto out = (dir.path() / "big.png").string();
        const ToolRun run = RunTool({"--dm144", order, "--module-size", "0.5", "--dpi", "200", "-o", out, digits});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto png = DecodePng(ReadFile(out));
        ASSERT_TRUE(png);
        // libdmtx reads the ISO/IEC 16022 order, zxing-cpp the industry order.
        if (std::string(order) == "iso")
            EXPECT_EQ(ReadWithDmtx(png->image), digits);
        else
            EXPECT_EQ(ReadWithZxing(png->image), digits);
    }
}

TEST(ToolPng, StandardOutputAndDevicesGetTheSameBytes)
{
    TempDir dir;
    ASSERT_EQ(RunTool({"-o", (dir.path() / "a.png").string(), "Datamatrix"}).status, 0);
    const std::string file = ReadFile(dir.path() / "a.png");
    EXPECT_EQ(RunTool({"-o", "-", "Datamatrix"}).out, file);
    EXPECT_EQ(RunTool({"-o", "/dev/stdout", "Datamatrix"}).out, file);
    EXPECT_EQ(RunTool({"-o", "-", "--format", "txt"}, "Datamatrix\n").out.size(), 14U * 15U); // piped in
}

// "M5 5H8V6H5z": one run of dark modules in one row.
std::string ModulesFromSvg(const std::string& svg, int rows, int cols, const Page& page)
{
    std::string modules(static_cast<std::size_t>(rows * cols), '0');
    const std::regex run("M([0-9.]+) ([0-9.]+)H([0-9.]+)V([0-9.]+)H([0-9.]+)z");
    const auto index = [](double at, float size, float margin) {
        return static_cast<int>(std::lround((at - margin) / size));
    };
    for (std::sregex_iterator m(svg.begin(), svg.end(), run), end; m != end; ++m) {
        const int left = index(std::stod((*m)[1]), page.moduleSize, page.marginX);
        const int top = index(std::stod((*m)[2]), page.moduleSize, page.marginY);
        const int right = index(std::stod((*m)[3]), page.moduleSize, page.marginX);
        EXPECT_EQ(index(std::stod((*m)[4]), page.moduleSize, page.marginY), top + 1);
        EXPECT_EQ((*m)[5], (*m)[1]);
        for (int j = left; j < right; ++j) {
            EXPECT_EQ(modules[static_cast<std::size_t>(top * cols + j)], '0') << "runs overlap";
            modules[static_cast<std::size_t>(top * cols + j)] = '1';
        }
    }
    return modules;
}

TEST(ToolSvg, PathCoversExactlyTheDarkModules)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string data;
        Page page;
        const char* size;
    };
    const std::vector<Case> cases = {
        {"Defaults", {"Datamatrix"}, "Datamatrix", {}, "width=\"24mm\" height=\"24mm\" viewBox=\"0 0 24 24\""},
        {"FractionalModules",
         {"--module-size", "0.7", "--margin-x", "1.5", "--margin-y", "0", "Text 12345"},
         "Text 12345",
         {.moduleSize = 0.7F, .marginX = 1.5F, .marginY = 0},
         "width=\"12.8mm\" height=\"9.8mm\" viewBox=\"0 0 12.8 9.8\""},
        {"Largest", {std::string(3116, '1')}, std::string(3116, '1'), {}, "width=\"154mm\""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto args = c.args; // in millimetres exactly, as ModulesFromSvg reads them
        args.insert(args.begin(), {"--pixel-rule", "kzpb7", "-o", (dir.path() / "s.svg").string()});
        ASSERT_EQ(RunTool(args).status, 0);
        const std::string svg = ReadFile(dir.path() / "s.svg");
        EXPECT_NE(svg.find(c.size), std::string::npos) << svg.substr(0, 300);
        EXPECT_EQ(svg.find("<path"), svg.rfind("<path")) << "one path";
        const auto symbol = encode(c.data);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(ModulesFromSvg(svg, symbol->rows, symbol->cols, c.page), symbol->bitPattern());
    }
}

TEST(ToolPbm, BinaryAndPlainCarryThePngPixels)
{
    TempDir dir;
    for (const std::vector<std::string>& layout :
         {std::vector<std::string>{}, {"--dpi", "97", "--module-size", "0.33", "--margin-x", "1"}}) {
        auto png = layout, p4 = layout, p1 = layout;
        for (auto* args : {&png, &p4, &p1})
            args->push_back("Datamatrix");
        png.insert(png.end(), {"-o", (dir.path() / "x.png").string()});
        p4.insert(p4.end(), {"-o", (dir.path() / "x.pbm").string()});
        p1.insert(p1.end(), {"--plain", "--format", "pbm", "-o", "-"});
        ASSERT_EQ(RunTool(png).status, 0);
        ASSERT_EQ(RunTool(p4).status, 0);
        const ToolRun plain = RunTool(p1);
        ASSERT_EQ(plain.status, 0);
        const auto reference = DecodePng(ReadFile(dir.path() / "x.png"));
        const auto binary = DecodePbm(ReadFile(dir.path() / "x.pbm"));
        const auto text = DecodePbm(plain.out);
        ASSERT_TRUE(reference && binary && text);
        EXPECT_TRUE(binary->pixels == reference->image.pixels);
        EXPECT_TRUE(text->pixels == reference->image.pixels);
        EXPECT_EQ(ReadFile(dir.path() / "x.pbm").substr(0, 3), "P4\n");
        EXPECT_EQ(plain.out.substr(0, 3), "P1\n");
    }
}

std::string Rows(const Symbol& symbol)
{
    std::string out;
    for (int r = 0; r < symbol.rows; ++r)
        out += std::string(symbol.bitPattern().substr(static_cast<std::size_t>(r * symbol.cols),
                                                      static_cast<std::size_t>(symbol.cols))) +
               "\n";
    return out;
}

TEST(ToolText, TxtIsTheBitPattern)
{
    for (const std::string& data :
         std::vector<std::string>{"Datamatrix", "123456", "~126 tilde", std::string(500, 'x')}) {
        SCOPED_TRACE(data.substr(0, 20));
        const ToolRun run = RunTool({"--format", "txt", "-o", "-", data});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.out, Rows(*encode(data)));
    }
}

// The drawing back to modules: two rows a line, quiet zone of two modules.
std::string ModulesFromTerminal(const std::string& drawing, int rows, int cols, bool colours)
{
    const std::string upper = "\u2580", lower = "\u2584", full = "\u2588";
    const std::string prefix = colours ? "\x1b[30;107m" : "", reset = colours ? "\x1b[0m\n" : "\n";
    std::vector<std::string> grid;
    std::size_t at = 0;
    while (at < drawing.size()) {
        EXPECT_EQ(drawing.compare(at, prefix.size(), prefix), 0);
        at += prefix.size();
        std::string top, bottom;
        while (drawing.compare(at, reset.size(), reset) != 0 && at < drawing.size()) {
            const bool half = drawing.compare(at, 3, upper) == 0 || drawing.compare(at, 3, lower) == 0 ||
                              drawing.compare(at, 3, full) == 0;
            top += half && drawing.compare(at, 3, lower) != 0 ? '1' : '0';
            bottom += half && drawing.compare(at, 3, upper) != 0 ? '1' : '0';
            at += half ? 3 : 1;
        }
        at += reset.size();
        grid.push_back(top);
        grid.push_back(bottom);
    }
    const std::string light(static_cast<std::size_t>(cols + 4), '0');
    EXPECT_EQ(grid.size(), static_cast<std::size_t>(rows + 4 + rows % 2));
    EXPECT_EQ(grid[0] + grid[1], light + light);
    EXPECT_EQ(grid[static_cast<std::size_t>(rows + 2)], light);
    std::string modules;
    for (int r = 0; r < rows; ++r) {
        const std::string& line = grid[static_cast<std::size_t>(r + 2)];
        EXPECT_EQ(line.substr(0, 2) + line.substr(static_cast<std::size_t>(cols + 2)), "0000");
        modules += line.substr(2, static_cast<std::size_t>(cols));
    }
    return modules;
}

TEST(ToolText, TerminalDrawingCarriesTheModulesAndAQuietZone)
{
    for (const std::string& data : std::vector<std::string>{"Datamatrix", "123456", std::string(200, 'Q')}) {
        SCOPED_TRACE(data.substr(0, 20));
        // No -o: the drawing on standard output, in colour only when asked
        // for, since standard output is a pipe here.
        const ToolRun run = RunTool({"--color", "always", data});
        ASSERT_EQ(run.status, 0);
        const auto symbol = encode(data);
        EXPECT_EQ(ModulesFromTerminal(run.out, symbol->rows, symbol->cols, true), symbol->bitPattern());
        const ToolRun plain = RunTool({data});
        ASSERT_EQ(plain.status, 0);
        EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(ModulesFromTerminal(plain.out, symbol->rows, symbol->cols, false), symbol->bitPattern());
    }
}

TEST(ToolInfo, TellsSizeCodewordsSegmentsAndBlocks)
{
    EXPECT_EQ(RunTool({"--info", "Datamatrix"}).out,
              "size         14 x 14 modules, 24.214666 x 24.214666 mm, 286 x 286 pixels at 300 dpi\n"
              "module       12 dots, 1.016 mm; margins 59 dots (4.995333 mm) across, 59 dots (4.995333 mm) down\n"
              "shape        square, 1 data region of 12 x 12 modules\n"
              "data         8 of 8 data codewords\n"
              "segments     ascii bytes 1-1 (1 codeword), text bytes 2-10 (7 codewords)\n"
              "check words  10 in 1 block of 10; data codewords per block: 8 (1 block)\n"
              "encodation   optimal\n");
    EXPECT_NE(RunTool({"--info", "--pixel-rule", "kzpb7", "Datamatrix"})
                  .out.find("size         14 x 14 modules, 24 x 24 mm, 283 x 283 pixels at 300 dpi\n"
                            "module       11 to 12 dots (1 mm, the KZPB7 pixel rule)\n"),
              std::string::npos);
    const ToolRun big = RunTool({"--info", std::string(3116, '9')});
    EXPECT_NE(big.out.find("144 x 144 modules"), std::string::npos) << big.out;
    EXPECT_NE(big.out.find("1558 of 1558 data codewords"), std::string::npos);
    EXPECT_NE(big.out.find("620 in 10 blocks of 62; data codewords per block: 156 (8 blocks), 155 (2 blocks)"),
              std::string::npos);
    // With -o - the symbol takes standard output and the facts go to standard error.
    const ToolRun piped = RunTool({"--info", "-o", "-", "--format", "txt", "Datamatrix"});
    EXPECT_EQ(piped.out, Rows(*encode("Datamatrix")));
    EXPECT_NE(piped.err.find("8 of 8 data codewords"), std::string::npos);
}

} // namespace
} // namespace ecc200::test
