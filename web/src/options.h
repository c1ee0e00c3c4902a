// The options of a JavaScript call, as the binding hands them over: one
// "name=value" line per option that the caller's object sets, under the C++
// names of EncodeOptions, OutputOptions and StructuredAppend ("gs1=true",
// "shape=rectangle", "size=16x48", "scale=4", "foreground=1a237e").
//
// ReadOptions(lines): the options, from the defaults, or InvalidOption naming
// the option and what it takes (an unknown name, a value of the wrong form or
// out of range); values are read by the library's own rules and checked again
// where they are used (ecc200::encode, the output functions).
#pragma once

#include <ecc200/ecc200.h>
#include <ecc200/output.h>

#include <string_view>

namespace ecc200::web {

struct Options {
    EncodeOptions encode;
    OutputOptions output;
    StructuredAppend append;
};

Result<Options> ReadOptions(std::string_view lines) noexcept;

// The names the binding shows for the library's enumerations.
const char* ErrorName(ErrorCode code) noexcept;
const char* SchemeName(Scheme scheme) noexcept;

} // namespace ecc200::web
