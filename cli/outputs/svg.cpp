// SVG: the page in millimetres (width="26mm", viewBox in the same units) and
// one path whose sub-paths are the runs of dark modules of each row, with
// absolute edges so that runs tile without hairline gaps at any zoom.
#include "cli/outputs/output.h"

#include "render/layout.h"

#include <string>

namespace ecc200::cli {

void WriteSvg(const Symbol& symbol, const Layout& layout, Sink& sink)
{
    const std::string width = Shortest(PageSize(symbol.cols, layout.moduleSize, layout.marginX));
    const std::string height = Shortest(PageSize(symbol.rows, layout.moduleSize, layout.marginY));
    sink.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    sink.put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "mm\" height=\"" + height +
             "mm\" viewBox=\"0 0 " + width + " " + height + "\" shape-rendering=\"crispEdges\">\n");
    sink.put("<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#fff\"/>\n");
    sink.put("<path fill=\"#000\" d=\"");
    for (int i = 0; i < symbol.rows; ++i) {
        const std::string top = Shortest(ModuleEdge(i, layout.moduleSize, layout.marginY));
        const std::string bottom = Shortest(ModuleEdge(i + 1, layout.moduleSize, layout.marginY));
        for (int j = 0; j < symbol.cols;) {
            if (!symbol.dark(i, j)) {
                ++j;
                continue;
            }
            const int first = j;
            while (j < symbol.cols && symbol.dark(i, j))
                ++j;
            const std::string left = Shortest(ModuleEdge(first, layout.moduleSize, layout.marginX));
            const std::string right = Shortest(ModuleEdge(j, layout.moduleSize, layout.marginX));
            sink.put("M" + left + " " + top + "H" + right + "V" + bottom + "H" + left + "z");
        }
    }
    sink.put("\"/>\n</svg>\n");
}

} // namespace ecc200::cli
