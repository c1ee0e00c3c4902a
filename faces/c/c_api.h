// What the two files of the C API share: the symbol behind the opaque
// handle and the writing of a call's status and message.
#pragma once

#include <ecc200/ecc200.h>
#include <ecc200/ecc200_c.h>

#include <vector>

struct ecc200_symbol {
    ecc200::Symbol symbol;
    std::vector<unsigned char> modules; // 0/1 a module, as the C API hands them out
};

namespace ecc200 {

// Writes status and message into *error (when given); returns status.
ecc200_status Report(ecc200_error* error, ecc200_status status, const char* message) noexcept;
// The status of a C++ error, reported with its message.
ecc200_status Report(ecc200_error* error, const Error& failure) noexcept;

} // namespace ecc200
