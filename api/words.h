// What the option parsers of api/ share (api/options.cpp, api/units.cpp):
// SameWord compares ASCII words in either case; Guarded(make) gives make()'s
// result, or OutOfMemory when memory runs out on the way.
#pragma once

#include <ecc200/ecc200.h>

#include <new>
#include <string_view>

namespace ecc200 {

inline bool SameWord(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

template <class Make> auto Guarded(Make&& make) noexcept -> decltype(make())
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

} // namespace ecc200
