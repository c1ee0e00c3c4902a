// The words of --help around CLI11's option list, and its arrangement: one
// line an option, at most 80 columns, in the groups of OptionGroups (the long
// explanations are in docs/ecc200.1).
//
// ArrangeHelp(app), called once every option is defined, when the help is
// about to be shown (cli/options.cpp: not on other runs): puts each option in
// its group by the table in cli/help.cpp (keyed by the option's first long
// name; an option without a row keeps the group it was given) and gives the
// app the formatter that lays the groups out in that order. A new option
// needs one row there; tests/cli/help_test.cpp holds every option to a group
// and every line to 80 columns.
#pragma once

#include <array>
#include <string_view>

namespace CLI {
class App;
}

namespace ecc200::cli {

// The groups of --help, in their order.
inline constexpr std::array<std::string_view, 7> OptionGroups = {
    "Input",                                                     // where the data come from, tilde escapes
    "Message (GS1, ECI, reader programming, structured append)", // what the data mean
    "Symbol (size and encodation)",                              // the symbol that carries them
    "Output",                                                    // the file and its format
    "Page (millimetres, or whole pixels with --scale)",          // the drawing's size and colours
    "Batch (one symbol per line of a list)",                     // --batch and what goes with it
    "General",                                                   // --help, --version
};

void ArrangeHelp(CLI::App& app);

inline constexpr std::string_view HelpDescription =
    "ecc200: encode data as a Data Matrix ECC 200 symbol (ISO/IEC 16022).\n"
    "The data are DATA, -d DATA, -i FILE, or standard input when it is a pipe or\n"
    "a file (one final line end dropped). Without -o the symbol is drawn on the\n"
    "terminal. Every option at length: man ecc200 (docs/ecc200.1).";

inline constexpr std::string_view HelpFooter =
    "Examples:\n"
    "  ecc200 'Hello, world'                      draw on the terminal\n"
    "  ecc200 -o label.png --dpi 600 ABC123       a 600 dpi PNG\n"
    "  ecc200 -o l.png --scale 4 --fg 1a237e ABC  4 pixels a module, dark blue\n"
    "  ecc200 -o l.zpl --dpi 8dpmm --module-size 15mil LOT4711   a 203 dpi label\n"
    "  echo ABC123 | ecc200 --verify -o l.pdf     decoded before it is kept\n"
    "  ecc200 --batch ids.txt -o labels.pdf       one PDF, a page per line\n"
    "  ecc200 --gs1 -o pack.png '[01]09506000134352[17]201225[10]ABC123'\n"
    "  ecc200 --to-digital-link https://example.com '[01]09506000134352'\n"
    "\n"
    "Exit status: 0 done, 1 the data do not fit or are invalid, 2 bad usage,\n"
    "3 input or output failed, 4 a symbol did not read back (--verify).";

} // namespace ecc200::cli
