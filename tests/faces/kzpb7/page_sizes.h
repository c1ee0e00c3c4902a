// Pages around the bitmap limit (render/layout.h), shared by the tests of
// KZPB7createCode on Linux and under Wine: each a pixel size and the layout
// that gives it (module size 0, so the page is its margins alone).
#pragma once

#include "render/layout.h"

#include <cmath>

namespace ecc200::test {

inline constexpr float PageScanDpi = 254.0F; // about 10 pixels a millimetre

struct PageCase {
    const char* name;
    int width, height; // pixels
};

// Both sides of the 2 GiB limit, and the sizes whose 32-bit byte count wraps
// past 4 GiB (to 0, or to a few bytes), which GDI+ itself would accept.
inline constexpr PageCase PageScan[] = {
    {"Square_LargestThatFits", 23170, 23170},         {"Square_SmallestPastTheLimit", 23171, 23171},
    {"Wide_LargestThatFits", 32767, 16384},           {"Wide_ExactlyTwoGiB", 32768, 16384},
    {"WideAndShort_SidesAloneAreNoLimit", 40000, 10}, {"Square_JustShortOfTheWrap", 32767, 32768},
    {"Square_WrapsToZeroBytes", 32768, 32768},        {"Wide_WrapsToZeroBytes", 65536, 16384},
    {"Wide_WrapsToAQuarterMegabyte", 65536, 16385},   {"Square_FarPastTheWrap", 50000, 50000},
};

inline bool PageFits(const PageCase& page)
{
    return static_cast<long long>(page.width) * page.height * 4 <= 2147483647LL;
}

// The margin (mm) whose page, twice the margin, is `pixels` at PageScanDpi:
// aimed at the middle of the pixel, then checked by the caller.
inline float MarginFor(int pixels)
{
    return static_cast<float>((pixels + 0.5) / PixelsPerMillimetre(PageScanDpi) / 2);
}

} // namespace ecc200::test
