// GS1 symbols through the C++ API, judged by the independent readers.
#include "interface/ecc200.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

using test::Decimals;

const EncodeOptions Gs1{.gs1 = true};

// One accepted input, bracketed, parenthesised or raw, with the text expected from a scan.
// Brackets are gone from that text, and \x1d follows a value of variable length unless it is the
// last: (10)ABC123 before (21) gets one, (17)201225 before (10) does not.
struct Case {
    const char* name;
    const char* input;
    const char* read; // what the readers give back: GS between element strings
};

// Element strings as they appear on pharmaceutical packs, medical devices
// and logistics labels.
const Case Labels[] = {
    {"PharmaPack", "[01]09506000134352[17]201225[10]ABC123[21]12345",
     "010950600013435217201225"
     "10ABC123\x1d"
     "2112345"},
    {"Parenthesised", "(01)09506000134352(17)201225(10)ABC123",
     "010950600013435217201225"
     "10ABC123"},
    {"Raw",
     "0109506000134352"
     "10ABC\x1d"
     "17201225",
     "0109506000134352"
     "10ABC\x1d"
     "17201225"},
    {"SerialFirstLotLast", "[01]09506000134352[21]AbCdEfGhIjKlMnOpQrSt[10]LOT",
     "0109506000134352"
     "21AbCdEfGhIjKlMnOpQrSt\x1d"
     "10LOT"},
    {"C40Run", "[01]09506000134352[10]ABCDEFGHIJKLMNOPQRST[21]XYZWVUTSR",
     "0109506000134352"
     "10ABCDEFGHIJKLMNOPQRST\x1d"
     "21XYZWVUTSR"},
    {"TextRun", "[01]09506000134352[10]abcdefghijklmnop[21]qrstuvw",
     "0109506000134352"
     "10abcdefghijklmnop\x1d"
     "21qrstuvw"},
    {"Sscc", "[00]376104250021234569", "00376104250021234569"},
    {"Udi", "[01]09506000134352[11]240101[17]290101[10]A1B2C3[21]SN0001",
     "0109506000134352"
     "11240101"
     "17290101"
     "10A1B2C3\x1d"
     "21SN0001"},
};

TEST(Gs1Symbols, ReadBackWithGs1IdentifierByBothReaders)
{
    for (const Case& c : Labels) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.input, Gs1);
        ASSERT_TRUE(symbol) << symbol.error().message;
        EXPECT_EQ(symbol->codewords[0], 232) << "FNC1 first";
        // The true argument asks for a GS1 comparison. The result is a description of what went
        // wrong, so comparing it with empty text makes a failed test print the reason.
        EXPECT_EQ(test::ReadBackFailure(*symbol, c.read, true), "");
        const auto z = test::ReadWithZxingFully(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        ASSERT_TRUE(z);
        // "]d2" is what a reader reports for an ECC 200 symbol with FNC1 in its leading position.
        // Without it a host would take the same characters for ordinary text, so matching data
        // alone is not enough.
        EXPECT_EQ(z->symbologyIdentifier, "]d2");
    }
}

TEST(Gs1Symbols, Fnc1CodewordsInEachScheme)
{
    struct Words {
        const char* name;
        const char* input;
        const char* codewords; // the data codewords before padding
        const char* read;
    };
    // A digit pair is written as its value plus 130 and a lone ASCII character as its code plus 1,
    // so "01" gives 131 and 'A' gives 66. In C40, entered by 230 and left by 254, values a b c
    // become 1600a + 40b + c + 1, split into two bytes. The triplet 1 27 6 gives 2687, which is 10
    // 127; 25 1 27 gives 40068, which is 156 132.
    const Words cases[] = {
        // FNC1, the GTIN as digit pairs, "10" 'A', FNC1 232, "21" '1'.
        {"Ascii", "[01]09506000134352[10]A[21]1", "232 131 139 180 190 130 143 173 182 140 66 232 151 50",
         "0109506000134352"
         "10A\x1d"
         "211"},
        // C40 from 'A' to the second FNC1, each FNC1 Shift 2 value 27 (the
        // triplets 1 27 6 and 25 1 27), then digit pairs.
        {"C40", "[10]ABCDEF[21]GHIJKL[01]09506000134352",
         "232 140 230 89 233 109 36 10 127 34 118 141 49 156 132 254 131 139 180 190 130 143 173 182",
         "10ABCDEF\x1d"
         "21GHIJKL\x1d"
         "0109506000134352"},
        // An FNC1 ending a C40 segment alone: the triplet padded with Shift 1,
        // the FNC1 itself as 232 after the unlatch.
        {"C40EndsInFnc1", "[10]ABCDE[21]12345[01]09506000134352",
         "232 140 230 89 233 109 17 254 232 151 142 164 54 232 131 139 180 190 130 143 173 182",
         "10ABCDE\x1d"
         "2112345\x1d"
         "0109506000134352"},
        // Text for small letters, FNC1 the same Shift 2 value there.
        {"Text", "[10]abcdef[21]ghijkl[01]09506000134352", "",
         "10abcdef\x1d"
         "21ghijkl\x1d"
         "0109506000134352"},
    };
    for (const Words& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.input, Gs1);
        ASSERT_TRUE(symbol) << symbol.error().message;
        // codewords holds the whole symbol, so the view stops at usedDataCodewords. Without that
        // cut, padding and error correction would have to be spelled out in the expected
        // sequences.
        const std::span<const std::uint8_t> data(symbol->codewords.data(),
                                                 static_cast<std::size_t>(symbol->usedDataCodewords));
        // A row may leave its sequence empty, as Text does; it is then judged by the read-back
        // alone and leaves the exact encodation open.
        if (*c.codewords) {
            EXPECT_EQ(Decimals(data), c.codewords);
        }
        EXPECT_EQ(test::ReadBackFailure(*symbol, c.read, true), "");
    }
}

TEST(Gs1Symbols, InvalidDataRefusedWithTheRule)
{
    // Positions in messages count from 1 over the input as the caller wrote it. "[01]" takes
    // characters 1 to 4, so the fourteenth digit, the wrong check digit, is character 18. The
    // message shows the AI in parentheses although the input used brackets.
    const auto refused = encode("[01]09506000134353", Gs1);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::InvalidGs1);
    EXPECT_EQ(refused.error().message, "(01): check digit should be 2, not 3 (character 18)");
    // With gs1Validation off the same wrong digit is encoded and must be read back unchanged: the
    // data is neither refused nor corrected.
    const auto unchecked = encode("[01]09506000134353", {.gs1 = true, .gs1Validation = false});
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(test::ReadBackFailure(*unchecked, "0109506000134353", true), "");
}

TEST(Gs1Symbols, ElementStringsWithTitles)
{
    const auto elements = readGs1("(01)09506000134352(17)201225(10)ABC123", Gs1);
    ASSERT_TRUE(elements);
    ASSERT_EQ(elements->size(), 3u);
    EXPECT_EQ((*elements)[1].ai, "17");
    EXPECT_EQ((*elements)[1].data, "201225");
    EXPECT_EQ((*elements)[1].title, "USE BY or EXPIRY");
    // 201331 reads as year 20, month 13, day 31. A bad date is reported at the start of the value,
    // character 5 after "(17)", whereas a bad check digit is reported at the digit itself.
    const auto bad = readGs1("(17)201331", Gs1);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "(17): 201331 is not a date (character 5)");
}

TEST(Gs1Symbols, Gs1AndReaderProgrammingExcludeEachOther)
{
    // GS1 data puts 232 in the first codeword and reader programming puts 234 there, so one symbol
    // cannot begin with both. The data itself is valid, which leaves the options as the reason for
    // refusal.
    const auto refused = encode("[00]376104250021234569", {.gs1 = true, .readerProgramming = true});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::InvalidOption);
}

} // namespace
} // namespace ecc200
