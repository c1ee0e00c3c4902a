// libFuzzer target: arbitrary bytes (0 to 4,200) through the C++ API and the
// exported KZPB7bitpattern_datamatrix, with every invariant of
// tests/support/symbol_checks.h checked on every input. Any failed check
// prints what failed and aborts, which libFuzzer reports as a finding.
#include "support/symbol_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {
constexpr std::size_t MaxFuzzInput = 4200;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > MaxFuzzInput)
        return -1; // not added to the corpus
    const std::string failure = ecc200::test::CheckInput(std::span(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "invariant broken for %zu bytes: %s\n", size, failure.c_str());
        std::abort();
    }
    return 0;
}
