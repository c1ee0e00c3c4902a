// The KZPB7 functions as a host sees them, through the shared library.
// ctest runs every test in a fresh process, so "at load" means what it says.
#include "support/test_support.h"
#include <ecc200/kzpb7.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using ecc200::test::Decimals;

struct Pattern {
    char* bytes;
    ~Pattern() { std::free(bytes); }
};

std::string Text(const char* s)
{
    return s;
}

TEST(Exports, DefaultsAtLoad)
{
    EXPECT_EQ(KZPB7getModuleSize(), 1.0F);
    EXPECT_EQ(KZPB7getMarginX(), 5.0F);
    EXPECT_EQ(KZPB7getMarginY(), 5.0F);
    EXPECT_EQ(Text(KZPB7getDataToEncode()), "Datamatrix");
    EXPECT_EQ(KZPB7getSymbolRows(), 0);
    EXPECT_EQ(KZPB7getSymbolCols(), 0);
}

TEST(Exports, SettersStoreEveryValue)
{
    KZPB7setModuleSize(-1.0F);
    EXPECT_EQ(KZPB7getModuleSize(), -1.0F);
    KZPB7setMarginX(INFINITY);
    EXPECT_EQ(KZPB7getMarginX(), INFINITY);
    KZPB7setMarginY(NAN);
    EXPECT_TRUE(std::isnan(KZPB7getMarginY()));
    KZPB7resetToDefaults();
    EXPECT_EQ(KZPB7getModuleSize(), 1.0F);
    EXPECT_EQ(KZPB7getMarginX(), 5.0F);
    EXPECT_EQ(KZPB7getMarginY(), 5.0F);
}

TEST(Exports, DataStorageLimitAndStableAddress)
{
    char* const buffer = KZPB7getDataToEncode();
    std::string longest(4094, 'x');
    KZPB7setDataToEncode(longest.data());
    EXPECT_EQ(KZPB7getDataToEncode(), buffer);
    EXPECT_EQ(Text(buffer), longest);

    std::string tooLong(4095, 'y');
    KZPB7setDataToEncode(tooLong.data());
    EXPECT_EQ(Text(buffer), longest);
    KZPB7setDataToEncode(nullptr);
    EXPECT_EQ(Text(buffer), longest);

    char empty[] = "";
    KZPB7setDataToEncode(empty);
    EXPECT_EQ(Text(buffer), "");
    EXPECT_EQ(buffer[1], '\0'); // the whole buffer was cleared
    KZPB7resetToDefaults();
    EXPECT_EQ(Text(buffer), "Datamatrix");
}

// The host may hand back the stored buffer itself, or a pointer into it.
TEST(Exports, DataFromInsideTheBufferIsStoredExactly)
{
    struct Case {
        const char* name;
        int offset; // into the stored buffer
        std::string expected;
    };
    const Case cases[] = {
        {"TheBufferItself", 0, "Data to keep, 0123456789"},
        {"SixBytesIn", 6, "o keep, 0123456789"},
        {"TheTerminator", 24, ""},
    };
    char* const buffer = KZPB7getDataToEncode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char stored[] = "Data to keep, 0123456789";
        KZPB7setDataToEncode(stored);
        KZPB7setDataToEncode(buffer + c.offset);
        EXPECT_EQ(KZPB7getDataToEncode(), buffer);
        EXPECT_EQ(Text(buffer), c.expected);
        // Everything after the text is cleared.
        EXPECT_EQ(std::string(buffer + c.expected.size(), 40), std::string(40, '\0'));
    }
    KZPB7resetToDefaults();
}

TEST(Exports, BitPatternOfTheExamples)
{
    char digits[] = "123456";
    Pattern p{KZPB7bitpattern_datamatrix(digits)};
    ASSERT_NE(p.bytes, nullptr);
    EXPECT_EQ(KZPB7getSymbolRows(), 10);
    EXPECT_EQ(KZPB7getSymbolCols(), 10);
    EXPECT_EQ(std::string(p.bytes, 100), "1010101010110010110111000001001100011101110000100010000011111110110000"
                                         "111101100110011101001111111111");

    char data[] = "Datamatrix";
    Pattern q{KZPB7bitpattern_datamatrix(data)};
    ASSERT_NE(q.bytes, nullptr);
    EXPECT_EQ(KZPB7getSymbolRows(), 16);
    const auto read = ecc200::test::ReadCodewords({q.bytes, 256}, 16, 16);
    ASSERT_TRUE(read);
    EXPECT_EQ(Decimals(*read), "69 239 92 183 164 210 197 86 254 129 251 147 21 85 94 144 34 98 12 241 77 59 50 82");

    Pattern again{KZPB7bitpattern_datamatrix(data)};
    EXPECT_NE(again.bytes, q.bytes);
    EXPECT_EQ(std::string(again.bytes, 256), std::string(q.bytes, 256));
}

TEST(Exports, FailuresKeepTheLastSize)
{
    EXPECT_EQ(KZPB7bitpattern_datamatrix(nullptr), nullptr);
    char empty[] = "";
    Pattern p{KZPB7bitpattern_datamatrix(empty)};
    ASSERT_NE(p.bytes, nullptr);
    EXPECT_EQ(KZPB7getSymbolRows(), 10);
    const auto read = ecc200::test::ReadCodewords({p.bytes, 100}, 10, 10);
    EXPECT_EQ(Decimals(*read), "129 175 70 33 1 170 139 55");

    std::string full(3116, '4');
    Pattern big{KZPB7bitpattern_datamatrix(full.data())};
    ASSERT_NE(big.bytes, nullptr);
    EXPECT_EQ(KZPB7getSymbolRows(), 144);
    EXPECT_EQ(KZPB7getSymbolCols(), 144);

    // Past the largest symbol by a digit pair, by whole digit runs, in one
    // Base256 run, C40 and Text segment (each longer than a symbol's whole
    // codeword sequence, written in one step), and past the input limit.
    for (const std::string& bad : {std::string(3118, '4'), std::string(4095, '4'), std::string(4095, '\xff'),
                                   std::string(4095, 'A'), std::string(4095, 'a'), std::string(4096, 'A')}) {
        std::string copy = bad;
        EXPECT_EQ(KZPB7bitpattern_datamatrix(copy.data()), nullptr) << bad.size();
        EXPECT_EQ(KZPB7getSymbolRows(), 144);
        EXPECT_EQ(KZPB7getSymbolCols(), 144);
    }
    KZPB7resetToDefaults();
    EXPECT_EQ(KZPB7getSymbolRows(), 144); // the defaults leave the size alone
}

TEST(Exports, BitPatternEncodesItsArgumentNotTheStoredData)
{
    char stored[] = "stored data";
    KZPB7setDataToEncode(stored);
    char other[] = "AB";
    Pattern p{KZPB7bitpattern_datamatrix(other)};
    ASSERT_NE(p.bytes, nullptr);
    EXPECT_EQ(Text(KZPB7getDataToEncode()), "stored data");
    EXPECT_EQ(ecc200::test::ReadWithDmtx(ecc200::test::RenderModules({p.bytes, 100}, 10, 10)), "AB");
    KZPB7resetToDefaults();
}

TEST(Exports, MacroAndGs1LookingDataStayPlainAscii)
{
    // The exported functions write no macro codeword, no FNC1 and no ECI:
    // these data come out exactly as plain bytes always did.
    const std::string inputs[] = {"[)>\x1e"
                                  "05\x1d"
                                  "1JUN123\x1e\x04",
                                  "[)>\x1e"
                                  "06\x1d"
                                  "X\x1e\x04",
                                  "[01]09506000134352[10]ABC"};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        std::string text = input;
        const Pattern pattern{KZPB7bitpattern_datamatrix(text.data())};
        ASSERT_NE(pattern.bytes, nullptr);
        const int rows = KZPB7getSymbolRows(), cols = KZPB7getSymbolCols();
        const auto words =
            ecc200::test::ReadCodewords({pattern.bytes, static_cast<std::size_t>(rows * cols)}, rows, cols);
        ASSERT_TRUE(words);
        EXPECT_EQ((*words)[0], '[' + 1);
    }
}

TEST(Exports, CopyAssignmentReturnsItself)
{
    CPlomvar a, b;
    EXPECT_EQ(&(a = b), &a);
}

} // namespace
