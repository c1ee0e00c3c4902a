// The command line of ecc200, parsed with CLI11 and checked.
//
// ParseOptions(argc, argv): the options, with every number finite and in
// range (module size and dpi > 0, margins >= 0, all representable as float);
// --help and --version print to standard output and give no value (exit 0).
// Anything wrong throws Failure(Usage) with a one-line message.
#pragma once

#include "cli/encode.h"
#include "cli/outputs/output.h"

#include <optional>
#include <string>

namespace ecc200::cli {

struct Options {
    std::optional<std::string> data; // DATA on the command line
    std::string inputFile;           // -i; empty when not given
    std::string output;              // -o; empty: the terminal drawing on standard output
    std::optional<Format> format;    // --format
    OutputSettings outputSettings;
    EncodeSettings encodeSettings;
    bool info = false;
    // --batch
    std::string batchFile;
    bool nulSeparated = false;
    int zeroPad = 0;
    bool failFast = false;
    int jobs = 0; // 0: one per core
};

std::optional<Options> ParseOptions(int argc, char** argv);

} // namespace ecc200::cli
