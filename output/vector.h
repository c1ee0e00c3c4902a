// A grid of modules as vector pages: SVG, (Encapsulated) PostScript and PDF,
// written directly as text, sized in millimetres.
//
// Every page draws, in this order: the background (one rectangle over the
// whole page, left out when its alpha is 0), then one filled path, without
// stroke, of the runs of dark modules of each row, every run a rectangle from
// the left edge of its first module to the right edge of its last
// (PageGeometry of render/module_view.h); the edges are the float
// millimetres of ModuleEdge, printed in the fewest digits that read back the
// same (FixedShortest of render/decimal.h). One path for all runs means no hairline seams between neighbours.
//
// The writers append to `out`. Paint colours are RGBA; PostScript draws only
// opaque ones (the caller checks: alpha 0 or 255). A PDF or PostScript
// document collects pages, each its own size, and finish() gives the file.
#pragma once

#include "render/module_view.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecc200 {

struct Paint {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

struct VectorStyle {
    Paint foreground{0, 0, 0, 255};
    Paint background{255, 255, 255, 255};
};

// The page's side in millimetres: modules * moduleSize + margin * 2.0 in
// double, as float.
float PageSide(int modules, float moduleSize, float margin);

void AppendSvg(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, std::string& out);
void AppendEps(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, std::string& out);

// PostScript (DSC 3.0, LanguageLevel 2) of one page per label, each page set
// to its label's size.
class PostScriptDocument {
  public:
    void addPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style);
    std::size_t pages() const { return pages_; }
    std::string finish() const;

  private:
    std::size_t pages_ = 0;
    std::string body_;
};

class PdfDocument {
  public:
    void addPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style);
    std::size_t pages() const { return pages_.size(); }
    std::string finish() const;

  private:
    struct Page {
        double widthPoints, heightPoints;
        std::string content;
        bool transparency; // needs the graphics states of partial alpha
        Paint foreground, background;
    };
    std::vector<Page> pages_;
};

} // namespace ecc200
