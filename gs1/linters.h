// The content checks of GS1 element strings ("linters"), one per procedure
// the GS1 Barcode Syntax Dictionary names (gs1/dictionary.h).
//
// RunLinter(linter, data) checks one component's data, whose length and
// character set are already known to be right. It returns nothing when the
// data pass, or the rule they break as a phrase for people ("check digit
// should be 3, not 2", "month 13 does not exist") with the 0-based offset of the
// character at fault within the component. Pure; may throw std::bad_alloc.
#pragma once

#include "gs1/dictionary.h"

#include <optional>
#include <string>
#include <string_view>

namespace ecc200 {

struct Gs1Problem {
    std::string rule;
    int offset = 0;
};

std::optional<Gs1Problem> RunLinter(Gs1Linter linter, std::string_view data);

// The GS1 mod-10 check digit of `digits` (the digits before the check digit).
int Gs1CheckDigit(std::string_view digits);

// The two check characters (CSET 32) of an alphanumeric key's `data`.
std::string Gs1CheckCharacters(std::string_view data);

} // namespace ecc200
