// The optimal encoder against its plain form (tests/support/plain_optimal.h)
// on long inputs, where the exhaustive search cannot go: runs of every class
// of character, short and long (the long ones stepped over by the fast road),
// and inputs of one class alone, in every encodation, shape and end of data,
// by both kernels (vectors where this CPU has them, and the portable one).
// The same size and the same codeword count every time, and codewords that
// read back to the input.
#include "encodation/optimal/optimal.h"
#include "sizes/symbol_sizes.h"
#include "support/codeword_reader.h"
#include "support/plain_optimal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ecc200 {
namespace {

struct Class {
    const char* name;
    std::string alphabet;
};

std::string Range(int first, int last)
{
    std::string s;
    for (int c = first; c <= last; ++c)
        s += static_cast<char>(c);
    return s;
}

const Class Classes[] = {
    {"digits", "0123456789"},           {"capitals", Range('A', 'Z')},
    {"small letters", Range('a', 'z')}, {"X12", "*>\r 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"EDIFACT", Range(32, 94)},         {"bytes 128-255", Range(128, 255)},
    {"control", Range(1, 31)},          {"printable", Range(32, 126)},
    {"any byte", Range(0, 255)},
};

// Runs of random classes, most short, some long enough to be stepped over.
std::vector<std::uint8_t> RandomRuns(std::mt19937& random, int length, bool gs1)
{
    std::vector<std::uint8_t> bytes;
    while (static_cast<int>(bytes.size()) < length) {
        const Class& c = Classes[random() % std::size(Classes)];
        const int run = random() % 4 == 0 ? 60 + static_cast<int>(random() % 300) : 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < run && static_cast<int>(bytes.size()) < length; ++i)
            bytes.push_back(static_cast<std::uint8_t>(c.alphabet[random() % c.alphabet.size()]));
        if (gs1 && random() % 3 == 0)
            bytes.push_back(GroupSeparator); // FNC1
    }
    return bytes;
}

std::vector<int> CapacitiesOf(Shape shape, bool dmre)
{
    std::vector<int> capacities;
    const SizeList allowed = AllowedSizes({.shape = shape, .dmre = dmre});
    for (const SymbolSize* size : allowed.list())
        capacities.push_back(size->dataCapacity);
    capacities.push_back(1 << 30); // as the messages count what they need
    return capacities;
}

struct Road {
    OptimalResult result;
    std::vector<std::uint8_t> out;
};

// "" when the fast road agrees with the plain one and reads back.
std::string CompareWith(OptimalKernel kernel, const std::vector<std::uint8_t>& bytes, bool gs1, Forced forced,
                        std::span<const int> capacities, bool endOfData)
{
    Road fast, plain;
    // GS1 data open with FNC1, which also puts codewords before the input.
    if (gs1)
        fast.out = plain.out = {Fnc1};
    const Characters input{bytes, gs1};
    fast.result = AppendOptimal(input, capacities, forced, fast.out, nullptr, endOfData, kernel);
    plain.result = test::PlainAppendOptimal(input, capacities, forced, plain.out, nullptr, endOfData);
    if (fast.result.capacityIndex != plain.result.capacityIndex ||
        fast.result.usedCodewords != plain.result.usedCodewords)
        return "fast: size " + std::to_string(fast.result.capacityIndex) + ", " +
               std::to_string(fast.result.usedCodewords) + " codewords; plain: size " +
               std::to_string(plain.result.capacityIndex) + ", " + std::to_string(plain.result.usedCodewords);
    if (fast.result.capacityIndex < 0)
        return "";
    if (const int capacity = capacities[static_cast<std::size_t>(fast.result.capacityIndex)];
        capacity <= MaxDataCodewords)
        PadToCapacity(fast.out, capacity);
    const auto decoded = test::DecodeMessageCodewords(fast.out);
    if (!decoded || decoded->bytes != bytes)
        return "the fast road's codewords do not read back";
    return "";
}

std::string Compare(const std::vector<std::uint8_t>& bytes, bool gs1, Forced forced, std::span<const int> capacities,
                    bool endOfData)
{
    for (const OptimalKernel kernel : {OptimalKernel::Fastest, OptimalKernel::Portable})
        if (std::string f = CompareWith(kernel, bytes, gs1, forced, capacities, endOfData); !f.empty())
            return (kernel == OptimalKernel::Fastest ? "fastest kernel: " : "portable kernel: ") + f;
    return "";
}

TEST(FastRoad, SameAsPlainRoadOnLongRandomRuns)
{
    struct Case {
        const char* name;
        Forced forced;
        Shape shape;
        bool dmre, gs1, endOfData;
    };
    const Case cases[] = {
        {"Squares", Forced::None, Shape::Square, false, false, true},
        {"AnyShapeAndDmre", Forced::None, Shape::Any, true, false, true},
        {"Gs1", Forced::None, Shape::Square, false, true, true},
        {"MoreFollows", Forced::None, Shape::Square, false, false, false},
        {"Ascii", Forced::Ascii, Shape::Square, false, false, true},
        {"C40", Forced::C40, Shape::Square, false, false, true},
        {"Text", Forced::Text, Shape::Rectangle, false, false, true},
        {"X12", Forced::X12, Shape::Square, false, false, true},
        {"Edifact", Forced::Edifact, Shape::Square, false, true, true},
        {"Base256", Forced::Base256, Shape::Square, false, false, true},
    };
    std::mt19937 random(21471);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> capacities = CapacitiesOf(c.shape, c.dmre);
        int failures = 0;
        for (int trial = 0; trial < 40; ++trial) {
            const int length =
                trial < 20 ? 20 + static_cast<int>(random() % 200) : 200 + static_cast<int>(random() % 1400);
            const std::vector<std::uint8_t> bytes = RandomRuns(random, length, c.gs1);
            if (const std::string f = Compare(bytes, c.gs1, c.forced, capacities, c.endOfData);
                !f.empty() && ++failures <= 5)
                ADD_FAILURE() << "length " << bytes.size() << ", trial " << trial << ": " << f;
        }
        EXPECT_EQ(failures, 0);
    }
}

// One long run of each class with every stretch around it: the stepped-over
// middle meets what comes before and after it at every phase.
TEST(FastRoad, SameAsPlainRoadAroundOneLongRun)
{
    std::mt19937 random(16022);
    const std::vector<int> capacities = CapacitiesOf(Shape::Square, false);
    for (const Class& run : Classes) {
        SCOPED_TRACE(run.name);
        int failures = 0;
        for (const Class& around : Classes) {
            for (int trial = 0; trial < 6; ++trial) {
                std::vector<std::uint8_t> bytes;
                const auto add = [&](const Class& c, int count) {
                    for (int i = 0; i < count; ++i)
                        bytes.push_back(static_cast<std::uint8_t>(c.alphabet[random() % c.alphabet.size()]));
                };
                add(around, static_cast<int>(random() % 8));
                add(run, 80 + static_cast<int>(random() % 300));
                add(around, static_cast<int>(random() % 8));
                if (const std::string f = Compare(bytes, false, Forced::None, capacities, true);
                    !f.empty() && ++failures <= 5)
                    ADD_FAILURE() << "around " << around.name << ", length " << bytes.size() << ": " << f;
            }
        }
        EXPECT_EQ(failures, 0);
    }
}

// Inputs of one class alone, short and long (digits alone are stepped over
// to the end), more to follow or not, with FNC1 before them or not.
TEST(FastRoad, SameAsPlainRoadOnOneClassAlone)
{
    std::mt19937 random(2024);
    const std::vector<int> capacities = CapacitiesOf(Shape::Square, false);
    for (const Class& alone : Classes) {
        SCOPED_TRACE(alone.name);
        int failures = 0;
        for (const int length : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 22, 47, 80, 161, 998}) {
            std::vector<std::uint8_t> bytes;
            for (int i = 0; i < length; ++i)
                bytes.push_back(static_cast<std::uint8_t>(alone.alphabet[random() % alone.alphabet.size()]));
            for (const bool gs1 : {false, true})
                for (const bool endOfData : {true, false})
                    if (const std::string f = Compare(bytes, gs1, Forced::None, capacities, endOfData);
                        !f.empty() && ++failures <= 5)
                        ADD_FAILURE() << "length " << length << (gs1 ? ", GS1" : "")
                                      << (endOfData ? "" : ", more follows") << ": " << f;
        }
        EXPECT_EQ(failures, 0);
    }
}

} // namespace
} // namespace ecc200
