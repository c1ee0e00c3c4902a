// The words of --help around CLI11's option list (docs/ecc200.1 says the same
// at more length).
#pragma once

#include <string_view>

namespace ecc200::cli {

inline constexpr std::string_view HelpDescription =
    "ecc200: encode DATA (default \"Datamatrix\") as a Data Matrix ECC 200 symbol (ISO/IEC 16022),\n"
    "the smallest of the 24 square sizes 10 x 10 .. 144 x 144 that holds it (see Size for rectangles).\n"
    "Tilde escapes apply: ~ddd writes the byte ddd (000-127); write a tilde as ~126, or use --no-tilde.\n"
    "Without -o the symbol is drawn on the terminal, quiet zone included.";

inline constexpr std::string_view HelpFooter =
    "Formats: png (1-bit or 8-bit grey, the resolution stored), svg (sized in millimetres),\n"
    "pbm (P4, or P1 with --plain), txt (the bit pattern, rows of 0/1), terminal (half blocks).\n"
    "\n"
    "--dm144: 144 x 144 symbols carry ten interleaved blocks, and readers disagree on the order of\n"
    "their check words. iso is the order of ISO/IEC 16022; industry is what many readers in the\n"
    "field expect. Other sizes are the same either way. If a reader fails only on the largest\n"
    "symbol, try the other order.\n"
    "\n"
    "Sizes: --shape rect takes the rectangles 8x18 8x32 12x26 12x36 16x36 16x48, --shape any squares\n"
    "and rectangles (the smallest by area); --dmre adds the DMRE rectangles of ISO/IEC 21471, 8x48 ..\n"
    "26x64, which not every reader reads. --size 16x48 asks for exactly that size.\n"
    "\n"
    "--batch: one input per line (CRLF is fine) or per NUL byte with -0; -o is a pattern in which\n"
    "{n} is the line number, e.g. -o 'label-{n}.png' --zero-pad 5. A line that does not fit is\n"
    "reported and the rest carry on unless --fail-fast.\n"
    "\n"
    "Examples:\n"
    "  ecc200 'Hello, world'                    draw on the terminal\n"
    "  ecc200 -o label.png --dpi 600 ABC123     600 dpi PNG\n"
    "  ecc200 -i data.bin --no-tilde -o d.svg   bytes of a file as they stand\n"
    "  ecc200 --shape rect -o part.png SN1234   the smallest rectangle\n"
    "  ecc200 --batch ids.txt -o 'id-{n}.png'   one PNG per line\n"
    "  ecc200 --gs1 -o pack.png '[01]09506000134352[17]201225[10]ABC123[21]12345'\n"
    "                                           GS1 DataMatrix, checked element strings\n"
    "  ecc200 --structured-append 0 -i big.txt -o 'part-{n}.png'   one message over several symbols\n"
    "\n"
    "Exit status: 0 done, 1 the data do not fit or are invalid GS1 data, 2 bad usage, 3 input or output\n"
    "failed.";

} // namespace ecc200::cli
