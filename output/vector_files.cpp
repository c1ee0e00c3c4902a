// The vector formats as files: SVG and EPS of one page, PDF and PostScript
// documents of a page per symbol (Document, also of one), drawn by
// output/vector.h.
#include "output/page.h"
#include "output/vector.h"

#include <new>
#include <utility>

namespace ecc200 {

namespace {

VectorStyle StyleOf(const OutputOptions& o)
{
    const Colour& f = o.foreground;
    const Colour& b = o.background;
    return {{f.red, f.green, f.blue, f.alpha}, {b.red, b.green, b.blue, b.alpha}};
}

// The checks of a vector page of `format`, then draw(view, page, style).
template <class Draw>
std::optional<Error> OnVectorPage(Format format, const Symbol& symbol, const OutputOptions& o, Draw&& draw)
{
    Turned t;
    if (auto bad = Prepare(format, symbol, o, t))
        return bad;
    draw(t.view, t.page(), StyleOf(o));
    return std::nullopt;
}

template <class Append>
std::optional<Error> WritePage(Format format, const Symbol& symbol, const OutputOptions& o, OutputSink& out,
                               Append&& append)
{
    std::string file;
    auto bad = OnVectorPage(format, symbol, o,
                            [&](const ModuleView& view, const PageGeometry& page, const VectorStyle& style) {
                                append(view, page, style, file);
                            });
    if (!bad)
        out.put(file);
    return bad;
}

std::optional<Error> WriteDocument(Format format, const Symbol& symbol, const OutputOptions& o, OutputSink& out)
{
    Document document(format);
    if (auto bad = document.add(symbol, o))
        return bad;
    auto file = document.finish();
    if (!file)
        return file.error();
    out.put(*file);
    return std::nullopt;
}

} // namespace

std::optional<Error> WriteSvg(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    return WritePage(Format::Svg, symbol, options, out, AppendSvg);
}

std::optional<Error> WriteEps(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    return WritePage(Format::Eps, symbol, options, out, AppendEps);
}

std::optional<Error> WritePostScript(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    return WriteDocument(Format::PostScript, symbol, options, out);
}

std::optional<Error> WritePdf(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    return WriteDocument(Format::Pdf, symbol, options, out);
}

struct Document::Pages {
    PdfDocument pdf;
    PostScriptDocument postscript;
};

Document::Document(Format format) noexcept : format_(format) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

std::optional<Error> Document::add(const Symbol& symbol, const OutputOptions& options) noexcept
{
    try {
        if (format_ != Format::Pdf && format_ != Format::PostScript)
            return Invalid("a document of pages is a PDF or PostScript file");
        if (!pages_)
            pages_ = std::make_unique<Pages>();
        return OnVectorPage(format_, symbol, options,
                            [&](const ModuleView& view, const PageGeometry& page, const VectorStyle& style) {
                                if (format_ == Format::Pdf)
                                    pages_->pdf.addPage(view, page, style);
                                else
                                    pages_->postscript.addPage(view, page, style);
                            });
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

std::size_t Document::pages() const noexcept
{
    return !pages_ ? 0 : format_ == Format::Pdf ? pages_->pdf.pages() : pages_->postscript.pages();
}

Result<std::string> Document::finish() const noexcept
{
    try {
        if (pages() == 0)
            return Invalid("a document needs at least one symbol");
        return format_ == Format::Pdf ? pages_->pdf.finish() : pages_->postscript.finish();
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

} // namespace ecc200
