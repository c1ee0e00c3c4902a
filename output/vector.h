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
// Shapes (VectorStyle) go into the same path: the spread's runs, or a disc
// per dark module centred in it.
//
// SVG and EPS append to `out`. Paint colours are RGBA; PostScript draws only
// opaque ones (the caller checks: alpha 0 or 255).
//
// The documents of a page per label, each page its own size, are written as
// they are made: each page goes into `out` when it is added (made whole
// first, so that memory running out leaves the document as it was), and
// end() writes what closes the file. Every call of one writer gets the same
// sink, which has had nothing else. Memory stays the same for any number of
// pages. They may throw std::bad_alloc (also the sink's).
//   PostScript (DSC 3.0, LanguageLevel 2): each page set to its label's
//   size; the number of pages in the trailer (%%Pages: (atend)).
//   PDF 1.4: each page's content compressed (FlateDecode, output/flate.h);
//   the page tree (object 2) and the cross-reference at the end. Every
//   MaxXrefSectionObjects objects a cross-reference section goes into the
//   file, each later one naming the one before (/Prev), as the sections of
//   a file updated incrementally do, so that only one section's offsets are
//   ever held; a file of fewer objects has one section.
#pragma once

#include "output/flate.h"
#include "render/module_view.h"
#include <ecc200/output.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200 {

// RGBA, or with cmyk the four inks as fractions of 1 (PostScript and PDF;
// an SVG page has no CMYK, and the caller refuses it).
struct Paint {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool cmyk = false;
    float cyan = 0, magenta = 0, yellow = 0, black = 0;
};

// The colours, and the shape of a dark module (render/shapes.h): with
// dotDiameter > 0 each dark module is a disc of that diameter (modules) less
// the spread at each side, else with inkSpread > 0 (a fraction of a module,
// below 0.5) every dark region is drawn smaller by the spread at each edge
// toward light, as runs of the cells it leaves dark, band by band.
// dot: the millimetres of one dot where the page is drawn in whole dots (a
// PDF page's content is then written in dots, whole numbers), else 0.
struct VectorStyle {
    Paint foreground{0, 0, 0, 255};
    Paint background{255, 255, 255, 255};
    float inkSpread = 0;
    float dotDiameter = 0;
    float dot = 0;
};

// The page's side in millimetres: modules * moduleSize + margin * 2.0 in
// double, as float.
float PageSide(int modules, float moduleSize, float margin);

void AppendSvg(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, std::string& out);
void AppendEps(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, std::string& out);

class PostScriptWriter {
  public:
    void addPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, OutputSink& out);
    void end(OutputSink& out) const;
    std::size_t pages() const { return pages_; }

  private:
    std::size_t pages_ = 0;
};

class PdfWriter {
  public:
    static constexpr std::size_t MaxXrefSectionObjects = std::size_t{1} << 16;
    // sectionObjects: the objects a section holds, 1 .. MaxXrefSectionObjects
    // (a smaller number only in the tests).
    explicit PdfWriter(std::size_t sectionObjects = MaxXrefSectionObjects) : sectionObjects_(sectionObjects) {}
    // False, and nothing written, when the page would take the file past the
    // offsets a cross-reference entry holds (ten digits: 9999999999 bytes).
    bool addPage(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, OutputSink& out);
    void end(OutputSink& out) const;
    std::size_t pages() const { return pages_; }

  private:
    void put(OutputSink& out, std::string_view bytes);
    // The cross-reference section of the objects since the last one (and of
    // the page tree at pageTree) and its trailer, for `at` in the file.
    std::string section(std::uint64_t at, std::optional<std::uint64_t> pageTree) const;
    std::size_t sectionObjects_;
    Flate flate_;
    std::uint64_t position_ = 0; // bytes written
    std::size_t pages_ = 0;
    std::uint64_t firstNumber_ = 3;         // the object of offsets_[0]
    std::vector<std::uint64_t> offsets_;    // of the objects written since the last section
    std::optional<std::uint64_t> previous_; // where the last section is
};

} // namespace ecc200
