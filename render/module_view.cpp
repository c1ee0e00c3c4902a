#include "render/module_view.h"

namespace ecc200 {

ModuleView Rotate(const ModuleView& view, int turns, std::vector<std::uint8_t>& out)
{
    turns &= 3;
    const int rows = turns % 2 == 0 ? view.rows : view.cols;
    const int cols = turns % 2 == 0 ? view.cols : view.rows;
    out.assign(view.modules.size(), '0');
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The source module that lands at (r, c) of the turned grid.
            int sr = r;
            int sc = c;
            if (turns == 1) {
                sr = view.rows - 1 - c;
                sc = r;
            } else if (turns == 2) {
                sr = view.rows - 1 - r;
                sc = view.cols - 1 - c;
            } else if (turns == 3) {
                sr = c;
                sc = view.cols - 1 - r;
            }
            if (view.dark(sr, sc))
                out[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] = '1';
        }
    }
    return {rows, cols, out};
}

} // namespace ecc200
