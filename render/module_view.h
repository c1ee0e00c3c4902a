// What rendering draws: a grid of modules, and the page around it.
//
// ModuleView: rows x cols bytes, '1' (or 1) dark and anything else light,
// row-major from the top left, no quiet zone; borrowed, not owned.
// Rotate(view, turns, out): the grid turned clockwise by 90 degrees `turns`
// times (0..3) into out (resized to rows x cols bytes '0'/'1'); the view of
// the result has rows and cols swapped for odd turns.
// PageGeometry: the page in millimetres as every format draws it: module
// (i, j) has its top left corner at (ModuleEdge(j, moduleSize, marginX),
// ModuleEdge(i, moduleSize, marginY)) and its far edges at the next module's
// edges (render/layout.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ecc200 {

struct ModuleView {
    int rows = 0;
    int cols = 0;
    std::span<const std::uint8_t> modules;
    bool dark(int row, int col) const
    {
        const std::uint8_t m =
            modules[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col)];
        return (m == '1') | (m == 1); // no branch: a module's colour is as good as random
    }
};

ModuleView Rotate(const ModuleView& view, int turns, std::vector<std::uint8_t>& out);

struct PageGeometry {
    float moduleSize = 0; // mm
    float marginX = 0;    // mm, each side
    float marginY = 0;
};

} // namespace ecc200
