// The formats of one character a module: the bit pattern as text, and the
// terminal drawing in half blocks, both of the symbol as turned. A line at a
// time into the sink.
#include "output/page.h"

#include <algorithm>
#include <string>

namespace ecc200 {

namespace {

// Black on bright white whatever the terminal's own colours, then reset.
constexpr std::string_view Colours = "\x1b[30;107m";
constexpr std::string_view Reset = "\x1b[0m";
constexpr std::string_view Empty = " ";
constexpr std::string_view UpperHalf = "\u2580";
constexpr std::string_view LowerHalf = "\u2584";
constexpr std::string_view FullBlock = "\u2588";

bool DarkInside(const ModuleView& view, int row, int col)
{
    return row >= 0 && row < view.rows && col >= 0 && col < view.cols && view.dark(row, col);
}

} // namespace

std::optional<Error> WriteTxt(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    Turned t;
    if (auto bad = Prepare(Format::Txt, symbol, options, t))
        return bad;
    std::string line;
    for (int r = 0; r < t.view.rows; ++r) {
        line.clear();
        for (int c = 0; c < t.view.cols; ++c)
            line += t.view.dark(r, c) ? '1' : '0';
        line += '\n';
        out.put(line);
    }
    return std::nullopt;
}

std::optional<Error> WriteTerminal(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    Turned t;
    if (auto bad = Prepare(Format::Terminal, symbol, options, t))
        return bad;
    const int quiet = options.quietZone;
    if (quiet < 0 || quiet > (MaxRasterSide - std::max(t.view.rows, t.view.cols)) / 2)
        return Invalid("the quiet zone of the terminal drawing must be 0 to " +
                       std::to_string((MaxRasterSide - std::max(t.view.rows, t.view.cols)) / 2) + " modules, not " +
                       std::to_string(quiet));
    std::string line;
    for (int r = -quiet; r < t.view.rows + quiet; r += 2) {
        line.clear();
        if (options.terminalColours)
            line += Colours;
        for (int c = -quiet; c < t.view.cols + quiet; ++c) {
            const bool top = DarkInside(t.view, r, c);
            const bool bottom = DarkInside(t.view, r + 1, c);
            line += top ? (bottom ? FullBlock : UpperHalf) : (bottom ? LowerHalf : Empty);
        }
        if (options.terminalColours)
            line += Reset;
        line += '\n';
        out.put(line);
    }
    return std::nullopt;
}

} // namespace ecc200
