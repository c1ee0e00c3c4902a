// The UTF-8 every face that takes text is held to (the tool's --utf8, the C
// API and Python with ECI 26): text passes and is read back as it went in;
// each way bytes break RFC 3629 is refused with the library's one message.
// The stage's own table (tests/text/text_test.cpp) walks every edge.
#pragma once

#include <string>
#include <vector>

namespace ecc200::test {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::string fault; // the library's message; "" for text
};

inline const std::vector<Utf8Case>& Utf8Cases()
{
    static const std::vector<Utf8Case> cases = {
        {"Text", "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80", ""},
        {"Last", "\xF4\x8F\xBF\xBF", ""},
        {"Surrogate", "a\xED\xA0\x80", "not UTF-8 as ECI 26 declares: ED A0 80 is U+D800, a surrogate (byte 2)"},
        {"OverlongOfThree", "\xE0\x80\x80",
         "not UTF-8 as ECI 26 declares: E0 80 80 is an overlong form of U+0000 (byte 1)"},
        {"OverlongOfFour", "\xF0\x80\x80\x80",
         "not UTF-8 as ECI 26 declares: F0 80 80 80 is an overlong form of U+0000 (byte 1)"},
        {"AboveU10FFFF", "\xF4\x90\x80\x80",
         "not UTF-8 as ECI 26 declares: F4 90 80 80 is U+110000, above U+10FFFF (byte 1)"},
        {"LoneContinuation", "ab\x80",
         "not UTF-8 as ECI 26 declares: 80 is a continuation byte with no lead byte before it (byte 3)"},
        {"CutShort", "\xE2\x82", "not UTF-8 as ECI 26 declares: E2 82 is cut short: E2 begins 3 bytes (byte 1)"},
        {"NeverInUtf8", "\xC3\xA9\xFF", "not UTF-8 as ECI 26 declares: FF is never part of UTF-8 (byte 3)"},
    };
    return cases;
}

} // namespace ecc200::test
