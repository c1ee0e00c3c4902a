// Fitting the printer through the C++ API: modules in whole dots at the
// resolutions label printers have, the layout as drawn and its warnings,
// printer units, CMYK, ink spread and dots, each symbol read back by both
// readers.
#include <ecc200/options.h>
#include <ecc200/output.h>

#include "output/print_files.h"
#include "support/pdf_streams.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>

namespace ecc200 {
namespace {

using test::Grey;

// The lengths of the runs of one colour along row or column `line` of the
// raster between pixels [from, to).
std::vector<int> Runs(const Raster& raster, bool across, int line, int from, int to)
{
    std::vector<int> runs;
    int length = 0;
    bool colour = false;
    for (int k = from; k < to; ++k) {
        const bool dark = across ? raster.dark(k, line) : raster.dark(line, k);
        // The first pixel has no predecessor, so it can't end a run; without `k > from` a dark
        // first pixel would push a run of length 0.
        if (k > from && dark != colour) {
            runs.push_back(length);
            length = 0;
        }
        colour = dark;
        ++length;
    }
    // The last run has no colour change behind it and is pushed here, so the lengths add up to `to
    // - from`. Dark, dark, light, dark gives 2, 1, 1.
    runs.push_back(length);
    return runs;
}

TEST(WholeDots, EveryRunIsAMultipleOfTheModule)
{
    const std::string data = "LOT 4711 EXP 2031";
    const auto symbol = encode(data);
    ASSERT_TRUE(symbol);
    for (const char* resolution : {"8dpmm", "12dpmm", "24dpmm", "300", "600dpi"}) {
        const auto dpi = parseResolution(resolution);
        ASSERT_TRUE(dpi);
        for (const float size : {0.19F, 0.25F, 0.3F, 0.33F, 0.5F, 0.75F, 1.0F}) {
            SCOPED_TRACE(std::string(resolution) + " " + std::to_string(size) + " mm");
            const OutputOptions options{.moduleSize = size, .marginX = 1, .marginY = 1.5F, .dpi = *dpi};
            const auto drawn = drawnLayout(*symbol, options);
            ASSERT_TRUE(drawn);
            // The module is rounded to the nearest whole dot: 0.33 mm at 8 dots per millimetre is
            // 2.64 dots, drawn as 3, which makes the module 0.375 mm as printed.
            const int n = static_cast<int>(std::lround(size * *dpi / 25.4));
            EXPECT_EQ(drawn->narrowestModule, n);
            EXPECT_EQ(drawn->widestModule, n);
            EXPECT_NEAR(drawn->moduleSize, n * 25.4 / *dpi, 1e-6);
            // Margins are rounded to dots on their own, not to modules: at 300 dpi 1 mm is 11.8
            // dots, drawn as 12, and 1.5 mm is 17.7, drawn as 18.
            EXPECT_EQ(drawn->marginXDots, std::lround(1 * *dpi / 25.4));
            EXPECT_EQ(drawn->marginYDots, std::lround(1.5 * *dpi / 25.4));
            // Even at the largest module, 1 mm, the 1 mm margin is one module wide, so no quiet
            // zone warning is due.
            EXPECT_TRUE(drawn->warnings.empty());
            const auto raster = rasterize(*symbol, options);
            ASSERT_TRUE(raster);
            ASSERT_EQ(raster->width, symbol->cols * n + 2 * drawn->marginXDots);
            ASSERT_EQ(raster->height, symbol->rows * n + 2 * drawn->marginYDots);
            const int x0 = drawn->marginXDots;
            const int y0 = drawn->marginYDots;
            // The runs are taken inside the symbol alone, since the margins needn't be a multiple
            // of n. Starting at the symbol's edge, runs that are multiples of n put every colour
            // change on a module boundary.
            for (int y = y0; y < y0 + symbol->rows * n; ++y)
                for (const int run : Runs(*raster, true, y, x0, x0 + symbol->cols * n))
                    ASSERT_EQ(run % n, 0) << "row " << y;
            for (int x = x0; x < x0 + symbol->cols * n; ++x)
                for (const int run : Runs(*raster, false, x, y0, y0 + symbol->rows * n))
                    ASSERT_EQ(run % n, 0) << "column " << x;
            EXPECT_EQ(test::ReadWithZxing(Grey(*raster)), data);
            EXPECT_EQ(test::ReadWithDmtx(Grey(*raster)), data);
        }
    }
}

TEST(WholeDots, TheLayoutAsDrawnAndItsWarnings)
{
    const auto symbol = encode("123456"); // 10 x 10
    ASSERT_TRUE(symbol);
    struct Case {
        const char* name;
        OutputOptions options;
        // The two differ only where modules come out unequal, as with 0.3 mm at 203 dpi under
        // KZPB7: 2.398 dots, drawn partly as 2 and partly as 3.
        int narrowest, widest;
        // In whole dots this is the size after rounding, 2 * 25.4 / 203 for 0.3 mm; under KZPB7 it
        // stays the size asked for.
        double moduleSize;
        std::vector<std::string> warnings;
    };
    // In ThinQuietZone 1 mm is rounded to 12 dots and the 0.5 mm margin to 6, which gives the 0.5
    // modules of the message. The vertical margin of 2 mm is wide enough and isn't mentioned.
    const Case cases[] = {
        {"ThreeTenthsAt203", {.moduleSize = 0.3F, .marginX = 1, .marginY = 1, .dpi = 203}, 2, 2, 2 * 25.4 / 203, {}},
        {"Kzpb7ThreeTenthsAt203",
         {.moduleSize = 0.3F, .marginX = 1, .marginY = 1, .dpi = 203, .pixelRule = PixelRule::Kzpb7},
         2,
         3,
         0.3F,
         {"under the KZPB7 pixel rule the modules are 2 and 3 dots (0.3 mm at 203 dpi is 2.398 dots): unequal modules "
          "read poorly; draw in whole dots, or give a module of whole dots (0.2502 mm)"}},
        {"Kzpb7WholeDotsAlready",
         {.moduleSize = 0.254F, .marginX = 0.254F, .marginY = 0.254F, .dpi = 300, .pixelRule = PixelRule::Kzpb7},
         3,
         3,
         0.254F,
         {}},
        {"ThinQuietZone",
         {.moduleSize = 1, .marginX = 0.5F, .marginY = 2},
         12,
         12,
         12 * 25.4 / 300,
         {"the quiet zone is 0.5 modules; readers need at least one module of light space around the symbol: raise "
          "the margins (or the quiet zone), unless the label leaves that space"}},
        {"WholePixels", {.dpi = 600, .scale = 4, .quietZone = 1}, 4, 4, 4 * 25.4 / 600, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = drawnLayout(*symbol, c.options);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->narrowestModule, c.narrowest);
        EXPECT_EQ(drawn->widestModule, c.widest);
        EXPECT_NEAR(drawn->moduleSize, c.moduleSize, 1e-6);
        // Comparing the whole list also catches a warning too many, not just a missing or changed
        // one.
        EXPECT_EQ(drawn->warnings, c.warnings);
        const auto raster = rasterize(*symbol, c.options);
        ASSERT_TRUE(raster);
        // The layout is reported without drawing, so its size must agree with what rasterize
        // really produces from the same options.
        EXPECT_EQ(drawn->width, raster->width);
        EXPECT_EQ(drawn->height, raster->height);
    }
}

TEST(Units, LengthsAndResolutions)
{
    struct Case {
        const char* text;
        float length, resolution; // 0: refused
    };
    // A bare number is taken by both parsers, and a unit decides for one of them. 13 mil is 13 *
    // 0.0254 = 0.3302 mm, and 12 dots per millimetre are 12 * 25.4 = 304.8 dpi. 1e39 is beyond the
    // range of a float.
    const Case cases[] = {
        {"0.33", 0.33F, 0.33F},
        {"0.33mm", 0.33F, 0},
        {"13mil", 0.3302F, 0},
        {"0.013in", 0.3302F, 0},
        {"0.013IN", 0.3302F, 0},
        {"300", 300, 300},
        {"300dpi", 0, 300},
        {"12dpmm", 0, 304.8F},
        {"8DPMM", 0, 203.2F},
        {".5", 0.5F, 0.5F},
        {"0", 0, 0},
        {"", 0, 0},
        {"mm", 0, 0},
        {"-1", 0, 0},
        {"1e3", 1000, 1000}, // decimals as parseDecimal reads them
        {"0.3 mm", 0, 0},
        {"13mils", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"1e39", 0, 0},
        {"1000000000000000000000000000000000000000", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto length = parseLength(c.text, DecimalRange::ZeroOrMore);
        const auto resolution = parseResolution(c.text);
        // "0" is the exception to the table's rule that 0 means refused: ZeroOrMore accepts it as
        // a length, while a resolution of 0 is refused.
        const bool zero = std::string(c.text) == "0";
        EXPECT_EQ(bool(length), c.length > 0 || zero);
        EXPECT_EQ(bool(resolution), c.resolution > 0);
        if (length && c.length > 0) {
            EXPECT_NEAR(*length, c.length, 1e-6);
        }
        if (resolution && c.resolution > 0) {
            EXPECT_NEAR(*resolution, c.resolution, 1e-3);
        }
    }
    EXPECT_EQ(parseLength("13mils", DecimalRange::AboveZero).error().message,
              "'13mils' is not a length: give millimetres (0.33 or 0.33mm), mils (13mil) or inches (0.013in)");
    EXPECT_EQ(parseResolution("12dpcm").error().message,
              "'12dpcm' is not a resolution: give dots per inch (300 or 300dpi) or dots per millimetre (12dpmm)");
}

TEST(Colours, CmykPercentages)
{
    EXPECT_EQ(*parseColour("0,100,100,0"), (Colour{255, 0, 0, 255, Cmyk{0, 100, 100, 0}}));
    EXPECT_EQ(*parseColour("0,0,0,100"), (Colour{0, 0, 0, 255, Cmyk{0, 0, 0, 100}}));
    // Each ink scales its channel and black scales all three: red is 255 * 0.875 * 0.5 = 111.6,
    // rounded to 112, and green and blue are 127.5, rounded to 128. The percentages are kept
    // beside the RGB values.
    EXPECT_EQ(*parseColour("12.5,0,0,50"), (Colour{112, 128, 128, 255, Cmyk{12.5F, 0, 0, 50}}));
    // In turn: too few and too many parts, over 100, below 0, an empty part, a trailing comma and
    // a part that is no number.
    for (const char* bad : {"0,0,0", "0,0,0,0,0", "0,0,0,101", "-1,0,0,0", "0,,0,0", "0,0,0,0,", "a,0,0,0"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseColour(bad));
    }
}

// The dark area a spread leaves, in dots: every cell of every dark module
// that the spread keeps (render/shapes.h), the strips `strip` dots wide.
double ExpectedSpreadArea(const Symbol& s, int n, double strip)
{
    // Cuts a module into 3 x 3 cells, with a strip along each side and the rest in the middle.
    // With n = 6 and strips of 2, a lone module keeps just the middle cell, 4 dots; two side by
    // side keep 8 each.
    const double widths[3] = {strip, n - 2 * strip, strip};
    double area = 0;
    // The bounds come first, so s.dark is not asked about modules outside the symbol; those count
    // as light.
    const auto dark = [&](int i, int j) { return i >= 0 && j >= 0 && i < s.rows && j < s.cols && s.dark(i, j); };
    for (int i = 0; i < s.rows; ++i)
        for (int j = 0; j < s.cols; ++j)
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    // A cell stays when every module it touches is dark: the middle cell depends
                    // on its own module, a side strip also on the neighbour there, and a corner on
                    // two neighbours and the diagonal one. So one light diagonal module takes just
                    // the corner cell away.
                    bool all = true;
                    for (int di = a == 0 ? -1 : 0; di <= (a == 2 ? 1 : 0); ++di)
                        for (int dj = b == 0 ? -1 : 0; dj <= (b == 2 ? 1 : 0); ++dj)
                            all = all && dark(i + di, j + dj);
                    area += all ? widths[a] * widths[b] : 0;
                }
    return area;
}

// Module edges between dark and light (or the outside), each n dots long.
int DarkEdges(const Symbol& s)
{
    const auto dark = [&](int i, int j) { return i >= 0 && j >= 0 && i < s.rows && j < s.cols && s.dark(i, j); };
    // Counted from the dark side alone, so an edge counts once: a lone module has 4, two side by
    // side have 6 since the edge they share is not one.
    int edges = 0;
    for (int i = 0; i < s.rows; ++i)
        for (int j = 0; j < s.cols; ++j)
            if (s.dark(i, j))
                edges += !dark(i - 1, j) + !dark(i + 1, j) + !dark(i, j - 1) + !dark(i, j + 1);
    return edges;
}

int DarkPixels(const Raster& raster)
{
    int count = 0;
    // Summing the bytes counts dark pixels because the raster holds 1 for dark and 0 for light.
    for (const std::uint8_t p : raster.pixels)
        count += p;
    return count;
}

// The raster as printed by a printer whose ink spreads `dots` dots each
// way: every pixel within that many of a dark one, across and down, dark.
Raster Printed(const Raster& raster, int dots)
{
    // Reads from `raster` and writes to the copy; read from `out`, a pixel just darkened would
    // spread again and the ink would run on across the row.
    Raster out = raster;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            bool dark = false;
            for (int dy = -dots; dy <= dots && !dark; ++dy)
                for (int dx = -dots; dx <= dots && !dark; ++dx)
                    dark = x + dx >= 0 && y + dy >= 0 && x + dx < raster.width && y + dy < raster.height &&
                           raster.dark(x + dx, y + dy);
            // The bool is stored as 0 or 1, the values of a raster's own pixels, so the result can
            // be compared with another raster by its pixels.
            out.pixels[static_cast<std::size_t>(y) * raster.width + x] = dark;
        }
    return out;
}

// At the largest spread (a lone module keeps one dot) the print the spread
// is made for gives back the symbol's squares exactly; a spread such as
// label printers need reads as it is. Either way the dark area is that of
// the exact spread within a dot along every edge.
TEST(InkSpread, ReadsBackAndTakesItsArea)
{
    const std::string data = "INK 0123456789 SPREAD";
    const auto symbol = encode(data);
    ASSERT_TRUE(symbol);
    struct Case {
        int module;
        float spread;
        bool readsUnprinted;
    };
    // At 0.49 the limit on the spread decides for even modules: 12 dots ask for 5.88, rounded to
    // 6, but get 5, which leaves a lone module 2 dots. With 5 dots the spread is 2 and one dot is
    // left.
    const Case cases[] = {{4, 0.49F, false},  {5, 0.49F, false}, {6, 0.49F, false}, {8, 0.49F, false},
                          {12, 0.49F, false}, {5, 0.1F, true},   {6, 0.1F, true},   {8, 0.1F, true},
                          {12, 0.1F, true},   {12, 0.2F, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + " dots, spread " + std::to_string(c.spread));
        const OutputOptions options{.scale = c.module, .quietZone = 2, .inkSpread = c.spread};
        const auto raster = rasterize(*symbol, options);
        // The same layout without spread, the picture that the print has to give back.
        const auto squares = rasterize(*symbol, {.scale = c.module, .quietZone = 2});
        const auto drawn = drawnLayout(*symbol, options);
        ASSERT_TRUE(raster && squares && drawn);
        const int dots = drawn->inkSpreadDots;
        // Rounded to whole dots, but at most (module - 1) / 2 so that something is left between
        // the two sides of a lone module.
        EXPECT_EQ(dots, std::min<int>(std::lround(c.spread * c.module), (c.module - 1) / 2));
        // Exact, since with a strip of whole dots the expected area is a whole number of pixels.
        EXPECT_EQ(DarkPixels(*raster), ExpectedSpreadArea(*symbol, c.module, dots));
        // Here the strip is the unrounded spread. Rounding and the limit move an edge by less than
        // a dot, so the area may differ by up to one dot along the length of every dark edge.
        EXPECT_NEAR(DarkPixels(*raster), ExpectedSpreadArea(*symbol, c.module, c.spread * c.module),
                    DarkEdges(*symbol) * c.module);
        const Raster printed = Printed(*raster, dots);
        // The spread takes away what lies within `dots` of a light module, diagonals included, and
        // printing adds the same square reach. Since a module is wider than twice the spread, it
        // grows back fully and no light module is touched.
        EXPECT_EQ(printed.pixels, squares->pixels);
        EXPECT_EQ(test::ReadWithZxing(Grey(printed)), data);
        EXPECT_EQ(test::ReadWithDmtx(Grey(printed)), data);
        if (c.readsUnprinted) {
            EXPECT_EQ(test::ReadWithZxing(Grey(*raster)), data);
            EXPECT_EQ(test::ReadWithDmtx(Grey(*raster)), data);
        }
    }
}

TEST(Dots, ReadBackThroughACameraAndTakeTheirArea)
{
    const std::string data = "DOT PEEN 4711";
    const auto symbol = encode(data);
    ASSERT_TRUE(symbol);
    int modules = 0;
    for (int i = 0; i < symbol->rows; ++i)
        for (int j = 0; j < symbol->cols; ++j)
            modules += symbol->dark(i, j);
    for (const int n : {12, 18, 24, 48}) {
        SCOPED_TRACE(std::to_string(n) + " dots");
        const auto raster = rasterize(*symbol, {.scale = n, .quietZone = 2, .dotDiameter = DefaultDotDiameter});
        ASSERT_TRUE(raster);
        const double d = DefaultDotDiameter * n;
        // Expects a full disc of diameter d for every dark module. The tolerance is one pixel
        // along each circumference, pi * d, for the pixels a circle cuts through.
        EXPECT_NEAR(DarkPixels(*raster), modules * std::numbers::pi * d * d / 4, modules * std::numbers::pi * d);
        EXPECT_EQ(test::ReadWithZxing(test::Camera(Grey(*raster), n)), data);
    }
}

// The rectangles of an SVG path of runs ("Ml tHrVbHlz"), their area.
double PathArea(const std::string& svg)
{
    // Captures left, top, right and bottom of a rectangle written in absolute coordinates. M1
    // 2H4V3H1z gives (4 - 1) * (3 - 2) = 3; path pieces of another form add nothing to the area.
    static const std::regex rectangle(R"(M([0-9.]+) ([0-9.]+)H([0-9.]+)V([0-9.]+)H[0-9.]+z)");
    double area = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rectangle); it != std::sregex_iterator(); ++it)
        area += (std::stod((*it)[3]) - std::stod((*it)[1])) * (std::stod((*it)[4]) - std::stod((*it)[2]));
    return area;
}

TEST(InkSpread, VectorPagesTakeTheExactArea)
{
    const auto symbol = encode("vector spread");
    ASSERT_TRUE(symbol);
    for (const float spread : {0.0F, 0.1F, 0.25F, 0.49F}) {
        SCOPED_TRACE(spread);
        // At 25.4 dpi one dot is 1 mm, so a module of one dot makes the path's millimetres equal
        // to modules and n is 1 in the expected area. Nothing is rounded to dots on a vector page,
        // hence the small tolerance.
        const auto doc = svg(*symbol, {.dpi = 25.4F, .scale = 1, .quietZone = 1, .inkSpread = spread}); // 1 mm
        ASSERT_TRUE(doc);
        EXPECT_NEAR(PathArea(*doc), ExpectedSpreadArea(*symbol, 1, spread), 1e-3);
    }
    const auto dots = svg(*symbol, {.dpi = 25.4F, .scale = 1, .quietZone = 1, .dotDiameter = 0.8F});
    ASSERT_TRUE(dots);
    int modules = 0;
    for (int i = 0; i < symbol->rows; ++i)
        for (int j = 0; j < symbol->cols; ++j)
            modules += symbol->dark(i, j);
    std::size_t arcs = 0;
    // Looks for a half circle of radius 0.4, ending 0.8 further right, with another arc right
    // behind it. That is the first half of a dot 0.8 wide, so a dot is counted once.
    for (std::size_t at = dots->find("a0.4 0.4 0 1 0 0.8 0a"); at != std::string::npos;
         at = dots->find("a0.4 0.4 0 1 0 0.8 0a", at + 1))
        ++arcs;
    EXPECT_EQ(arcs, static_cast<std::size_t>(modules));
}

// ZPL's compressed rows: a repeat count before a digit (G..Y 1..19, g..z
// 20..400, summed), ',' zeros and '!' ones to the row's end.
TEST(Zpl, RowsInTheCompressedForm)
{
    struct Case {
        std::string hex, row;
    };
    // A count is written where it saves space: three zeros become I0, but two digits stay FF.
    // Counts add up, as in gY for 20 + 19 = 39. One count reaches 419 (zY), so 420 needs another
    // C, and 1000 is 419 + 419 + 162, the last being nH. The comma replaces even a single zero at
    // the end.
    const Case cases[] = {
        {"00000000", ","},
        {"FFFFFFFF", "!"},
        {"F0F0", "F0F,"},
        {"0F0F1", "0F0F1"},
        {"FF00", "FF,"},
        {"00FF", "00!"},
        {"000F0", "I0F,"},
        {"0000F0F", "J0F0!"},
        {std::string(20, 'A'), "gA"},
        {std::string(21, 'A') + "0", "gGA,"},
        {std::string(39, '3'), "gY3"},
        {std::string(400, 'C') + "1", "zC1"},
        {std::string(419, 'C') + "1", "zYC1"},
        {std::string(420, 'C') + "1", "zYCC1"},
        {std::string(1000, '5') + "4", "zY5zY5nH54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(ZplRow(c.hex), c.row);
    }
}

TEST(Print, OptionsOutOfRangeAndColoursAFormatCannotDraw)
{
    const auto symbol = encode("limits");
    ASSERT_TRUE(symbol);
    const Colour cmyk = *parseColour("0,0,0,100");
    struct Case {
        const char* name;
        OutputOptions options;
        std::string message;
    };
    const Case cases[] = {
        {"SpreadOfHalf",
         {.inkSpread = 0.5F},
         "the ink spread must be a fraction of a module from 0 to under 0.5, not 0.5"},
        {"NegativeSpread",
         {.inkSpread = -0.1F},
         "the ink spread must be a fraction of a module from 0 to under 0.5, not -0.1"},
        {"DotsOverOne",
         {.dotDiameter = 1.5F},
         "the dot diameter must be a fraction of a module over 0 and at most 1, not 1.5"},
        {"SpreadEatsTheDot",
         {.inkSpread = 0.4F, .dotDiameter = 0.8F},
         "an ink spread of 0.4 leaves nothing of a dot of 0.8: the dot must be wider than twice the spread"},
        {"TranslucentCmyk",
         {.foreground = {0, 0, 0, 128, Cmyk{0, 0, 0, 100}}},
         "a CMYK colour is opaque: its alpha must be ff"},
        {"InkOverAHundred",
         {.foreground = {0, 0, 0, 255, Cmyk{0, 0, 0, 120}}},
         "a CMYK ink must be 0 to 100 percent, not 120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the raster and a vector format must refuse the options with the same code and
        // message, so the check can't belong to one of them alone.
        for (const auto& result : {rasterize(*symbol, c.options).error(), pdf(*symbol, c.options).error()}) {
            EXPECT_EQ(result.code, ErrorCode::InvalidOption);
            EXPECT_EQ(result.message, c.message);
        }
    }
    const auto kzpb7 = rasterize(*symbol, {.pixelRule = PixelRule::Kzpb7, .inkSpread = 0.1F});
    ASSERT_FALSE(kzpb7);
    EXPECT_EQ(kzpb7.error().message, "ink spread and dots are drawn in whole dots, not under the KZPB7 pixel rule");
    // The same options pass as a vector page, where the spread isn't drawn in dots and the pixel
    // rule has nothing to conflict with.
    EXPECT_TRUE(svg(*symbol, {.pixelRule = PixelRule::Kzpb7, .inkSpread = 0.1F}));
    // Refused although a parsed CMYK colour carries RGB values too: the caller is told to give
    // RRGGBB rather than getting a silent conversion.
    const auto noCmyk = svg(*symbol, {.foreground = cmyk});
    ASSERT_FALSE(noCmyk);
    EXPECT_EQ(noCmyk.error().message, "svg has no CMYK colours: give them as RRGGBB (CMYK is for eps, ps and pdf)");
    const auto page = pdf(*symbol, {.foreground = cmyk, .background = *parseColour("2,0,0,0")});
    ASSERT_TRUE(page);
    const std::string content = test::PdfContents(*page);
    // PDF takes inks as fractions, so 2 percent is written 0.02. The background's k is followed at
    // once by its rectangle starting at 0 0, while the foreground colour has a line of its own.
    EXPECT_NE(content.find("0.02 0 0 0 k 0 0 "), std::string::npos);
    EXPECT_NE(content.find("\n0 0 0 1 k\n"), std::string::npos);
    // postscript takes a span of symbols; this makes one of length 1 over the single symbol
    // without copying it.
    const auto ps = postscript(std::span(&*symbol, 1), {.foreground = cmyk});
    ASSERT_TRUE(ps);
    EXPECT_NE(ps->find("0 0 0 1 setcmykcolor newpath"), std::string::npos);
    EXPECT_TRUE(eps(*symbol, {.foreground = cmyk}));
}

} // namespace
} // namespace ecc200
