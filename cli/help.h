// The words of --help around CLI11's option list (docs/ecc200.1 says the same
// at more length).
#pragma once

#include <string_view>

namespace ecc200::cli {

inline constexpr std::string_view HelpDescription =
    "ecc200: encode DATA as a Data Matrix ECC 200 symbol (ISO/IEC 16022), the smallest of the\n"
    "24 square sizes 10 x 10 .. 144 x 144 that holds it (see Sizes for rectangles). The data are\n"
    "DATA, -d DATA, -i FILE, or standard input when it is a pipe or a file (one final line end\n"
    "dropped); empty data are an error. Every byte is encoded as it stands; --tilde reads ~ddd\n"
    "as the byte ddd (000-127).\n"
    "Without -o the symbol is drawn on the terminal, quiet zone included.";

inline constexpr std::string_view HelpFooter =
    "Formats: png (1-bit or 8-bit grey, a palette in other colours, the resolution stored),\n"
    "svg, eps, ps, pdf (sized in millimetres, dark runs merged into one path), pbm (P4, or P1\n"
    "with --plain), txt (the bit pattern, rows of 0/1), terminal (half blocks), zpl (a ZPL II\n"
    "label for a printer of --dpi), bmp (1 or 8 bits), tif/tiff (CCITT Group 4), gif.\n"
    "\n"
    "Page: millimetres by default (--module-size, --margin-x, --margin-y: 0.33, 0.33mm, 13mil,\n"
    "0.013in), drawn in whole dots at --dpi (300, 300dpi, 12dpmm) in every format; --pixel-rule\n"
    "kzpb7 draws images exactly as KZPB7createCode. Or --scale N whole pixels a module with\n"
    "--quiet-zone M modules (default 2). A module under one dot is an error; a quiet zone under\n"
    "one module a warning. --fg/--bg RRGGBB[AA] (alpha 00: transparent) or C,M,Y,K percent (EPS,\n"
    "PS, PDF); --rotate 90|180|270 turns every format; --ink-spread F and --dots [D] shape the\n"
    "dark modules.\n"
    "\n"
    "--verify: every symbol is decoded by zxing-cpp (from a drawing at two pixels a module, in\n"
    "the output's colours) and libdmtx (from its modules; zxing-cpp alone for DMRE, which libdmtx\n"
    "does not read) before its file is written; one that does not read back byte for byte is an\n"
    "error (status 4) and no file is kept. Not with --gs1, --eci, --utf8, --reader-programming\n"
    "or --structured-append.\n"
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
    "{n} is the line number and {data} the data made safe for a file name, e.g. -o 'label-{n}.png'\n"
    "--zero-pad 5, or one PDF or PostScript file (-o labels.pdf, labels.ps) with a page per line.\n"
    "A line that does not fit, or is blank (unless --skip-blank), is reported and the rest carry\n"
    "on unless --fail-fast.\n"
    "\n"
    "Examples:\n"
    "  ecc200 'Hello, world'                       draw on the terminal\n"
    "  ecc200 -o label.png --dpi 600 ABC123        600 dpi PNG\n"
    "  ecc200 -o l.zpl --dpi 8dpmm --module-size 15mil LOT4711   ZPL for a 203 dpi printer\n"
    "  ecc200 -o l.png --scale 4 --fg 1a237e ABC   4 pixels a module, dark blue\n"
    "  ecc200 --shape rect -o part.png SN1234      the smallest rectangle\n"
    "  echo ABC123 | ecc200 --verify -o l.pdf      PDF of the piped line, decoded first\n"
    "  ecc200 --batch ids.txt -o labels.pdf        one PDF, a page per line\n"
    "  ecc200 --gs1 -o pack.png '[01]09506000134352[17]201225[10]ABC123[21]12345'\n"
    "                                              GS1 DataMatrix, checked element strings\n"
    "  ecc200 --structured-append 0 -i big.txt -o 'part-{n}.png'   one message over several symbols\n"
    "\n"
    "Exit status: 0 done, 1 the data do not fit or are invalid GS1 data, 2 bad usage, 3 input or output\n"
    "failed, 4 a symbol did not read back (--verify).";

} // namespace ecc200::cli
