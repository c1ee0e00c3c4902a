// The C API's conversions of the data profiles (ecc200_c.h): GS1 Digital
// Link URIs both ways and the HIBC message, each the C++ API's function with
// its result in a new string.
#include "faces/c/c_api.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace ecc200 {

namespace {

// A converted text into *result (a new string, NUL-terminated) and *size,
// or its error.
ecc200_status Hand(const Result<std::string>& converted, char** result, size_t* size, ecc200_error* error) noexcept
{
    if (!converted)
        return Report(error, converted.error());
    auto* buffer = static_cast<char*>(std::malloc(converted->size() + 1));
    if (!buffer)
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    std::memcpy(buffer, converted->c_str(), converted->size() + 1);
    *result = buffer;
    if (size)
        *size = converted->size();
    return Report(error, ECC200_OK, "");
}

// A URI's element strings, bracketed.
Result<std::string> ElementStrings(std::string_view uri) noexcept
{
    try {
        auto link = readGs1DigitalLink(uri);
        if (!link)
            return link.error();
        return std::move(link->elementStrings);
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

// The arguments every conversion checks; ECC200_OK when they are good.
ecc200_status CheckArguments(const char* data, size_t length, char** result, ecc200_error* error) noexcept
{
    if (!result)
        return Report(error, ECC200_INVALID_ARGUMENT, "no place for the result (result is NULL)");
    *result = nullptr;
    if (!data && length != 0)
        return Report(error, ECC200_INVALID_ARGUMENT, "data is NULL with a length above 0");
    return ECC200_OK;
}

// The C++ options of a C struct (NULL: the defaults).
Result<EncodeOptions> OptionsOf(const ecc200_options* options) noexcept
{
    const ecc200_options defaults{};
    return Translate(options ? *options : defaults);
}

std::string_view Text(const char* data, size_t length) noexcept
{
    return length == 0 ? std::string_view() : std::string_view(data, length);
}

} // namespace

} // namespace ecc200

using ecc200::Report;

extern "C" {

ecc200_status ecc200_gs1_digital_link_uri(const char* data, size_t length, const char* stem,
                                          const ecc200_options* options, char** result, size_t* size,
                                          ecc200_error* error)
{
    if (const ecc200_status bad = ecc200::CheckArguments(data, length, result, error); bad != ECC200_OK)
        return bad;
    if (!stem)
        return Report(error, ECC200_INVALID_ARGUMENT, "stem is NULL");
    const auto translated = ecc200::OptionsOf(options);
    if (!translated)
        return Report(error, translated.error());
    return ecc200::Hand(ecc200::gs1DigitalLinkUri(ecc200::Text(data, length), stem, *translated), result, size, error);
}

ecc200_status ecc200_gs1_digital_link_elements(const char* data, size_t length, char** result, size_t* size,
                                               ecc200_error* error)
{
    if (const ecc200_status bad = ecc200::CheckArguments(data, length, result, error); bad != ECC200_OK)
        return bad;
    return ecc200::Hand(ecc200::ElementStrings(ecc200::Text(data, length)), result, size, error);
}

ecc200_status ecc200_hibc_message(const char* data, size_t length, const ecc200_options* options, char** result,
                                  size_t* size, ecc200_error* error)
{
    if (const ecc200_status bad = ecc200::CheckArguments(data, length, result, error); bad != ECC200_OK)
        return bad;
    const auto translated = ecc200::OptionsOf(options);
    if (!translated)
        return Report(error, translated.error());
    return ecc200::Hand(ecc200::hibcMessage(ecc200::Text(data, length), *translated), result, size, error);
}

} // extern "C"
