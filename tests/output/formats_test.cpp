// The table of formats and write(): names and extensions, every format
// through write() as through its own function and piece by piece into a
// sink, the text formats against the modules, documents a page at a time,
// and what each format refuses. The files are read back by independent
// readers in the tool's tests (tests/cli/formats_test.cpp, vector_test.cpp)
// and in the test that holds the three faces to one another
// (python/tests/test_faces.py).
#include <ecc200/output.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecc200 {
namespace {

TEST(Formats, NamesAndExtensionsFindTheirRow)
{
    ASSERT_EQ(formats().size(), FormatCount);
    for (const FormatInfo& info : formats()) {
        SCOPED_TRACE(std::string(info.name));
        // The addresses are compared, not the contents: formatInfo must hand out the row of the
        // table itself, not a copy of it.
        EXPECT_EQ(&formatInfo(info.format), &info);
        EXPECT_EQ(formatFromName(info.name), info.format);
        // A format may have no extension, and then cannot be found by one: x.terminal below finds
        // nothing.
        if (!info.extension.empty()) {
            EXPECT_EQ(formatFromExtension("label" + std::string(info.extension)), info.format);
        }
    }
    struct Case {
        const char* text;
        std::optional<Format> byName, byExtension;
    };
    // Each text is tried both as a name and as a file name, so a row also shows that the two
    // lookups stay apart: TIFF is a name but has no extension, x.tiff the other way round. Case
    // does not matter in either. In out/a.pdf/c the dot belongs to a directory, so it must not
    // count as an extension.
    const Case cases[] = {
        {"PS", Format::PostScript, std::nullopt},
        {"Terminal", Format::Terminal, std::nullopt},
        {"label.PNG", std::nullopt, Format::Png},
        {"out/a.b/c.pdf", std::nullopt, Format::Pdf},
        {"out/a.pdf/c", std::nullopt, std::nullopt},
        {"x.terminal", std::nullopt, std::nullopt},
        {"x.tiff", std::nullopt, Format::Tiff},
        {"TIFF", Format::Tiff, std::nullopt},
        {"x.jpg", std::nullopt, std::nullopt},
        {"x.", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFromName(c.text), c.byName);
        EXPECT_EQ(formatFromExtension(c.text), c.byExtension);
    }
}

// Keeps every piece apart, to check that the pieces make the file.
class Pieces final : public OutputSink {
  public:
    void put(std::string_view bytes) override
    {
        whole.append(bytes);
        // Counts calls, not bytes: the number of pieces tells a file written row by row from one
        // handed over whole.
        ++count;
    }
    std::string whole;
    int count = 0;
};

// Four ways to the same file must agree to the byte: write() for one symbol, the format's own
// function, write() for a span of one symbol, and write() into a sink. The third layout sets
// options that belong to single formats, such as the depth, the plain PBM and the terminal
// colours, for all formats alike, so it also shows that a format accepts the ones it has no use
// for.
TEST(Formats, WriteIsEachFormatsFunctionAndItsPiecesMakeTheFile)
{
    const auto symbol = encode("Every format, every way");
    ASSERT_TRUE(symbol);
    const OutputOptions layouts[] = {
        {},
        {.scale = 3, .quietZone = 1, .rotation = Rotation::Clockwise90},
        {.moduleSize = 0.5F,
         .marginX = 1,
         .marginY = 2,
         .dpi = 600,
         .rotation = Rotation::Clockwise270,
         .depth = 8,
         .plainPbm = true,
         .terminalColours = true},
    };
    using Function = Result<std::string> (*)(const Symbol&, const OutputOptions&) noexcept;
    // The pointer type picks the overload that takes one symbol; pdf and postscript also have one
    // that takes a span. A new format needs a row here, or the size check below fails.
    const std::pair<Format, Function> functions[] = {
        {Format::Png, png}, {Format::Svg, svg}, {Format::Eps, eps},   {Format::PostScript, postscript},
        {Format::Pdf, pdf}, {Format::Pbm, pbm}, {Format::Txt, txt},   {Format::Terminal, terminal},
        {Format::Zpl, zpl}, {Format::Bmp, bmp}, {Format::Tiff, tiff}, {Format::Gif, gif},
    };
    // The formats made whole in memory (by a library, or bottom up) go in one piece.
    const auto streamed = [](Format f) {
        // What is left by this test must reach the sink in many pieces. A format that starts to be
        // written in rows has to come off this list to be checked for it, and one that is now made
        // whole has to go on it.
        return formatInfo(f).kind != FormatKind::Vector && f != Format::Zpl && f != Format::Bmp && f != Format::Tiff &&
               f != Format::Gif;
    };
    ASSERT_EQ(std::size(functions), FormatCount);
    for (const OutputOptions& layout : layouts) {
        for (const auto& [format, function] : functions) {
            SCOPED_TRACE(std::string(formatInfo(format).name) + " at scale " + std::to_string(layout.scale));
            const auto file = write(format, *symbol, layout);
            ASSERT_TRUE(file) << file.error().message;
            EXPECT_EQ(*function(*symbol, layout), *file);
            // A span of length one over the symbol inside the result, without a copy; it is valid
            // as long as symbol is.
            EXPECT_EQ(*write(format, std::span(&*symbol, 1), layout), *file);
            Pieces pieces;
            ASSERT_EQ(write(format, *symbol, layout, pieces), std::nullopt);
            EXPECT_EQ(pieces.whole, *file);
            if (streamed(format)) {
                // The terminal puts two rows of modules on a line, so half the rows is the bound
                // that suits all the streamed formats: a symbol of 20 rows must come in more than
                // 10 pieces.
                EXPECT_GT(pieces.count, symbol->rows / 2); // a row or line at a time
            }
        }
    }
}

// The modules as text, turned: row r of the result from the symbol's modules.
std::string Turned(const Symbol& s, Rotation rotation)
{
    std::string out;
    // A quarter turn swaps the sides: 8 x 18 becomes 18 rows of 8.
    const bool quarter = rotation == Rotation::Clockwise90 || rotation == Rotation::Clockwise270;
    const int rows = quarter ? s.cols : s.rows;
    const int cols = quarter ? s.rows : s.cols;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Goes backwards, from a place in the turned picture to the module that lands there.
            // For 8 x 18 turned by 90 degrees, the top left corner (0, 0) takes i = 8 - 1 - 0 = 7
            // and j = 0, the bottom left module, as a clockwise turn should. By 270 degrees it
            // takes i = 0 and j = 18 - 1 - 0 = 17, the top right one.
            const int i = rotation == Rotation::None           ? r
                          : rotation == Rotation::Clockwise90  ? s.rows - 1 - c
                          : rotation == Rotation::Clockwise180 ? s.rows - 1 - r
                                                               : c;
            const int j = rotation == Rotation::None           ? c
                          : rotation == Rotation::Clockwise90  ? r
                          : rotation == Rotation::Clockwise180 ? s.cols - 1 - c
                                                               : s.cols - 1 - r;
            out += s.dark(i, j) ? '1' : '0';
        }
        // The last row gets its line end too; HalfBlocks relies on that to find where the rows
        // stop.
        out += '\n';
    }
    return out;
}

// The terminal drawing from its rule: the rows of `modules` with `quiet`
// light modules around them, two rows a line (the last alone with a light
// one below), the upper one in the upper half of each cell.
std::string HalfBlocks(const std::string& modules, int quiet)
{
    std::vector<std::string> rows;
    // The first line end gives the width of a row, so the rows must all be equally long; the quiet
    // zone is added on both sides.
    const std::size_t width = modules.find('\n') + 2 * static_cast<std::size_t>(quiet);
    const std::string light(width, '0');
    rows.insert(rows.end(), static_cast<std::size_t>(quiet), light);
    // Steps from one line end to the next and stops when the last one is also the end of the text.
    // Without that last line end find would return npos, and npos + 1 wraps round to 0, so the
    // loop would start over.
    for (std::size_t at = 0; at < modules.size(); at = modules.find('\n', at) + 1)
        rows.push_back(std::string(static_cast<std::size_t>(quiet), '0') +
                       modules.substr(at, modules.find('\n', at) - at) +
                       std::string(static_cast<std::size_t>(quiet), '0'));
    rows.insert(rows.end(), static_cast<std::size_t>(quiet), light);
    // The loop below reads rows r and r + 1 together, so their number has to be even.
    if (rows.size() % 2 == 1)
        rows.push_back(light);
    std::string out;
    for (std::size_t r = 0; r < rows.size(); r += 2) {
        for (std::size_t c = 0; c < width; ++c) {
            const bool top = rows[r][c] == '1';
            const bool bottom = rows[r + 1][c] == '1';
            // One character stands for two modules: full block, upper half, lower half or space.
            // The blocks take several bytes each in the string, so a line's length in bytes is not
            // its width in modules.
            out += top ? (bottom ? "\u2588" : "\u2580") : (bottom ? "\u2584" : " ");
        }
        out += '\n';
    }
    return out;
}

TEST(Formats, TextIsTheModulesAndTheTerminalItsHalfBlocks)
{
    const auto symbol = encode("ABC", {.shape = Shape::Rectangle}); // 8 x 18: rows and columns differ
    ASSERT_TRUE(symbol);
    for (const Rotation rotation :
         {Rotation::None, Rotation::Clockwise90, Rotation::Clockwise180, Rotation::Clockwise270}) {
        SCOPED_TRACE(static_cast<int>(rotation));
        const std::string modules = Turned(*symbol, rotation);
        // The text holds the modules alone, with no quiet zone around them.
        EXPECT_EQ(*txt(*symbol, {.rotation = rotation}), modules);
        // The quiet zone in either layout.
        for (const OutputOptions& layout : {OutputOptions{.quietZone = 0}, OutputOptions{.quietZone = 3},
                                            OutputOptions{.scale = 2, .quietZone = 1}}) {
            // HalfBlocks is given the quiet zone but not the scale, so the layout with scale 2
            // must still be drawn at one character a module across.
            OutputOptions turned = layout;
            turned.rotation = rotation;
            EXPECT_EQ(*terminal(*symbol, turned), HalfBlocks(modules, layout.quietZone));
        }
    }
    const auto coloured = terminal(*symbol, {.terminalColours = true});
    ASSERT_TRUE(coloured);
    // 30 sets black for the blocks and 107 bright white for the ground. The colours are reset
    // before a line end, so that the white does not run on past the drawing.
    EXPECT_EQ(coloured->rfind("\x1b[30;107m", 0), 0U);
    EXPECT_NE(coloured->find("\x1b[0m\n"), std::string::npos);
    EXPECT_EQ(terminal(*symbol)->find('\x1b'), std::string::npos);
}

TEST(Formats, DocumentPageAtATimeIsTheFileOfItsSymbols)
{
    const auto first = encode("first");
    const auto second = encode("second page, larger than the first one");
    ASSERT_TRUE(first && second);
    const Symbol both[] = {*first, *second};
    const OutputOptions layout{.scale = 2, .foreground = {0x10, 0x20, 0x30, 255}};
    for (const Format format : {Format::Pdf, Format::PostScript}) {
        SCOPED_TRACE(std::string(formatInfo(format).name));
        Document document(format);
        // Nothing has been added yet, and a document without pages cannot be finished.
        EXPECT_FALSE(document.finish());
        ASSERT_EQ(document.add(*first, layout), std::nullopt);
        // A page that cannot be drawn leaves the document as it was.
        ASSERT_TRUE(document.add(*second, {.dpi = -1}));
        ASSERT_EQ(document.add(*second, layout), std::nullopt);
        EXPECT_EQ(document.pages(), 2U);
        // Equal to the file written from both symbols at once, so the refused page between them
        // has left no trace in the bytes, nor in the page count above.
        EXPECT_EQ(*document.finish(), *write(format, both, layout));
    }
    // Making the document raises no error for a format without pages; the refusal comes with the
    // first page added.
    Document wrong(Format::Svg);
    const auto refused = wrong.add(*first);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "a document of pages is a PDF or PostScript file");
}

TEST(Formats, EachFormatRefusesWhatItCannotDraw)
{
    const auto symbol = encode("refusals");
    ASSERT_TRUE(symbol);
    const Symbol two[] = {*symbol, *symbol};
    struct Case {
        const char* name;
        Format format;
        OutputOptions options;
        std::string message;
    };
    const Colour blue{0, 0, 255, 255};
    // The numbers in the messages follow from the options. At 20 dpi a module of 1 mm is 20 / 25.4
    // = 0.7874 pixels. The terminal's limit depends on the symbol: 14 modules and twice 49993 make
    // 100000. The last two rows cast in values that no enumerator has, to reach the checks on the
    // enumerations themselves.
    const Case cases[] = {
        {"PbmColours",
         Format::Pbm,
         {.foreground = blue},
         "pbm draws black on white only: leave the colours at their defaults"},
        {"TxtColours",
         Format::Txt,
         {.background = blue},
         "txt draws black on white only: leave the colours at their defaults"},
        {"TerminalColours",
         Format::Terminal,
         {.foreground = blue},
         "terminal draws black on white only: leave the colours at their defaults"},
        {"PsHalfAlpha",
         Format::PostScript,
         {.background = {255, 255, 255, 128}},
         "PostScript draws only opaque or fully transparent colours (alpha 00 or ff)"},
        {"PngDepth", Format::Png, {.depth = 4}, "the PNG depth must be 1 or 8 bits, not 4"},
        {"PbmUnderOnePixel",
         Format::Pbm,
         {.dpi = 20},
         "a module would be 0.7874 pixels at 20 dpi: raise the dpi or the module size to at least one pixel a module"},
        {"TerminalQuietZone",
         Format::Terminal,
         {.quietZone = -1},
         "the quiet zone of the terminal drawing must be 0 to 49993 modules, not -1"},
        {"TxtBadLayout", Format::Txt, {.dpi = 0}, "dpi must be a finite number greater than 0"},
        {"NoSuchFormat", static_cast<Format>(FormatCount), {}, "the format is none of ecc200::Format"},
        {"NoSuchRotation",
         Format::Svg,
         {.rotation = static_cast<Rotation>(4)},
         "the rotation must be none or a quarter, half or three-quarter turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = write(c.format, *symbol, c.options);
        ASSERT_FALSE(file);
        EXPECT_EQ(file.error().code, ErrorCode::InvalidOption);
        EXPECT_EQ(file.error().message, c.message);
    }
    // The same two symbols are refused by a format of one picture and taken by one with pages.
    const auto many = write(Format::Png, two);
    ASSERT_FALSE(many);
    EXPECT_EQ(many.error().message, "png holds one symbol, not 2: write each to a file of its own, or use pdf or ps");
    EXPECT_TRUE(write(Format::Pdf, two));
}

} // namespace
} // namespace ecc200
