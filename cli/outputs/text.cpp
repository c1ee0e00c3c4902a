// The module-level outputs: the bit pattern as text, and the terminal drawing.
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

bool DarkInside(const Symbol& symbol, int row, int col)
{
    return row >= 0 && row < symbol.rows && col >= 0 && col < symbol.cols && symbol.dark(row, col);
}

} // namespace

void WriteTxt(const Symbol& symbol, Sink& sink)
{
    const std::string_view pattern = symbol.bitPattern();
    for (int r = 0; r < symbol.rows; ++r) {
        sink.put(pattern.substr(static_cast<std::size_t>(r * symbol.cols), static_cast<std::size_t>(symbol.cols)));
        sink.put('\n');
    }
}

void WriteTerminal(const Symbol& symbol, Sink& sink)
{
    for (int r = -QuietZone; r < symbol.rows + QuietZone; r += 2) {
        sink.put(Colours);
        for (int c = -QuietZone; c < symbol.cols + QuietZone; ++c) {
            const bool top = DarkInside(symbol, r, c);
            const bool bottom = DarkInside(symbol, r + 1, c);
            sink.put(top ? (bottom ? FullBlock : UpperHalf) : (bottom ? LowerHalf : Empty));
        }
        sink.put(Reset);
        sink.put('\n');
    }
}

} // namespace ecc200::cli
