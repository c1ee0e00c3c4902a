// The options of a JavaScript call, as the binding hands them over: one
// "name=value" line per option that the caller's object sets, under the C++
// names of EncodeOptions, OutputOptions and StructuredAppend ("gs1=true",
// "shape=rectangle", "size=16x48", "scale=4", "foreground=1a237e").
//
// ReadOptions(lines): the options, from the defaults, or the Error of the
// library's parser (<ecc200/options.h>) behind the option's name ("eci:
// 1000000 is out of range (0 to 999999)"), or InvalidOption for an unknown
// name or a yes/no that is neither; values are checked again where they are
// used (ecc200::encode, the output functions).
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

} // namespace ecc200::web
