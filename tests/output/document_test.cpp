// Documents of a page per label (output/vector_files.cpp, output/vector.h):
// the form written as it is made gives the kept file byte for byte; each
// PDF page's content inflates to its runs; a PDF of several cross-reference
// sections is checked by qpdf and counted by Ghostscript; and the deflate
// compiled in, in its text mode, inflates back through zlib.
#include "output/deflate.h"
#include "output/flate.h"
#include "output/vector.h"

#include "support/pdf_streams.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ecc200;

class Collect final : public OutputSink {
  public:
    void put(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

using test::Inflated;
using test::Streams;

// The output of a shell command, and its status.
std::pair<int, std::string> Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {-1, out};
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return {::pclose(pipe), out};
}

TEST(Document, WrittenAsMadeIsTheKeptFile)
{
    const auto first = encode("first");
    const auto second = encode("second page, larger than the first one");
    ASSERT_TRUE(first && second);
    const OutputOptions layouts[] = {
        {}, {.scale = 2, .foreground = {0x10, 0x20, 0x30, 255}, .background = {255, 255, 255, 0}}};
    for (const Format format : {Format::Pdf, Format::PostScript}) {
        SCOPED_TRACE(std::string(formatInfo(format).name));
        Collect sink;
        Document written(format, sink);
        Document kept(format);
        EXPECT_TRUE(written.end()); // no page yet
        for (const OutputOptions& layout : layouts) {
            for (const Symbol* symbol : {&*first, &*second}) {
                ASSERT_EQ(written.add(*symbol, layout), std::nullopt);
                ASSERT_EQ(kept.add(*symbol, layout), std::nullopt);
            }
        }
        const std::size_t before = sink.text.size();
        EXPECT_TRUE(written.add(*first, {.dpi = -1}));
        EXPECT_EQ(sink.text.size(), before); // a refused page writes nothing
        EXPECT_EQ(written.pages(), 4U);
        EXPECT_FALSE(written.finish());
        EXPECT_TRUE(kept.end());
        ASSERT_EQ(written.end(), std::nullopt);
        EXPECT_EQ(sink.text, *kept.finish());
        EXPECT_TRUE(written.end());
        const auto late = written.add(*first);
        ASSERT_TRUE(late);
        EXPECT_EQ(late->message, "the document has ended: no page follows end()");
    }
}

TEST(Document, PdfPagesInflateToTheirRuns)
{
    const auto symbol = encode("runs");
    ASSERT_TRUE(symbol);
    // The millimetres as given (not whole dots), for round numbers.
    const auto file = pdf(*symbol, {.moduleSize = 0.5F, .marginX = 1, .marginY = 2, .pixelRule = PixelRule::Kzpb7});
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("/Filter /FlateDecode"), std::string::npos);
    const std::vector<std::string> streams = Streams(*file);
    ASSERT_EQ(streams.size(), 1U);
    const std::string content = Inflated(streams[0]);
    // The background (12 x 12 modules), then the top row: the timing pattern, a module a run.
    EXPECT_NE(content.find("1 1 1 rg 0 0 8 10 re f\n0 0 0 rg\n1 2 0.5 0.5 re\n2 2 0.5 0.5 re\n"), std::string::npos);
    // The bottom row, the finder's, one run across.
    EXPECT_NE(content.find("1 7.5 6 0.5 re\nf\nQ\n"), std::string::npos);
    int runs = 0;
    for (std::size_t at = content.find(" re\n"); at != std::string::npos; at = content.find(" re\n", at + 1))
        ++runs;
    EXPECT_EQ(runs, test::DarkRuns(*symbol));
    // In whole dots (the default) the content is in dots: 12 a module and 59 of
    // margin at 300 dpi, the matrix 72 / 300 points a dot.
    const auto dots = pdf(*symbol);
    ASSERT_TRUE(dots);
    const std::string inDots = Inflated(Streams(*dots).at(0));
    EXPECT_EQ(inDots.rfind("q\n0.239999986539676 0 0 -0.239999986539676 0 ", 0), 0U) << inDots.substr(0, 60);
    EXPECT_NE(inDots.find("0 0 0 rg\n59 59 12 12 re\n83 59 12 12 re\n"), std::string::npos);
    const auto transparent = pdf(*symbol, {.background = {255, 255, 255, 0}});
    ASSERT_TRUE(transparent);
    EXPECT_EQ(Inflated(Streams(*transparent).at(0)).find(" re f"), std::string::npos);
}

TEST(Document, PdfOfManySectionsIsSound)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ecc200-sections-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::size_t sectionObjects;
        std::size_t pages;
        std::size_t sections; // a section once a page leaves sectionObjects or more, and the last
    };
    const Case cases[] = {{"OneSection", PdfWriter::MaxXrefSectionObjects, 5, 1},
                          {"SectionOfOnePage", 1, 5, 6},
                          {"SectionsOfThreePages", 6, 10, 4},
                          {"LastOfThePageTreeAlone", 4, 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfWriter writer(c.sectionObjects);
        Collect sink;
        for (std::size_t k = 0; k < c.pages; ++k) {
            const auto symbol = encode("page " + std::to_string(k + 1) + std::string(k * 7, 'x'));
            ASSERT_TRUE(symbol);
            const ModuleView view{symbol->rows, symbol->cols, symbol->modules};
            ASSERT_TRUE(writer.addPage(view, {1, 2, 2}, {}, sink));
        }
        writer.end(sink);
        const std::filesystem::path path = dir / (std::string(c.name) + ".pdf");
        std::ofstream(path, std::ios::binary) << sink.text;
        const auto [status, out] = Shell("qpdf --check " + path.string());
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("No syntax or stream encoding errors found"), std::string::npos) << out;
        EXPECT_EQ(Shell("qpdf --show-npages " + path.string()).second, std::to_string(c.pages) + "\n");
        // Ghostscript draws every page; its count agrees.
        const auto [gsStatus, pages] = Shell("gs -q -dNOPAUSE -dBATCH -sDEVICE=nullpage " + path.string() +
                                             " && gs -q -dNODISPLAY -dNOSAFER -c '(" + path.string() +
                                             ") (r) file runpdfbegin pdfpagecount = quit'");
        EXPECT_EQ(gsStatus, 0) << pages;
        EXPECT_EQ(pages, std::to_string(c.pages) + "\n");
        std::size_t sections = 0;
        for (std::size_t at = sink.text.find("\nxref\n"); at != std::string::npos;
             at = sink.text.find("\nxref\n", at + 1))
            ++sections;
        EXPECT_EQ(sections, c.sections);
    }
    std::filesystem::remove_all(dir);
}

TEST(Document, CompiledInDeflateOfTextInflates)
{
    std::string text;
    for (int k = 0; k < 400; ++k)
        text += std::to_string(k % 17 + 5) + " " + std::to_string(k / 17 + 5) + " 1 1 re\n";
    for (const std::string& data : {text, std::string("ab"), std::string(), std::string(70000, 'z') + text}) {
        std::string stream;
        AppendZlibStream({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, 0, stream);
        EXPECT_EQ(Inflated(stream), data);
    }
    std::string stream;
    AppendZlibStream({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 0, stream);
    EXPECT_LT(stream.size() * 3, text.size()); // words found again, not only runs
    Flate flate;
    for (const std::string& data : {text, std::string("q\nQ\n")})
        EXPECT_EQ(Inflated(flate.compress(data)), data);
}

} // namespace
