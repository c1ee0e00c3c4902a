// The vector formats as files: SVG and EPS of one page, PDF and PostScript
// documents of a page per symbol (Document, also of one), drawn by
// output/vector.h.
#include "output/page.h"
#include "output/vector.h"

#include <new>
#include <utility>

namespace ecc200 {

namespace {

// RGBA, or the four inks as fractions of 1.
Paint ToPaint(const Colour& c)
{
    // The options hold inks in percent, Paint in fractions of 1: an ink of 40 becomes 0.4.
    constexpr float Percent = 100;
    // The short form leaves Paint's cmyk false and its inks 0, so the writers take the RGB
    // channels.
    if (!c.cmyk)
        return {c.red, c.green, c.blue, c.alpha};
    const Cmyk& k = *c.cmyk;
    return {c.red,
            c.green,
            c.blue,
            c.alpha,
            true,
            k.cyan / Percent,
            k.magenta / Percent,
            k.yellow / Percent,
            k.black / Percent};
}

// The dot is set only for a page laid out in whole dots: at 254 dpi it is 25.4 / 254 = 0.1 mm.
// Otherwise it is 0, which keeps PDF content in millimetres.
VectorStyle StyleOf(const OutputOptions& o)
{
    constexpr float MillimetresPerInch = 25.4F;
    const bool wholeDots = o.scale > 0 || o.pixelRule == PixelRule::WholeDots;
    return {ToPaint(o.foreground), ToPaint(o.background), o.inkSpread, o.dotDiameter,
            wholeDots ? MillimetresPerInch / o.dpi : 0.0F};
}

// The checks of a vector page of `format`, then draw(view, page, style).
template <class Draw>
std::optional<Error> OnVectorPage(Format format, const Symbol& symbol, const OutputOptions& o, Draw&& draw)
{
    Turned t;
    // A refusal returns before draw runs, so callers can rely on draw having had no effect when
    // they get an error.
    if (auto bad = Prepare(format, symbol, o, t))
        return bad;
    draw(t.view, t.page(), StyleOf(o));
    return std::nullopt;
}

// The page is gathered in memory and put once, so a refused symbol leaves the sink without a byte.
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

// Uses a Document without a sink, which therefore closes with finish(). The sink gets the file
// only after both steps have succeeded.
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

// Made by the first add(), so that constructing a Document allocates nothing. Only the writer of
// the document's format ever gets pages; the other stays at 0, which is why count() can add the
// two.
struct Document::Pages {
    PdfWriter pdf;
    PostScriptWriter postscript;
    // Holds pages without the closing part, which finish() adds to a copy.
    StringSink kept; // the file so far, when it is kept
    // Set while a page or the closing part is being written; an exception on the way leaves it
    // set, and later calls are refused.
    bool broken = false;
    bool ended = false;
    std::size_t count() const { return postscript.pages() + pdf.pages(); }
};

namespace {

Error OutOfMemory()
{
    return {ErrorCode::OutOfMemory, "out of memory"};
}

} // namespace

Document::Document(Format format) noexcept : format_(format) {}
// Only the sink's address is kept, so the sink must outlive every add() and end().
Document::Document(Format format, OutputSink& out) noexcept : format_(format), out_(&out) {}
// Defaulted here, where Pages is a complete type, as destroying it requires.
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// Only std::bad_alloc becomes an Error. Any other exception, for instance from the sink, would end
// the program, as the function is noexcept.
std::optional<Error> Document::add(const Symbol& symbol, const OutputOptions& options) noexcept
{
    try {
        if (format_ != Format::Pdf && format_ != Format::PostScript)
            return Invalid("a document of pages is a PDF or PostScript file");
        if (!pages_)
            pages_ = std::make_unique<Pages>();
        Pages& p = *pages_;
        if (p.broken || p.ended)
            return Invalid(p.ended ? "the document has ended: no page follows end()"
                                   : "the document lost a page to a lack of memory: start it again");
        OutputSink& out = out_ != nullptr ? *out_ : p.kept;
        bool fits = true;
        // A symbol refused by the checks never reaches this lambda, so the document stays usable.
        // The same holds for a PDF page that does not fit: addPage writes nothing and returns
        // false, broken is cleared, and the pages so far can still be closed.
        auto bad = OnVectorPage(format_, symbol, options,
                                [&](const ModuleView& view, const PageGeometry& page, const VectorStyle& style) {
                                    // Broken unless the page goes out whole.
                                    p.broken = true;
                                    if (format_ == Format::Pdf)
                                        fits = p.pdf.addPage(view, page, style, out);
                                    else
                                        p.postscript.addPage(view, page, style, out);
                                    p.broken = false;
                                });
        if (!bad && !fits)
            return Invalid("a PDF file holds at most 9999999999 bytes: write the rest of the pages to another file");
        return bad;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

std::size_t Document::pages() const noexcept
{
    return pages_ ? pages_->count() : 0;
}

// Leaves the document unchanged: the writers' end() is const and writes to a copy, so more pages
// may follow and finish() may be called again.
Result<std::string> Document::finish() const noexcept
{
    try {
        if (out_ != nullptr)
            return Invalid("a document written as it is made ends with end(), not finish()");
        // Also covers pages_ still being null, which makes the dereferences below valid.
        if (pages() == 0)
            return Invalid("a document needs at least one symbol");
        if (pages_->broken)
            return Invalid("the document lost a page to a lack of memory: start it again");
        StringSink file;
        file.text = pages_->kept.text;
        if (format_ == Format::Pdf)
            pages_->pdf.end(file);
        else
            pages_->postscript.end(file);
        // The text is a member of a local, which return alone would copy.
        return std::move(file.text);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

std::optional<Error> Document::end() noexcept
{
    try {
        if (out_ == nullptr)
            return Invalid("a document kept in memory ends with finish(), not end()");
        if (pages() == 0)
            return Invalid("a document needs at least one symbol");
        Pages& p = *pages_;
        if (p.broken || p.ended)
            return Invalid(p.ended ? "the document has ended already"
                                   : "the document lost a page to a lack of memory: start it again");
        // The closing part can go out in several pieces, so a failure midway leaves a partial tail
        // in the sink. With broken still set, a second end() cannot append another.
        p.broken = true;
        if (format_ == Format::Pdf)
            p.pdf.end(*out_);
        else
            p.postscript.end(*out_);
        p.broken = false;
        // From here on both add() and end() are refused, while pages() still gives the count.
        p.ended = true;
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

} // namespace ecc200
