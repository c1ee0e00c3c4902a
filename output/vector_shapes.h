// The dark modules of a page as the vector formats draw them: runs of
// squares, the runs of cells an ink spread leaves, or discs (VectorStyle of
// output/vector.h), in millimetres (PageGeometry of render/module_view.h).
//
// ForEachShape(view, page, style, rect, disc): rect(left, top, right,
// bottom), the edges as text in the fewest digits that read back the same
// float, for every run, row by row (band by band under a spread) from the
// top; or disc(cx, cy, r) in millimetres for every dark module.
#pragma once

#include "output/vector.h"
#include "render/decimal.h"
#include "render/layout.h"
#include "render/shapes.h"

#include <string>
#include <string_view>
#include <vector>

namespace ecc200 {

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

// Calls f(row, first, end) for every run of dark modules (columns first ..
// end - 1), row by row from the top.
template <class F> void ForEachRunOfModules(const ModuleView& view, F&& f)
{
    for (int i = 0; i < view.rows; ++i) {
        for (int j = 0; j < view.cols;) {
            if (!view.dark(i, j)) {
                ++j;
                continue;
            }
            const int first = j;
            while (j < view.cols && view.dark(i, j))
                ++j;
            f(i, first, j);
        }
    }
}

// Calls f(left, top, right, bottom) for every run of dark modules, row by
// row from the top, the edges in millimetres as text.
template <class F> void ForEachRun(const ModuleView& view, const PageGeometry& page, F&& f)
{
    const EdgeTexts x(view.cols, page.moduleSize, page.marginX);
    const EdgeTexts y(view.rows, page.moduleSize, page.marginY);
    ForEachRunOfModules(view, [&](int i, int first, int end) { f(x.at(first), y.at(i), x.at(end), y.at(i + 1)); });
}

// The edges of the three cells of module k along one axis under a spread
// of e mm: [edge(0), edge(1)) the low strip, up to edge(3) the high one.
struct CellEdges {
    double start, end, e;
    double at(int c) const { return c == 0 ? start : c == 1 ? start + e : c == 2 ? end - e : end; }
};

inline CellEdges EdgesOf(int k, float moduleSize, float margin, double e)
{
    return {ModuleEdge(k, moduleSize, margin), ModuleEdge(k + 1, moduleSize, margin), e};
}

// Under an ink spread of `fraction` of a module: f(left, top, right, bottom)
// for every run of dark cells (render/shapes.h) of each band of each row,
// from the top, the edges in millimetres as text.
template <class F> void ForEachSpreadRun(const ModuleView& view, const PageGeometry& page, float fraction, F&& f)
{
    const double e = static_cast<double>(fraction) * page.moduleSize;
    const auto text = [](double mm) { return FixedShortest(static_cast<float>(mm)); };
    for (int i = 0; i < view.rows; ++i) {
        const CellEdges rows = EdgesOf(i, page.moduleSize, page.marginY, e);
        for (int band = 0; band < 3; ++band) {
            const std::string top = text(rows.at(band));
            const std::string bottom = text(rows.at(band + 1));
            std::string left; // of the run open, if any
            double right = 0;
            for (int j = 0; j < view.cols; ++j) {
                const CellEdges cols = EdgesOf(j, page.moduleSize, page.marginX, e);
                for (int c = 0; c < 3; ++c) {
                    const bool dark = CellDark(view, i, j, static_cast<Band>(band), static_cast<Band>(c));
                    if (dark && left.empty())
                        left = text(cols.at(c));
                    if (dark)
                        right = cols.at(c + 1);
                    if (!dark && !left.empty()) {
                        f(left, top, text(right), bottom);
                        left.clear();
                    }
                }
            }
            if (!left.empty())
                f(left, top, text(right), bottom);
        }
    }
}

// f(cx, cy, r) in millimetres for the disc of every dark module.
template <class F> void ForEachDisc(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, F&& f)
{
    const double r = 0.5 * static_cast<double>(style.dotDiameter - 2 * style.inkSpread) * page.moduleSize;
    for (int i = 0; i < view.rows; ++i) {
        const CellEdges rows = EdgesOf(i, page.moduleSize, page.marginY, 0);
        for (int j = 0; j < view.cols; ++j) {
            if (!view.dark(i, j))
                continue;
            const CellEdges cols = EdgesOf(j, page.moduleSize, page.marginX, 0);
            f(0.5 * (cols.start + cols.end), 0.5 * (rows.start + rows.end), r);
        }
    }
}

// The dark modules as the style draws them: rect(left, top, right, bottom)
// for runs (edges as text), disc(cx, cy, r) for dots.
template <class Rect, class Disc>
void ForEachShape(const ModuleView& view, const PageGeometry& page, const VectorStyle& style, Rect&& rect, Disc&& disc)
{
    if (style.dotDiameter > 0)
        ForEachDisc(view, page, style, disc);
    else if (style.inkSpread > 0)
        ForEachSpreadRun(view, page, style.inkSpread, rect);
    else
        ForEachRun(view, page, rect);
}

} // namespace ecc200
