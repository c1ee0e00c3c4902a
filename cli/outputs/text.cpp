// The module-level outputs: the bit pattern as text, and the terminal drawing,
// both of the symbol as turned.
#include "cli/outputs/output.h"

namespace ecc200::cli {

namespace {

// Two modules of quiet zone: ISO/IEC 16022 asks for one; phone cameras find
// the symbol more easily with two.
constexpr int QuietZone = 2;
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

void WriteTxt(const Symbol& symbol, const Layout& layout, Sink& sink)
{
    const Turned turned(symbol, layout);
    const ModuleView& view = turned.view;
    for (int r = 0; r < view.rows; ++r) {
        for (int c = 0; c < view.cols; ++c)
            sink.put(view.dark(r, c) ? '1' : '0');
        sink.put('\n');
    }
}

int TerminalColumns(const Symbol& symbol, const Layout& layout)
{
    const bool quarter = static_cast<int>(layout.rotation) % 2 == 1;
    return (quarter ? symbol.rows : symbol.cols) + 2 * QuietZone;
}

void WriteTerminal(const Symbol& symbol, const OutputSettings& settings, Sink& sink)
{
    const Turned turned(symbol, settings.layout);
    const ModuleView& view = turned.view;
    for (int r = -QuietZone; r < view.rows + QuietZone; r += 2) {
        if (settings.terminalColours)
            sink.put(Colours);
        for (int c = -QuietZone; c < view.cols + QuietZone; ++c) {
            const bool top = DarkInside(view, r, c);
            const bool bottom = DarkInside(view, r + 1, c);
            sink.put(top ? (bottom ? FullBlock : UpperHalf) : (bottom ? LowerHalf : Empty));
        }
        if (settings.terminalColours)
            sink.put(Reset);
        sink.put('\n');
    }
}

} // namespace ecc200::cli
