// Our own codeword reader on streams whose meaning ISO/IEC 16022 fixes, and on
// streams it must refuse.
#include "support/codeword_reader.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace ecc200::test {
namespace {

// Compares the codeword count as well as the bytes, since a segment ended at the wrong codeword
// could still give the right text. In EdifactUnlatchInLastValue, 4 32 223 holds the six-bit values
// 1, 2, 3, 31: "ABC" and the unlatch, with all four codewords used.
TEST(CodewordReader, ReadsEveryScheme)
{
    struct Case {
        const char* name;
        const char* codewords;
        // A std::string, so that an expected text can hold a zero byte; TextShift1Nul gives its
        // length, 6, for that reason.
        std::string bytes;
        int dataCodewords;
    };
    const Case cases[] = {
        {"DigitPairs", "142 164 186", "123456", 3},
        {"AsciiThenTextThenPads", "69 239 92 183 164 210 197 86 254 129 251 147", "Datamatrix", 9},
        {"OnlyPads", "129 175 70", "", 0},
        {"C40WithAsciiTail", "230 89 233 254 69 70", "ABCDE", 6},
        {"C40PendingShiftAtUnlatch", "230 134 42 160 161 254 98", "HELLOa", 7},
        {"C40Shift2", "230 89 233 109 18 254 34 71", "ABCDE!F", 8},
        {"C40Shift3Letter", "230 89 233 109 36 125 82 254", "ABCDEFGa", 8},
        {"TextShift1Nul", "239 89 233 109 17 254 1", std::string("abcde\0", 6), 7},
        {"TextShift3Capitals", "239 89 233 109 19 6 147 12 251 25 86 13 115 44 25 254", "abcdeABCDEFGH", 16},
        {"UpperShift", "235 106", "\xe9", 2},
        {"Base256Short", "231 48 65 216 110 5", "\x80\x81\x82\x83", 6},
        {"C40EndsWithTheSymbol", "230 89 233", "ABC", 3},
        {"C40LastCodewordAscii", "230 89 233 66", "ABCA", 4},
        {"C40LastCodewordPad", "230 89 233 129", "ABC", 3},
        {"X12Capitals", "238 89 233 254", "ABC", 4},
        {"X12Specials", "238 0 43 254 66", "\r*>A", 5},
        {"X12LastCodewordDigitPair", "238 89 233 142", "ABC12", 4},
        {"EdifactUnlatchInLastValue", "240 4 32 223", "ABC", 4},
        {"EdifactUnlatchAfterOneValue", "240 5 240 66", "AA", 4},
        {"EdifactTwoLeftAreAscii", "240 4 32 196 66 67", "ABCDAB", 6},
        {"EdifactOneLeftIsPad", "240 4 32 196 129", "ABCD", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodeDataCodewords(Codewords(c.codewords));
        // Leaves the test at once, because the lines below dereference the result.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(std::string(decoded->bytes.begin(), decoded->bytes.end()), c.bytes);
        EXPECT_EQ(decoded->dataCodewords, c.dataCodewords);
    }
}

TEST(CodewordReader, Base256LongLengthUnrandomised)
{
    // 250 bytes of 128: 231, then two length codewords, then the bytes, each
    // randomised by its position.
    std::vector<std::uint8_t> stream = Codewords("231 38 193");
    // Data starts at position 4, behind the latch and two length codewords. Those hold 250 + 44 -
    // 256 = 38 and 0 + 193 = 193.
    for (int position = 4; position < 4 + 250; ++position) {
        const int pseudoRandom = (149 * position) % 255 + 1;
        // Position 4 has the number 87 and gives 215; position 5 has 236, and 364 wraps to 108.
        stream.push_back(static_cast<std::uint8_t>((128 + pseudoRandom) % 256));
    }
    const auto decoded = DecodeDataCodewords(stream);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->bytes, std::vector<std::uint8_t>(250, 128));
}

// In WrongSecondPad the codeword at position 3 would have to be 70. C40UpperShiftAtEnd carries 1,
// 30, 0, so Upper Shift still waits for its character at the unlatch. Base256PastTheEnd states 60
// - 44 = 16 bytes with two left.
TEST(CodewordReader, RefusesWhatThisLibraryNeverWrites)
{
    struct Case {
        const char* name;
        const char* codewords;
    };
    const Case cases[] = {
        {"WrongSecondPad", "1 129 1"},
        {"C40UpperShiftAtEnd", "230 10 241 254"},
        {"TripletOutOfRange", "230 250 1 254"},
        {"X12TripletOutOfRange", "238 250 1 254"},
        {"EdifactThenBadAscii", "240 4 32 196 0"},
        {"Fnc1", "232 66"},
        {"UpperShiftBeforeDigitPair", "235 142"},
        {"UpperShiftAtEnd", "66 235"},
        {"Base256PastTheEnd", "231 60 1 2"},
        {"ZeroCodeword", "0"},
        {"UnlatchInAscii", "66 254"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeDataCodewords(Codewords(c.codewords)));
    }
}

} // namespace
} // namespace ecc200::test
