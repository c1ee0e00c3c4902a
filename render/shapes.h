// The shapes a dark module may take besides its square, as the rasters and
// the vector pages both draw them.
//
// Ink spread: every dark region drawn smaller by a spread e at each edge
// where it meets a light module or the quiet zone (the dark area eroded by a
// square of side 2e, which is what ink growing outward by e undoes). Each
// module is cut along each axis into a low strip [0, e), a middle [e, 1 - e)
// and a high strip [1 - e, 1); a point of the low strip is within e of the
// module before it, one of the high strip of the module after it. So the
// cell (rowBand, colBand) of module (i, j) is dark exactly when every module
// it reaches is dark: CellDark. Modules outside the grid are light.
//
// Discs (dots, for part marking): each dark module a disc centred in it.
// DiscCoverage: the exact area of a disc of radius r centred at (cx, cy)
// inside the rectangle [x0, x1) x [y0, y1), any units. DiscRows: for a module
// of `module` dots and a disc of `diameter` dots (0 < diameter <= module)
// centred in it, each dot row's dark dots [begin, end) within the module: a
// dot is dark when the disc covers at least half of it (the dark dots of a
// row are one run, as the disc is convex); an empty run is {0, 0}.
#pragma once

#include "render/module_view.h"

#include <vector>

namespace ecc200 {

enum class Band : int { Low = 0, Middle = 1, High = 2 };

bool CellDark(const ModuleView& view, int i, int j, Band rowBand, Band colBand);

// The band of dot v (0 <= v < module) of a module of `module` dots whose
// strips are `spread` dots wide.
constexpr Band BandOf(int v, int module, int spread)
{
    return v < spread ? Band::Low : v >= module - spread ? Band::High : Band::Middle;
}

// The spread in whole dots of a module of `module` dots: the nearest to
// fraction * module, and never so much that a lone module keeps under one
// dot (2 * spread <= module - 1). fraction in [0, 0.5).
int SpreadDots(float fraction, int module);

struct DotRun {
    int begin = 0;
    int end = 0;
    bool operator==(const DotRun&) const = default;
};

double DiscCoverage(double cx, double cy, double r, double x0, double y0, double x1, double y1);
std::vector<DotRun> DiscRows(int module, double diameter);

} // namespace ecc200
