#include "output/vector.h"

#include "output/vector_shapes.h"
#include "render/decimal.h"
#include "render/layout.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ecc200 {

namespace {

constexpr double PointsPerInch = 72.0;
constexpr double PointsPerMillimetre = PointsPerInch / 25.4;
constexpr float FullAlpha = 255.0F;

std::string Mm(double value)
{
    return FixedShortest(static_cast<float>(value));
}

// A disc as four cubic arcs, from the right around (PDF has no arc).
void AppendPdfDisc(double cx, double cy, double r, std::string& out)
{
    constexpr double Kappa = 0.5522847498307936; // 4 (sqrt 2 - 1) / 3: a quarter circle's control points
    const double k = Kappa * r;
    const auto point = [&](double x, double y) { return Mm(cx + x) + " " + Mm(cy + y) + " "; };
    out += point(r, 0) + "m " + point(r, k) + point(k, r) + point(0, r) + "c " + point(-k, r) + point(-r, k) +
           point(-r, 0) + "c " + point(-r, -k) + point(-k, -r) + point(0, -r) + "c " + point(k, -r) + point(r, -k) +
           point(r, 0) + "c h\n";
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

std::string Cmyk(const Paint& p)
{
    return FixedShortest(p.cyan) + " " + FixedShortest(p.magenta) + " " + FixedShortest(p.yellow) + " " +
           FixedShortest(p.black);
}

// The operators that set a colour to fill with.
std::string PostScriptColour(const Paint& p)
{
    return p.cmyk ? Cmyk(p) + " setcmykcolor" : Rgb(p) + " setrgbcolor";
}

std::string PdfColour(const Paint& p)
{
    return p.cmyk ? Cmyk(p) + " k" : Rgb(p) + " rg";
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
    // Discs are curves, drawn smooth; squares and runs with crisp edges.
    const char* rendering = style.dotDiameter > 0 ? "" : " shape-rendering=\"crispEdges\"";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "mm\" height=\"" + height +
           "mm\" viewBox=\"0 0 " + width + " " + height + "\"" + rendering + ">\n";
    if (style.background.alpha != 0)
        out += "<rect width=\"" + width + "\" height=\"" + height + "\"" + SvgPaint("fill", style.background) +
               " stroke=\"none\"/>\n";
    out += "<path" + SvgPaint("fill", style.foreground) + " stroke=\"none\" d=\"";
    ForEachShape(
        view, page, style,
        [&](std::string_view l, std::string_view t, std::string_view r, std::string_view b) {
            Append(out, "M", l, " ", t, "H", r, "V", b, "H", l, "z");
        },
        [&](double cx, double cy, double r) {
            const std::string radius = Mm(r) + " " + Mm(r) + " 0 1 0 ";
            Append(out, "M", Mm(cx - r), " ", Mm(cy), "a", radius, Mm(2 * r), " 0a", radius, Mm(-2 * r), " 0z");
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
        out += PostScriptColour(style.background) + " newpath 0 0 " + width + " " + height + " R fill\n";
    if (style.foreground.alpha != 0) {
        out += PostScriptColour(style.foreground) + " newpath\n";
        ForEachShape(
            view, page, style,
            [&](std::string_view l, std::string_view t, std::string_view r, std::string_view b) {
                Append(out, l, " ", t, " ", r, " ", b, " R\n");
            },
            [&](double cx, double cy, double r) {
                Append(out, Mm(cx + r), " ", Mm(cy), " moveto ", Mm(cx), " ", Mm(cy), " ", Mm(r),
                       " 0 360 arc closepath\n");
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

namespace {

constexpr std::string_view PostScriptHeader =
    "%!PS-Adobe-3.0\n%%Creator: ecc200\n%%Pages: (atend)\n%%LanguageLevel: 2\n%%EndComments\n";

} // namespace

void PostScriptWriter::addPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style,
                               OutputSink& out)
{
    const PostScriptBox box = Box(view, page);
    const std::string number = std::to_string(pages_ + 1);
    std::string text;
    if (pages_ == 0)
        Append(text, PostScriptHeader, PostScriptProlog);
    text += "%%Page: " + number + " " + number + "\n%%PageBoundingBox: " + box.whole +
            "\n%%BeginPageSetup\n<< /PageSize [" + Points(box.width) + " " + Points(box.height) +
            "] >> setpagedevice\n%%EndPageSetup\n";
    AppendPostScriptPage(view, page, style, text);
    text += "showpage\n";
    out.put(text);
    ++pages_;
}

void PostScriptWriter::end(OutputSink& out) const
{
    out.put("%%Trailer\n%%Pages: " + std::to_string(pages_) + "\n%%EOF\n");
}

namespace {

// The header, and object 1, the catalogue, before the first page; object 2,
// the page tree, comes last; page k (from 0) is object 3 + 2k, its content
// 4 + 2k.
constexpr std::string_view PdfHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
constexpr std::string_view PdfCatalogue = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
constexpr std::uint64_t FirstPageObject = 3;
// The largest offset a cross-reference entry holds (ten digits).
constexpr std::uint64_t MaxPdfOffset = 9999999999U;

// A cross-reference entry in use: ten digits of offset, as the table's
// fixed 20-byte entries have it.
std::string InUse(std::uint64_t offset)
{
    const std::string digits = std::to_string(offset);
    return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits + " 00000 n \n";
}

// Plain runs as rectangles (re: the top left corner, the width and the
// height between their edges), half the page content of a path per run.
void AppendPdfRuns(const ModuleView& view, const PageGeometry& page, std::string& c)
{
    const EdgeTexts x(view.cols, page.moduleSize, page.marginX);
    const EdgeTexts y(view.rows, page.moduleSize, page.marginY);
    const auto between = [](int from, int to, float moduleSize, float margin) {
        return FixedShortest(ModuleEdge(to, moduleSize, margin) - ModuleEdge(from, moduleSize, margin));
    };
    int heightRow = -1;
    std::string height;
    ForEachRunOfModules(view, [&](int i, int first, int end) {
        if (i != heightRow) {
            heightRow = i;
            height = between(i, i + 1, page.moduleSize, page.marginY);
        }
        Append(c, x.at(first), " ", y.at(i), " ", between(first, end, page.moduleSize, page.marginX), " ", height,
               " re\n");
    });
}

// The page in dots, each length a whole number of them, when it is drawn in
// whole dots (style.dot > 0) and every length is one; else none.
std::optional<PageGeometry> InDots(const PageGeometry& page, float dot)
{
    if (!(dot > 0))
        return std::nullopt;
    constexpr double Tolerance = 1e-4; // of a dot: the float millimetres of whole dots
    PageGeometry dots;
    for (auto [mm, out] : {std::pair{page.moduleSize, &dots.moduleSize}, std::pair{page.marginX, &dots.marginX},
                           std::pair{page.marginY, &dots.marginY}}) {
        const double n = std::round(static_cast<double>(mm) / dot);
        if (std::fabs(n - static_cast<double>(mm) / dot) > Tolerance)
            return std::nullopt;
        *out = static_cast<float>(n);
    }
    return dots;
}

// The page's drawing from the top left corner down, in dots where the page
// is in whole dots (short whole numbers), else in millimetres.
std::string PdfContent(const ModuleView& view, const PageGeometry& mm, const VectorStyle& style, double heightPoints,
                       bool transparency)
{
    const std::optional<PageGeometry> dots = InDots(mm, style.dot);
    const PageGeometry& page = dots ? *dots : mm;
    const double scale = PointsPerMillimetre * (dots ? style.dot : 1.0);
    constexpr int MatrixDecimals = 15;
    std::string c = "q\n" + Fixed(scale, MatrixDecimals) + " 0 0 " + Fixed(-scale, MatrixDecimals) + " 0 " +
                    Points(heightPoints) + " cm\n";
    if (style.background.alpha != 0) {
        c += transparency ? "/B gs " : "";
        c += PdfColour(style.background) + " 0 0 " + FixedShortest(PageSide(view.cols, page.moduleSize, page.marginX)) +
             " " + FixedShortest(PageSide(view.rows, page.moduleSize, page.marginY)) + " re f\n";
    }
    c += transparency ? "/F gs " : "";
    c += PdfColour(style.foreground) + "\n";
    if (style.inkSpread > 0 || style.dotDiameter > 0)
        ForEachShape(
            view, page, style,
            [&](std::string_view l, std::string_view t, std::string_view r, std::string_view b) {
                Append(c, l, " ", t, " m ", r, " ", t, " l ", r, " ", b, " l ", l, " ", b, " l h\n");
            },
            [&](double cx, double cy, double r) { AppendPdfDisc(cx, cy, r, c); });
    else
        AppendPdfRuns(view, page, c);
    c += "f\nQ\n";
    return c;
}

} // namespace

void PdfWriter::put(OutputSink& out, std::string_view bytes)
{
    out.put(bytes);
    position_ += bytes.size();
}

bool PdfWriter::addPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, OutputSink& out)
{
    const double width = PagePoints(PageSide(view.cols, page.moduleSize, page.marginX));
    const double height = PagePoints(PageSide(view.rows, page.moduleSize, page.marginY));
    const bool transparency = style.foreground.alpha != FullAlpha || style.background.alpha != FullAlpha;
    const std::string_view content = flate_.compress(PdfContent(view, page, style, height, transparency));
    const std::uint64_t number = firstNumber_ + offsets_.size();
    // Opaque pages inherit the page tree's empty resources.
    std::string resources;
    if (transparency)
        resources = " /Resources << /ExtGState << /F << /Type /ExtGState /ca " + Fraction(style.foreground.alpha) +
                    " >> /B << /Type /ExtGState /ca " + Fraction(style.background.alpha) + " >> >> >>";
    // Both objects whole before the first byte goes out.
    std::string text;
    if (pages_ == 0)
        Append(text, PdfHeader, PdfCatalogue);
    const std::uint64_t pageAt = position_ + text.size();
    text += std::to_string(number) + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Points(width) + " " +
            Points(height) + "]" + resources + " /Contents " + std::to_string(number + 1) + " 0 R >>\nendobj\n";
    const std::uint64_t contentAt = position_ + text.size();
    text += std::to_string(number + 1) + " 0 obj\n<< /Length " + std::to_string(content.size()) +
            " /Filter /FlateDecode >>\nstream\n";
    text += content;
    text += "\nendstream\nendobj\n";
    // Room is left for the page tree and the last section, a few bytes a page.
    if (position_ + text.size() + 64 * (pages_ + 1) > MaxPdfOffset)
        return false;
    offsets_.reserve(offsets_.size() + 2);
    put(out, text);
    offsets_.push_back(pageAt);
    offsets_.push_back(contentAt);
    ++pages_;
    if (offsets_.size() >= sectionObjects_) {
        const std::uint64_t at = position_;
        put(out, section(at, std::nullopt));
        previous_ = at;
        firstNumber_ += offsets_.size();
        offsets_.clear();
    }
    return true;
}

std::string PdfWriter::section(std::uint64_t at, std::optional<std::uint64_t> pageTree) const
{
    std::string out = "xref\n";
    if (!previous_)
        out += "0 2\n0000000000 65535 f \n" + InUse(PdfHeader.size());
    if (pageTree)
        out += "2 1\n" + InUse(*pageTree);
    if (!offsets_.empty()) {
        out += std::to_string(firstNumber_) + " " + std::to_string(offsets_.size()) + "\n";
        for (const std::uint64_t offset : offsets_)
            out += InUse(offset);
    }
    out += "trailer\n<< /Size " + std::to_string(firstNumber_ + offsets_.size()) + " /Root 1 0 R";
    if (previous_)
        out += " /Prev " + std::to_string(*previous_);
    out += " >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    return out;
}

void PdfWriter::end(OutputSink& out) const
{
    std::uint64_t at = position_;
    const auto put = [&](std::string_view bytes) {
        out.put(bytes);
        at += bytes.size();
    };
    const std::uint64_t pageTree = at;
    constexpr std::size_t Piece = 4096;
    std::string text = "2 0 obj\n<< /Type /Pages /Kids [";
    for (std::size_t k = 0; k < pages_; ++k) {
        if (k > 0)
            text += ' ';
        text += std::to_string(FirstPageObject + 2 * k);
        text += " 0 R";
        if (text.size() >= Piece) {
            put(text);
            text.clear();
        }
    }
    text += "] /Count " + std::to_string(pages_) + " /Resources << >> >>\nendobj\n";
    put(text);
    put(section(at, pageTree));
}

} // namespace ecc200
