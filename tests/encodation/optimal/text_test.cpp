// The optimal encoder for text (encodation/optimal/text.h) against the
// exhaustive search over splits, character sets and encodations
// (tests/support/encodation_enumerator.h): the same size and codeword count
// on every text of one to three characters over an alphabet of scripts that
// different sets carry, and codewords that read, each designator where the
// text switches sets.
#include "encodation/charsets/character_sets.h"
#include "encodation/optimal/text.h"
#include "sizes/symbol_sizes.h"
#include "support/codeword_reader.h"
#include "support/encodation_enumerator.h"

#include <gtest/gtest.h>

#include <string>

namespace ecc200 {
namespace {

// ASCII letter and digit, Latin-1, Cyrillic, a CJK ideograph, the euro sign
// (in some single-byte sets at different bytes), Hebrew.
constexpr char32_t Alphabet[] = {U'a', U'1', U'é', U'Ж', U'中', U'€', U'ש'};

std::vector<int> SquareCapacities()
{
    std::vector<int> capacities;
    for (const SymbolSize& size : SquareSizes)
        capacities.push_back(size.dataCapacity);
    return capacities;
}

std::string Shown(std::span<const char32_t> text)
{
    std::string s;
    for (const char32_t c : text) {
        std::uint8_t bytes[4];
        s.append(reinterpret_cast<const char*>(bytes),
                 static_cast<std::size_t>(EncodeCodePoint(CharacterSet::Utf8, c, bytes)));
    }
    return s;
}

// "" when the encoder agrees with the search and its codewords read.
std::string Compare(std::span<const char32_t> text, std::span<const int> capacities)
{
    std::vector<std::uint32_t> offsets;
    for (std::size_t k = 0; k <= text.size(); ++k)
        offsets.push_back(static_cast<std::uint32_t>(k));
    std::vector<std::uint8_t> out;
    const OptimalResult r = AppendOptimalText({text, offsets}, capacities, out, nullptr, true);
    const test::Smallest oracle = test::SmallestTextEncodation(text, capacities);
    std::string failure;
    if (oracle.unreadable != 0)
        failure = "the search wrote " + std::to_string(oracle.unreadable) + " unreadable streams";
    else if (r.capacityIndex != oracle.capacityIndex || r.usedCodewords != oracle.codewords)
        failure = "encoder: size " + std::to_string(r.capacityIndex) + ", " + std::to_string(r.usedCodewords) +
                  " codewords; search: size " + std::to_string(oracle.capacityIndex) + ", " +
                  std::to_string(oracle.codewords);
    else if (r.capacityIndex >= 0) {
        PadToCapacity(out, capacities[static_cast<std::size_t>(r.capacityIndex)]);
        if (!test::DecodeMessageCodewords(out))
            failure = "the codewords do not read";
    }
    return failure.empty() ? "" : Shown(text) + ": " + failure;
}

class EveryShortText : public ::testing::TestWithParam<char32_t> {};

TEST_P(EveryShortText, SameAsExhaustiveSearch)
{
    const std::vector<int> capacities = SquareCapacities();
    constexpr std::size_t Letters = std::size(Alphabet);
    int failures = 0;
    for (std::size_t length = 1; length <= 3; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 1; i < length; ++i)
            count *= Letters;
        std::vector<char32_t> text(length, GetParam());
        for (std::size_t index = 0; index < count; ++index) {
            for (std::size_t i = 1, rest = index; i < length; ++i, rest /= Letters)
                text[i] = Alphabet[rest % Letters];
            if (const std::string f = Compare(text, capacities); !f.empty() && ++failures <= 20)
                ADD_FAILURE() << f;
        }
    }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(OptimalText, EveryShortText, ::testing::ValuesIn(Alphabet),
                         [](const auto& info) { return "StartingWithU" + std::to_string(info.param); });

} // namespace
} // namespace ecc200
