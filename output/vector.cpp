#include "output/vector.h"

#include "render/decimal.h"
#include "render/layout.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace ecc200 {

namespace {

constexpr double PointsPerInch = 72.0;
constexpr double PointsPerMillimetre = PointsPerInch / 25.4;
constexpr float FullAlpha = 255.0F;

// The millimetre edges of a page's modules along one side as text, once per
// page: a run's four corners are then looked up, not formatted, as every
// edge is shared by many runs. at(k) is FixedShortest(ModuleEdge(k, ...)).
class EdgeTexts {
  public:
    EdgeTexts(int modules, float moduleSize, float margin)
    {
        ends_.reserve(static_cast<std::size_t>(modules) + 1);
        for (int k = 0; k <= modules; ++k) {
            text_ += FixedShortest(ModuleEdge(k, moduleSize, margin));
            ends_.push_back(text_.size());
        }
    }
    std::string_view at(int k) const
    {
        const std::size_t begin = k == 0 ? 0 : ends_[static_cast<std::size_t>(k) - 1];
        return std::string_view(text_).substr(begin, ends_[static_cast<std::size_t>(k)] - begin);
    }

  private:
    std::string text_;
    std::vector<std::size_t> ends_;
};

// Calls f(left, top, right, bottom) for every run of dark modules, row by
// row from the top, the edges in millimetres as text.
template <class F> void ForEachRun(const ModuleView& view, const PageGeometry& page, F&& f)
{
    const EdgeTexts x(view.cols, page.moduleSize, page.marginX);
    const EdgeTexts y(view.rows, page.moduleSize, page.marginY);
    for (int i = 0; i < view.rows; ++i) {
        for (int j = 0; j < view.cols;) {
            if (!view.dark(i, j)) {
                ++j;
                continue;
            }
            const int first = j;
            while (j < view.cols && view.dark(i, j))
                ++j;
            f(x.at(first), y.at(i), x.at(j), y.at(i + 1));
        }
    }
}

// out += every piece, in order.
template <class... Pieces> void Append(std::string& out, const Pieces&... pieces)
{
    (out.append(std::string_view(pieces)), ...);
}

std::string Hex(const Paint& p)
{
    constexpr char Digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t channel : {p.red, p.green, p.blue}) {
        text += Digits[channel >> 4];
        text += Digits[channel & 15];
    }
    return text;
}

// A colour channel or alpha as a fraction of 1.
std::string Fraction(std::uint8_t channel)
{
    return FixedShortest(static_cast<float>(channel) / FullAlpha);
}

std::string Rgb(const Paint& p)
{
    return Fraction(p.red) + " " + Fraction(p.green) + " " + Fraction(p.blue);
}

// A page side of float millimetres in points, to the float's own precision
// (7 significant digits): a page of whole points (a whole-pixel layout at
// 72 dpi) is that many points, not a hair over, so that a box rounded up to
// whole points or a renderer's page of whole pixels does not gain one.
double PagePoints(float millimetres)
{
    constexpr int FloatDigits = 7;
    return RoundedToDigits(static_cast<double>(millimetres) * PointsPerMillimetre, FloatDigits);
}

std::string Points(double value)
{
    constexpr int Millionths = 6;
    return Fixed(value, Millionths);
}

std::string SvgPaint(const char* attribute, const Paint& p)
{
    std::string out = std::string(" ") + attribute + "=\"" + Hex(p) + "\"";
    if (p.alpha != FullAlpha)
        out += std::string(" ") + attribute + "-opacity=\"" + Fraction(p.alpha) + "\"";
    return out;
}

} // namespace

float PageSide(int modules, float moduleSize, float margin)
{
    return static_cast<float>(modules * static_cast<double>(moduleSize) + static_cast<double>(margin) * 2.0);
}

void AppendSvg(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, std::string& out)
{
    const std::string width = FixedShortest(PageSide(view.cols, page.moduleSize, page.marginX));
    const std::string height = FixedShortest(PageSide(view.rows, page.moduleSize, page.marginY));
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "mm\" height=\"" + height +
           "mm\" viewBox=\"0 0 " + width + " " + height + "\" shape-rendering=\"crispEdges\">\n";
    if (style.background.alpha != 0)
        out += "<rect width=\"" + width + "\" height=\"" + height + "\"" + SvgPaint("fill", style.background) +
               " stroke=\"none\"/>\n";
    out += "<path" + SvgPaint("fill", style.foreground) + " stroke=\"none\" d=\"";
    ForEachRun(view, page, [&](std::string_view l, std::string_view t, std::string_view r, std::string_view b) {
        Append(out, "M", l, " ", t, "H", r, "V", b, "H", l, "z");
    });
    out += "\"/>\n</svg>\n";
}

namespace {

// l t r b R: the rectangle's path, corners in page order.
constexpr std::string_view PostScriptProlog =
    "%%BeginProlog\n/R { 3 index 3 index moveto 1 index 3 index lineto 1 index 1 index lineto "
    "3 index 1 index lineto closepath pop pop pop pop } bind def\n%%EndProlog\n";

struct PostScriptBox {
    double width, height; // points
    std::string whole;    // "0 0 W H", rounded up to whole points
    std::string exact;    // "0 0 W H", to a millionth of a point
};

PostScriptBox Box(const ModuleView& view, const PageGeometry& page)
{
    const double w = PagePoints(PageSide(view.cols, page.moduleSize, page.marginX));
    const double h = PagePoints(PageSide(view.rows, page.moduleSize, page.marginY));
    return {w, h,
            "0 0 " + std::to_string(static_cast<long long>(std::ceil(w))) + " " +
                std::to_string(static_cast<long long>(std::ceil(h))),
            "0 0 " + Points(w) + " " + Points(h)};
}

// One page's drawing, in millimetres from the top left corner down, between
// save and restore.
void AppendPostScriptPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, std::string& out)
{
    const std::string width = FixedShortest(PageSide(view.cols, page.moduleSize, page.marginX));
    const std::string height = FixedShortest(PageSide(view.rows, page.moduleSize, page.marginY));
    out += "save\n72 25.4 div dup scale 0 " + height + " translate 1 -1 scale\n";
    if (style.background.alpha != 0)
        out += Rgb(style.background) + " setrgbcolor newpath 0 0 " + width + " " + height + " R fill\n";
    if (style.foreground.alpha != 0) {
        out += Rgb(style.foreground) + " setrgbcolor newpath\n";
        ForEachRun(view, page, [&](std::string_view l, std::string_view t, std::string_view r, std::string_view b) {
            Append(out, l, " ", t, " ", r, " ", b, " R\n");
        });
        out += "fill\n";
    }
    out += "restore\n";
}

} // namespace

void AppendEps(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, std::string& out)
{
    const PostScriptBox box = Box(view, page);
    out += "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: ecc200\n%%BoundingBox: " + box.whole +
           "\n%%HiResBoundingBox: " + box.exact + "\n%%LanguageLevel: 2\n%%EndComments\n";
    out += PostScriptProlog;
    AppendPostScriptPage(view, page, style, out);
    out += "showpage\n%%EOF\n";
}

void PostScriptDocument::addPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style)
{
    const PostScriptBox box = Box(view, page);
    const std::string number = std::to_string(pages_ + 1);
    // Made whole before it joins the body, so that a page that runs out of
    // memory leaves the document as it was.
    std::string text = "%%Page: " + number + " " + number + "\n%%PageBoundingBox: " + box.whole +
                       "\n%%BeginPageSetup\n<< /PageSize [" + Points(box.width) + " " + Points(box.height) +
                       "] >> setpagedevice\n%%EndPageSetup\n";
    AppendPostScriptPage(view, page, style, text);
    text += "showpage\n";
    body_ += text;
    ++pages_;
}

std::string PostScriptDocument::finish() const
{
    return "%!PS-Adobe-3.0\n%%Creator: ecc200\n%%Pages: " + std::to_string(pages_) +
           "\n%%LanguageLevel: 2\n%%EndComments\n" + std::string(PostScriptProlog) + body_ + "%%EOF\n";
}

void PdfDocument::addPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style)
{
    const float width = PageSide(view.cols, page.moduleSize, page.marginX);
    const float height = PageSide(view.rows, page.moduleSize, page.marginY);
    Page p{PagePoints(width), PagePoints(height), {}, false, style.foreground, style.background};
    p.transparency = style.foreground.alpha != FullAlpha || style.background.alpha != FullAlpha;
    std::string& c = p.content;
    // Millimetres, from the top left corner down.
    constexpr int MatrixDecimals = 15;
    c += "q\n" + Fixed(PointsPerMillimetre, MatrixDecimals) + " 0 0 " + Fixed(-PointsPerMillimetre, MatrixDecimals) +
         " 0 " + Points(p.heightPoints) + " cm\n";
    if (style.background.alpha != 0) {
        c += p.transparency ? "/B gs " : "";
        c += Rgb(style.background) + " rg 0 0 " + FixedShortest(width) + " " + FixedShortest(height) + " re f\n";
    }
    c += p.transparency ? "/F gs " : "";
    c += Rgb(style.foreground) + " rg\n";
    ForEachRun(view, page, [&](std::string_view l, std::string_view t, std::string_view r, std::string_view b) {
        Append(c, l, " ", t, " m ", r, " ", t, " l ", r, " ", b, " l ", l, " ", b, " l h\n");
    });
    c += "f\nQ\n";
    pages_.push_back(std::move(p));
}

std::string PdfDocument::finish() const
{
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    const auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // 1 the catalogue, 2 the page tree, then for page k the page 3 + 2k and
    // its contents 4 + 2k.
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t k = 0; k < pages_.size(); ++k) {
        if (k > 0)
            kids += ' ';
        kids += std::to_string(3 + 2 * k);
        kids += " 0 R";
    }
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
    for (std::size_t k = 0; k < pages_.size(); ++k) {
        const Page& p = pages_[k];
        std::string resources = "<< >>";
        if (p.transparency)
            resources = "<< /ExtGState << /F << /Type /ExtGState /ca " + Fraction(p.foreground.alpha) +
                        " >> /B << /Type /ExtGState /ca " + Fraction(p.background.alpha) + " >> >> >>";
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Points(p.widthPoints) + " " + Points(p.heightPoints) +
               "] /Resources " + resources + " /Contents " + std::to_string(4 + 2 * k) + " 0 R >>");
        object("<< /Length " + std::to_string(p.content.size()) + " >>\nstream\n" + p.content + "endstream");
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t at : offsets) {
        // Ten digits of offset, as the cross-reference table's fixed 20-byte entries have it.
        const std::string digits = std::to_string(at);
        out += std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace ecc200
