// Turning a module grid, square or not: every quarter turn clockwise, as rows
// of '0'/'1' a person checks by eye.
#include "render/module_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecc200 {
namespace {

std::string Rows(const ModuleView& view)
{
    std::string out;
    for (int r = 0; r < view.rows; ++r) {
        for (int c = 0; c < view.cols; ++c)
            out += view.dark(r, c) ? '1' : '0';
        out += '/';
    }
    return out;
}

TEST(ModuleView, TurnsClockwise)
{
    const std::string grid = "110"
                             "001"; // 2 rows, 3 columns
    const std::vector<std::uint8_t> modules(grid.begin(), grid.end());
    const ModuleView view{2, 3, modules};
    const char* expected[] = {"110/001/", "01/01/10/", "100/011/", "01/10/10/"};
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        std::vector<std::uint8_t> storage;
        const ModuleView turned = turns == 0 ? view : Rotate(view, turns, storage);
        EXPECT_EQ(Rows(turned), expected[turns]);
    }
}

} // namespace
} // namespace ecc200
