// The output functions of the C++ API: the raster against KZPB7createCode,
// whole-pixel modules, rotation, colours, the vector documents' structure and
// the errors. The vector formats are rasterised by independent renderers in
// the tool's tests (tests/cli/vector_test.cpp).
#include <ecc200/options.h>
#include <ecc200/output.h>

#include "faces/kzpb7/bitmap_checks.h"
#include "support/bitmap_pixels.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace ecc200 {
namespace {

using test::Grey;

// Draws the same symbol through rasterize and through KZPB7createCode and compares the two pixel
// by pixel. The layouts are picked so that modules do not come out as whole pixels: 1 mm at 300
// dpi is 11.81 pixels, so a different rounding of any edge would show.
TEST(Output, RasterInMillimetresIsTheBitmapOfKzpb7CreateCode)
{
    struct Case {
        const char* name;
        float moduleSize, marginX, marginY, dpi;
    };
    const Case cases[] = {
        {"Defaults", 1.0F, 5.0F, 5.0F, 300},
        {"OddEverything", 0.33F, 1.3F, 0.7F, 97.3F},
        {"FarEdgeInFloat", 0.13F, 1.3F, 1.3F, 254},
        {"NoMargins", 0.5F, 0, 0, 600},
    };
    const std::string data = "Raster 0123456789";
    const auto symbol = encode(data, {.encodation = Encodation::Standard}); // as KZPB7createCode draws it
    ASSERT_TRUE(symbol);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pixel rule has to be named: by default modules are rounded to whole dots, 12 instead
        // of 11.81 for the first case, and the sizes would differ.
        const auto raster = rasterize(*symbol, {.moduleSize = c.moduleSize,
                                                .marginX = c.marginX,
                                                .marginY = c.marginY,
                                                .dpi = c.dpi,
                                                .pixelRule = PixelRule::Kzpb7});
        ASSERT_TRUE(raster) << raster.error().message;
        // Layout and data are not arguments of KZPB7createCode but settings kept between calls, so
        // they must be set before each drawing, and are put back to their defaults after the loop.
        test::SetLayout(c.moduleSize, c.marginX, c.marginY);
        test::SetData(data);
        const test::OwnedBitmap bitmap(KZPB7createCode(c.dpi));
        ASSERT_TRUE(bitmap && bitmap->GetLastStatus() == Gdiplus::Ok);
        const test::ArgbPixels pixels = test::ReadPixels(*bitmap);
        ASSERT_EQ(raster->width, pixels.width);
        ASSERT_EQ(raster->height, pixels.height);
        EXPECT_EQ(raster->dpi, c.dpi);
        // Opaque black alone counts as dark; a pixel of any other colour, grey included, has to be
        // light in the raster.
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                ASSERT_EQ(raster->dark(x, y), pixels.at(x, y) == 0xFF000000u) << x << "," << y;
    }
    KZPB7resetToDefaults();
}

// The upright picture is checked first, against the modules; the turned ones are then checked
// against the upright one, so an error in it is not carried on unseen.
TEST(Output, WholePixelModulesInEveryRotation)
{
    const std::string data = "Turned 90, 180 and 270 degrees";
    const auto symbol = encode(data);
    ASSERT_TRUE(symbol);
    const int scale = 3;
    const int quiet = 2;
    const auto upright = rasterize(*symbol, {.scale = scale, .quietZone = quiet});
    ASSERT_TRUE(upright);
    // The quiet zone is counted in modules and so grows with the scale: a symbol 20 modules wide
    // would give (20 + 4) * 3 = 72 pixels.
    const int side = (symbol->cols + 2 * quiet) * scale;
    ASSERT_EQ(upright->width, side);
    ASSERT_EQ(upright->height, (symbol->rows + 2 * quiet) * scale);
    for (int i = 0; i < symbol->rows; ++i)
        for (int j = 0; j < symbol->cols; ++j)
            for (int d = 0; d < scale * scale; ++d)
                ASSERT_EQ(upright->dark((quiet + j) * scale + d % scale, (quiet + i) * scale + d / scale),
                          symbol->dark(i, j));
    for (const int degrees : {0, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        const auto turned =
            rasterize(*symbol, {.scale = scale, .quietZone = quiet, .rotation = *rotationFromDegrees(degrees)});
        ASSERT_TRUE(turned);
        const int w = upright->width;
        const int h = upright->height;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Where pixel (x, y) of the upright image lands, turned clockwise.
                const int tx = degrees == 0 ? x : degrees == 90 ? h - 1 - y : degrees == 180 ? w - 1 - x : y;
                // At 90 degrees the pixel (0, 0) goes to (h - 1, 0), from the top left corner to
                // the top right; at 270 degrees it goes to (0, w - 1), the bottom left. Height and
                // width trade places in the quarter turns, so the two formulas must be changed
                // together.
                const int ty = degrees == 0 ? y : degrees == 90 ? x : degrees == 180 ? h - 1 - y : w - 1 - x;
                ASSERT_EQ(turned->dark(tx, ty), upright->dark(x, y)) << x << "," << y;
            }
        }
        // Two independent readers must still find the text in the turned picture, whatever the
        // comparison above says.
        EXPECT_EQ(test::ReadWithZxing(Grey(*turned)), data);
        EXPECT_EQ(test::ReadWithDmtx(Grey(*turned)), data);
    }
}

TEST(Output, RotationSwapsTheMarginsInMillimetres)
{
    const auto symbol = encode("margins");
    ASSERT_TRUE(symbol);
    const auto page = pageSize(
        *symbol, {.marginX = 1, .marginY = 4, .rotation = Rotation::Clockwise90, .pixelRule = PixelRule::Kzpb7});
    ASSERT_TRUE(page);
    // After a quarter turn the rows lie across the page, and the upper and lower margins go with
    // them: twice 4 mm is added to the width and twice 1 mm to the height. With 14 rows and
    // modules of 1 mm the page is 22 mm wide.
    EXPECT_EQ(page->width, symbol->rows + 8.0);
    EXPECT_EQ(page->height, symbol->cols + 2.0);
    const auto pixels = pageSize(*symbol, {.dpi = 254, .scale = 4, .quietZone = 1});
    ASSERT_TRUE(pixels);
    // With a scale the size comes from the dots: 4 dots at 254 dpi are 4 * 25.4 / 254 = 0.4 mm a
    // module, with one quiet module on each side. The margins in millimetres play no part.
    EXPECT_NEAR(pixels->width, (symbol->cols + 2) * 0.4, 1e-5);
}

TEST(Output, SvgMergesRunsIntoOnePathWithCrispEdges)
{
    const auto symbol = encode("123456"); // 10 x 10
    ASSERT_TRUE(symbol);
    const auto doc = svg(*symbol, {.moduleSize = 0.5F,
                                   .marginX = 1,
                                   .marginY = 2,
                                   .foreground = {0x12, 0x34, 0x56, 255},
                                   .background = {255, 255, 255, 0},
                                   .pixelRule = PixelRule::Kzpb7});
    ASSERT_TRUE(doc);
    // Ten modules of 0.5 mm are 5 mm; twice the margins of 1 and 2 mm makes 7 x 9. The first
    // module therefore starts at 1, 2 and ends at 1.5, 2.5, and the bottom row starts at 2 + 9 *
    // 0.5 = 6.5.
    EXPECT_NE(doc->find("width=\"7mm\" height=\"9mm\" viewBox=\"0 0 7 9\" shape-rendering=\"crispEdges\""),
              std::string::npos);
    EXPECT_EQ(doc->find("<rect"), std::string::npos); // transparent background
    EXPECT_NE(doc->find("<path fill=\"#123456\" stroke=\"none\" d=\"M1 2H1.5V2.5H1z"), std::string::npos);
    // The top row is the alternating timing pattern; the bottom row one run.
    EXPECT_NE(doc->find("M1 6.5H6V7H1z\""), std::string::npos);
    // Each run opens with one M in the path, so counting them counts the runs. This holds as long
    // as no other capital M stands in the document.
    int runs = 0;
    for (std::size_t at = doc->find('M'); at != std::string::npos; at = doc->find('M', at + 1))
        ++runs;
    EXPECT_EQ(runs, test::DarkRuns(*symbol));
}

TEST(Output, PdfPagesEachTheirOwnSize)
{
    // The smallest square, 10 x 10: with modules of 0.5 mm and margins of 1 mm its page is 7 mm a
    // side.
    const auto small = encode("1");
    const auto large = encode(std::string(200, 'x'));
    ASSERT_TRUE(small && large);
    const Symbol both[] = {*small, *large};
    const OutputOptions exact{.moduleSize = 0.5F, .marginX = 1, .marginY = 1, .pixelRule = PixelRule::Kzpb7};
    const auto doc = pdf(both, exact);
    ASSERT_TRUE(doc);
    // rfind from position 0 can match only at the very start, so this tests how the file begins.
    EXPECT_EQ(doc->rfind("%PDF-1.4\n", 0), 0U);
    EXPECT_NE(doc->find("/Count 2"), std::string::npos);
    // 7 mm are 7 * 72 / 25.4 = 19.84252 points; the bounding box of the PostScript page is given
    // in whole points, rounded up to 20.
    EXPECT_NE(doc->find("/MediaBox [0 0 19.842520 19.842520]"), std::string::npos); // 7 mm
    const auto ps = postscript(both, exact);
    ASSERT_TRUE(ps);
    // The header puts off the number of pages to the trailer, so pages can be written out before
    // their number is known.
    EXPECT_NE(ps->find("%%Pages: (atend)\n"), std::string::npos);
    EXPECT_NE(ps->find("%%Trailer\n%%Pages: 2\n%%EOF\n"), std::string::npos);
    EXPECT_NE(ps->find("%%Page: 1 1\n%%PageBoundingBox: 0 0 20 20\n"), std::string::npos); // 7 mm
}

TEST(Output, ErrorsSayWhatToChange)
{
    const auto symbol = encode("errors", {.encodation = Encodation::Standard}); // the sizes the messages name
    ASSERT_TRUE(symbol);
    struct Case {
        const char* name;
        OutputOptions options;
        // True for limits of the pixel image alone; with false, svg must refuse the same options
        // in the same words.
        bool raster;
        std::string message;
    };
    // The messages carry worked numbers. 0.05 mm at 300 dpi is 0.5906 pixels. The symbol has 14
    // modules a side, and with two quiet modules on each side a scale of 3000 gives 18 * 3000 =
    // 54000 pixels: under the limit for a side, but 54000 * 54000 is about 2.9 thousand million,
    // over the limit for the whole image.
    const Case cases[] = {
        {"ModuleUnderOnePixel",
         {.moduleSize = 0.05F},
         true,
         "a module would be 0.5906 pixels at 300 dpi: raise the dpi or the module size to at least one pixel a module"},
        {"TooManyPixels",
         {.moduleSize = 1000.0F},
         true,
         "the image would be more than 100000 pixels a side: lower the dpi, the module size or the margins"},
        {"TooManyPixelsInAll",
         {.scale = 3000},
         true,
         "the image would be 54000 x 54000 pixels, more than 2147483647 in all: lower the dpi, the module size or "
         "the margins"},
        {"ZeroDpi", {.dpi = 0}, false, "dpi must be a finite number greater than 0"},
        {"NegativeScale", {.scale = -1}, false, "scale must be 0 (millimetres) or more, not -1"},
        {"NegativeQuietZone", {.scale = 2, .quietZone = -1}, false, "the quiet zone must be 0 modules or more, not -1"},
        {"NanModule",
         {.moduleSize = std::numeric_limits<float>::quiet_NaN()},
         false,
         "the module size must be a finite number of millimetres greater than 0"},
        {"NegativeMargin", {.marginY = -1}, false, "the margins must be finite numbers of millimetres, 0 or more"},
        {"HugePage",
         {.moduleSize = 3e38F},
         false,
         "the page cannot be measured in millimetres: change the module size, margins or dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Raster> raster = rasterize(*symbol, c.options);
        ASSERT_FALSE(raster);
        EXPECT_EQ(raster.error().code, ErrorCode::InvalidOption);
        EXPECT_EQ(raster.error().message, c.message);
        if (!c.raster) {
            const auto doc = svg(*symbol, c.options);
            ASSERT_FALSE(doc);
            EXPECT_EQ(doc.error().message, c.message);
        }
    }
    // Vector pages only: every format refuses them, the raster may take them.
    // In millimetres as given (the KZPB7 rule): in whole dots each module is
    // at least one dot.
    const std::pair<OutputOptions, std::string> pages[] = {
        {{.moduleSize = 0.0009F, .dpi = 1e6F, .pixelRule = PixelRule::Kzpb7},
         "a module would be 0.0009 mm, under the 0.001 mm a vector page draws: raise the module size (or lower the "
         "dpi)"},
        {{.dpi = 1e30F, .scale = 1},
         "a module would be 2.54e-29 mm, under the 0.001 mm a vector page draws: raise the module size (or lower the "
         "dpi)"},
        {{.moduleSize = 400, .marginX = 0, .pixelRule = PixelRule::Kzpb7},
         "the page would be 5600 x 5610 mm, more than 5080 mm a side: lower the module size or the margins"},
        {{.moduleSize = 0.01F, .marginY = 600, .dpi = 2540},
         "the page would be more than 100000 modules a side: lower the margins"},
        {{.moduleSize = 0.05F},
         "a module would be 0.5906 pixels at 300 dpi: raise the dpi or the module size to at least one pixel a module"},
    };
    // Each row meets a limit of its own. At 1e30 dpi one dot is 25.4 / 1e30 = 2.54e-29 mm. 14
    // modules of 400 mm are 5600 mm, and the height adds the default margins of 5 mm twice.
    // Margins of 600 mm stay under 5080 mm a side, but are 120000 modules of 0.01 mm, so the count
    // of modules refuses them.
    for (const auto& [options, message] : pages) {
        SCOPED_TRACE(message);
        for (const auto& result : {svg(*symbol, options), eps(*symbol, options), pdf(*symbol, options),
                                   postscript(std::span(&*symbol, 1), options)}) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().code, ErrorCode::InvalidOption);
            EXPECT_EQ(result.error().message, message);
        }
    }
    // The smallest module still drawn: at 25400 dpi one dot is exactly 0.001 mm, so the module is
    // one whole dot and meets both lower limits.
    EXPECT_TRUE(svg(*symbol, {.moduleSize = 0.001F, .marginX = 0.002F, .marginY = 0.002F, .dpi = 25400}));
    // 14 modules of 100 mm are 1400 mm, well within the longest side.
    EXPECT_TRUE(pdf(*symbol, {.moduleSize = 100, .marginX = 0, .marginY = 0}));

    // An empty span is refused with an error rather than made into a file without pages.
    const auto none = pdf(std::span<const Symbol>{});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "a document needs at least one symbol");
    EXPECT_FALSE(postscript(std::span<const Symbol>{}));
    const auto halfAlpha = eps(*symbol, {.foreground = {0, 0, 0, 128}});
    ASSERT_FALSE(halfAlpha);
    EXPECT_EQ(halfAlpha.error().message, "EPS draws only opaque or fully transparent colours (alpha 00 or ff)");
    // Alpha 0 is accepted where 128 is not: the background can simply be left out, which needs no
    // blending.
    EXPECT_TRUE(eps(*symbol, {.background = {0, 0, 0, 0}}));
}

} // namespace
} // namespace ecc200
