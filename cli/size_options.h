// The tool's size options: --size RxC (exactly that size), --min-size RxC,
// --shape square|rect|any and --dmre, as the library's EncodeOptions take them.
//
// AddSizeOptions(app, given): the four options, in their own help group.
// ApplySizeOptions(given, settings): checks what was given and sets the
//   settings; throws Failure(Usage) for a size that is not RxC or not one of
//   the 48 (the message lists them), for a DMRE size without --dmre, and for
//   a minimum size that no allowed size reaches.
// SizeNames(): every size as the tool writes them, for --help and messages.
#pragma once

#include "cli/encode.h"

#include <CLI/CLI.hpp>

#include <string>

namespace ecc200::cli {

struct SizeGiven {
    std::string size;
    std::string minSize;
    std::string shape = "square";
    bool dmre = false;
};

void AddSizeOptions(CLI::App& app, SizeGiven& given);

void ApplySizeOptions(const SizeGiven& given, EncodeSettings& settings);

std::string SizeNames();

} // namespace ecc200::cli
