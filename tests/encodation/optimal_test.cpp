// The optimal encoder against the exhaustive search of tests/support: the
// same smallest size and the same codeword count on every short input over
// an alphabet that touches every scheme, and on random longer ones.
#include "encodation/optimal.h"
#include "encodation/symbol_sizes.h"
#include "support/codeword_reader.h"
#include "support/encodation_enumerator.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ecc200 {
namespace {

// Digits (pairs), capitals, small letters, X12's '*' '>' and CR, EDIFACT
// punctuation, a byte above 127 and a control byte.
constexpr std::uint8_t Alphabet[] = {'1', '2', 'A', 'a', '*', '>', '\r', '+', 0xE9, 0x01};

// Keeps the order of the table, so a capacityIndex from the encoder and one from the search name
// the same entry and can be compared directly.
std::vector<int> SquareCapacities()
{
    std::vector<int> capacities;
    for (const SymbolSize& size : SymbolSizeTable)
        capacities.push_back(size.dataCapacity);
    return capacities;
}

// Bytes 32 to 126 stand for themselves. The rest appear as \x and their decimal value, so 0xE9
// shows as \x233 and the carriage return as \x13.
std::string Printable(std::span<const std::uint8_t> bytes)
{
    std::string s;
    for (const std::uint8_t b : bytes)
        s += b >= 32 && b < 127 ? std::string(1, static_cast<char>(b)) : "\\x" + std::to_string(b);
    return s;
}

// "" when the optimal encoder agrees with the search and its codewords read back.
std::string Compare(std::span<const std::uint8_t> bytes, std::span<const int> capacities)
{
    const std::vector<Character> characters(bytes.begin(), bytes.end());
    std::vector<std::uint8_t> out;
    const OptimalResult optimal = EncodeOptimal(characters, capacities, Forced::None, out, nullptr);
    const test::Smallest oracle = test::SmallestEncodation(bytes, capacities);
    std::string failure;
    // An unreadable stream in the search is reported first, because its result could not then
    // serve as the reference. A negative index on both sides with equal counts is agreement, and
    // there is nothing to read back.
    if (oracle.unreadable != 0)
        failure = "the search wrote " + std::to_string(oracle.unreadable) + " unreadable streams";
    else if (optimal.capacityIndex != oracle.capacityIndex || optimal.usedCodewords != oracle.codewords)
        failure = "optimal: size " + std::to_string(optimal.capacityIndex) + ", " +
                  std::to_string(optimal.usedCodewords) + " codewords; search: size " +
                  std::to_string(oracle.capacityIndex) + ", " + std::to_string(oracle.codewords);
    else if (optimal.capacityIndex >= 0) {
        // Equal counts alone would not show that the codewords are right, so the message must
        // decode, give the same bytes, and end after exactly usedCodewords.
        const auto decoded = test::DecodeDataCodewords(out);
        if (!decoded || decoded->bytes != std::vector<std::uint8_t>(bytes.begin(), bytes.end()) ||
            decoded->dataCodewords != optimal.usedCodewords)
            failure = "the optimal codewords do not read back";
    }
    return failure.empty() ? "" : Printable(bytes) + ": " + failure;
}

TEST(Optimal, SameAsExhaustiveSearchOnEveryStringUpToFive)
{
    const std::vector<int> capacities = SquareCapacities();
    constexpr std::size_t Letters = sizeof Alphabet;
    int failures = 0;
    // Length 0 leaves count at 1, so the empty input is compared once.
    for (std::size_t length = 0; length <= 5; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i)
            count *= Letters;
        std::vector<std::uint8_t> bytes(length);
        // The index is read as a number in base 10, the size of the alphabet, lowest digit first.
        // At length 3, index 12 gives the digits 2, 1, 0 and so the bytes 'A', '2', '1'.
        for (std::size_t index = 0; index < count; ++index) {
            for (std::size_t i = 0, rest = index; i < length; ++i, rest /= Letters)
                bytes[i] = Alphabet[rest % Letters];
            // Each failure is counted, but only the first 20 are printed.
            if (const std::string f = Compare(bytes, capacities); !f.empty() && ++failures <= 20)
                ADD_FAILURE() << f;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Optimal, SameAsExhaustiveSearchOnRandomStringsUpToTwelve)
{
    const std::vector<int> capacities = SquareCapacities();
    // The standard fixes the sequence of mt19937 for a seed, so a failing trial comes back on the
    // next run.
    std::mt19937 random(16022);
    int failures = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        // The remainder lies in 0 to 12, so empty inputs occur here too.
        std::vector<std::uint8_t> bytes(random() % 13);
        for (std::uint8_t& b : bytes)
            b = Alphabet[random() % sizeof Alphabet];
        if (const std::string f = Compare(bytes, capacities); !f.empty() && ++failures <= 20)
            ADD_FAILURE() << f;
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace ecc200
