// What the files of the C API share: the symbol behind the opaque
// handle and the writing of a call's status and message.
#pragma once

#include <ecc200/ecc200.h>
#include <ecc200/ecc200_c.h>

#include <optional>
#include <span>
#include <string>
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

// The one mapping of the ABI onto EncodeOptions: every field the header
// describes, each value it forbids refused with the field's name.
Result<EncodeOptions> Translate(const ecc200_options& in) noexcept;

// The status of a C++ Error's code.
ecc200_status StatusOf(ErrorCode code) noexcept;

// The checks of the option structs' fields, each refusal naming the field
// (InvalidOption; may throw std::bad_alloc): an enum's value of 0 .. last
// ("shape: 9 is none of ECC200_SHAPE_*"), a switch, reserved fields not
// zero, and a library check's Error behind the field's name.
std::optional<Error> CheckChoice(const char* field, int value, int last, const char* names);
std::optional<Error> CheckSwitch(const char* field, int value);
std::optional<Error> CheckReserved(std::span<const int> reserved);
template <class T> std::optional<Error> Named(const std::string& field, const Result<T>& checked)
{
    if (checked)
        return std::nullopt;
    return Error{checked.error().code, field + ": " + checked.error().message};
}

} // namespace ecc200
