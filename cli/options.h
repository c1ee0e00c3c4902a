// The command line of ecc200, parsed with CLI11 straight into the library's
// EncodeOptions and OutputOptions.
//
// ParseOptions(argc, argv): the options, every value read by its parser of
// <ecc200/options.h> (integers in decimal digits, leading zeros allowed;
// decimals finite; sizes ROWSxCOLUMNS; names, colours, rotations) and the
// encoding options checked as encode checks them; --quiet-zone sets the
// quiet zone of --scale and of the terminal drawing, and without --scale both
// margins to that many modules. --help and --version print to standard
// output and give no value (exit 0), or throw Failure(Io) when that write
// fails (standard output full, closed). Anything wrong throws Failure(Usage)
// with a one-line message: the option's name and the library's message
// ("--eci: '0x10' is not a whole number in decimal digits (0 to 999999)").
#pragma once

#include "cli/encode.h"
#include "cli/raster.h"

#include <optional>
#include <string>

namespace ecc200::cli {

enum class ColourMode { Auto, Always, Never };

struct Options {
    std::optional<std::string> data; // DATA or -d DATA on the command line
    std::string inputFile;           // -i; empty when not given
    std::string output;              // -o; empty: the terminal drawing on standard output
    std::optional<Format> format;    // --format
    Layout layout;                   // the page, its colours and the per-format settings
    Encoding encoding;
    bool info = false;
    // --to-digital-link STEM: the GS1 element strings as a Digital Link URI
    // on the stem, printed, or encoded (with -o or --info)
    std::optional<std::string> toDigitalLink;
    bool allowEmpty = false;              // --allow-empty: an empty symbol is wanted
    bool verify = false;                  // --verify
    bool werror = false;                  // --werror: a warning fails its symbol
    ColourMode colour = ColourMode::Auto; // --color, for the terminal drawing
    // --batch
    std::string batchFile;
    bool nulSeparated = false;
    int zeroPad = 0;
    bool failFast = false;
    bool skipFailed = false; // a print job: written without the lines that fail
    bool skipBlank = false;
    std::size_t resumeFrom = 1; // --resume-from: the first line encoded, numbered as in the whole list
    int jobs = 0;               // 0: one per core
    bool noSync = false;        // --no-sync: no sync of the file systems at the end
};

std::optional<Options> ParseOptions(int argc, char** argv);

} // namespace ecc200::cli
