// libFuzzer target: GS1, ECI segments, structured append, reader programming
// and macro input through the C++ API, with every invariant of
// tests/support/message_checks.h checked on every input.
#include "support/message_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {
constexpr std::size_t MaxFuzzInput = 8200;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > MaxFuzzInput)
        return -1;
    const std::string failure = ecc200::test::CheckMessageInput(std::span(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "invariant broken for %zu bytes: %s\n", size, failure.c_str());
        std::abort();
    }
    return 0;
}
