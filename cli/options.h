// The command line of ecc200, parsed with CLI11 and checked.
//
// ParseOptions(argc, argv): the options, with every number finite and in
// range (module size and dpi > 0, margins >= 0, all representable as float;
// --scale 1..MaxScale, --quiet-zone 0..MaxQuietZone), colours RRGGBB[AA],
// --rotate a multiple of 90; --quiet-zone without --scale sets both margins
// to that many modules;
// --help and --version print to standard output and give no value (exit 0).
// Anything wrong throws Failure(Usage) with a one-line message.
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
    EncodeSettings encodeSettings;
    bool info = false;
    bool allowEmpty = false;              // --allow-empty: an empty symbol is wanted
    bool verify = false;                  // --verify
    ColourMode colour = ColourMode::Auto; // --color, for the terminal drawing
    // --batch
    std::string batchFile;
    bool nulSeparated = false;
    int zeroPad = 0;
    bool failFast = false;
    bool skipBlank = false;
    int jobs = 0;        // 0: one per core
    bool noSync = false; // --no-sync: no sync of the file systems at the end
};

std::optional<Options> ParseOptions(int argc, char** argv);

} // namespace ecc200::cli
