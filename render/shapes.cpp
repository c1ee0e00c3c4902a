#include "render/shapes.h"

#include <algorithm>
#include <cmath>

namespace ecc200 {

namespace {

constexpr double Half = 0.5;

// The modules a band reaches along its axis, as offsets [first, last].
constexpr int FirstReached(Band band)
{
    return band == Band::Low ? -1 : 0;
}
constexpr int LastReached(Band band)
{
    return band == Band::High ? 1 : 0;
}

// The integral of sqrt(r^2 - u^2) from 0 to u, |u| <= r.
double HalfChordArea(double u, double r)
{
    const double t = std::clamp(u / r, -1.0, 1.0);
    return Half * (u * std::sqrt(std::max(0.0, r * r - u * u)) + r * r * std::asin(t));
}

} // namespace

bool CellDark(const ModuleView& view, int i, int j, Band rowBand, Band colBand)
{
    for (int r = i + FirstReached(rowBand); r <= i + LastReached(rowBand); ++r)
        for (int c = j + FirstReached(colBand); c <= j + LastReached(colBand); ++c)
            if (r < 0 || c < 0 || r >= view.rows || c >= view.cols || !view.dark(r, c))
                return false;
    return true;
}

int SpreadDots(float fraction, int module)
{
    const long wanted = std::lround(static_cast<double>(fraction) * module);
    return static_cast<int>(std::clamp<long>(wanted, 0, (module - 1) / 2));
}

// Along u (x from the centre), the disc's chord [-h(u), h(u)] cut to
// [a, b] (y from the centre), integrated piece by piece between the points
// where h(u) meets |a| or |b|; on each piece either end is a constant or
// the circle.
double DiscCoverage(double cx, double cy, double r, double x0, double y0, double x1, double y1)
{
    if (!(r > 0))
        return 0;
    const double lo = std::max(x0 - cx, -r);
    const double hi = std::min(x1 - cx, r);
    if (!(lo < hi))
        return 0;
    const double a = y0 - cy;
    const double b = y1 - cy;
    double cuts[6] = {lo, hi};
    int n = 2;
    for (const double y : {a, b}) {
        if (std::abs(y) < r) {
            const double u = std::sqrt(r * r - y * y);
            for (const double c : {-u, u})
                if (c > lo && c < hi)
                    cuts[n++] = c;
        }
    }
    for (int k = 1; k < n; ++k) // a few values: insertion
        for (int m = k; m > 0 && cuts[m - 1] > cuts[m]; --m)
            std::swap(cuts[m - 1], cuts[m]);
    double area = 0;
    for (int k = 0; k + 1 < n; ++k) {
        const double u1 = cuts[k];
        const double u2 = cuts[k + 1];
        const double mid = Half * (u1 + u2);
        const double h = std::sqrt(std::max(0.0, r * r - mid * mid));
        const double circle = HalfChordArea(u2, r) - HalfChordArea(u1, r);
        const double upper = h < b ? circle : b * (u2 - u1);
        const double lower = -h > a ? -circle : a * (u2 - u1);
        if (std::min(b, h) > std::max(a, -h))
            area += upper - lower;
    }
    return area;
}

std::vector<DotRun> DiscRows(int module, double diameter)
{
    std::vector<DotRun> rows(static_cast<std::size_t>(module));
    const double centre = Half * module;
    const double r = Half * diameter;
    for (int v = 0; v < module; ++v) {
        const auto covered = [&](int x) { return DiscCoverage(centre, centre, r, x, v, x + 1.0, v + 1.0) >= Half; };
        // Coverage grows toward the centre: the first covered dot of the
        // left half, by bisection, and its mirror image on the right.
        int first = 0;
        int last = (module - 1) / 2; // the middle dot (the left one of two)
        if (!covered(last))
            continue;
        while (first < last) {
            const int m = first + (last - first) / 2;
            if (covered(m))
                last = m;
            else
                first = m + 1;
        }
        rows[static_cast<std::size_t>(v)] = {first, module - first};
    }
    return rows;
}

} // namespace ecc200
