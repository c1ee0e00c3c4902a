// ECI, reader programming, macros and structured append through the C++ API,
// judged by the independent readers.
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

using test::Decimals;

// Draws the symbol from its modules, so that the reader has to locate and decode it as it would a
// picture and takes nothing from the codewords the encoder reports.
test::GreyImage Image(const Symbol& s)
{
    return test::RenderModules(s.bitPattern(), s.rows, s.cols);
}

// Gives the first n codewords as decimal text for comparison with a literal. The span makes no
// check of its own, so n must not be larger than the number of codewords.
std::string Header(const Symbol& s, std::size_t n)
{
    return Decimals(std::span<const std::uint8_t>(s.codewords.data(), n));
}

// The values sit on both sides of each change of length: 126 is the last with one codeword after
// 241, 127 the first with two, 16383 the first with three. For 1000 the rest is 1000 - 127 = 873 =
// 3 x 254 + 111, written as 128 + 3 = 131 and 111 + 1 = 112.
TEST(EciSymbols, DesignatorInOneTwoOrThreeCodewords)
{
    struct Case {
        int eci;
        const char* header;
    };
    const Case cases[] = {{0, "241 1"},
                          {3, "241 4"},
                          {26, "241 27"},
                          {126, "241 127"},
                          {127, "241 128 1"},
                          {1000, "241 131 112"},
                          {16382, "241 191 254"},
                          {16383, "241 192 1 1"},
                          {100000, "241 193 76 52"},
                          {999999, "241 207 63 129"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eci);
        const auto symbol = encode("A", {.eci = c.eci});
        ASSERT_TRUE(symbol) << symbol.error().message;
        const std::string header = c.header;
        // The message "A" takes one ASCII codeword, so all used codewords but the last are the
        // header. Taking the length from the symbol also catches a designator that is longer than
        // expected.
        EXPECT_EQ(Header(*symbol, static_cast<std::size_t>(symbol->usedDataCodewords) - 1), header);
    }
}

TEST(EciSymbols, Utf8TextReadBackWithTheEci)
{
    // The first text is cut before its last letter because 'e' is a hex digit and would otherwise
    // be taken into the escape \x9f. The texts hold characters of two and of three bytes.
    const char* texts[] = {"Gr\xc3\xbc\xc3\x9f"
                           "e",
                           "\xe2\x82\xac 12,50", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto symbol = encode(text, {.eci = EciUtf8});
        ASSERT_TRUE(symbol) << symbol.error().message;
        const auto z = test::ReadWithZxingFully(Image(*symbol));
        ASSERT_TRUE(z);
        EXPECT_TRUE(z->hasEci);
        // The text is what the reader makes of the bytes under the ECI it found, the bytes are
        // what the symbol holds. Both must equal the input, which is itself UTF-8.
        EXPECT_EQ(z->text, text);
        EXPECT_EQ(z->bytes, text);
    }
}

// Bytes behind ECI 26 are UTF-8 or refused, on every road: one symbol,
// segments, a set, and after tilde escapes (which write bytes up to 127
// only, so escaped text stays text and an escape cannot mend a sequence).
TEST(EciSymbols, Utf8BehindEci26OrRefused)
{
    // ED A0 80 has the form of a three-byte character but decodes to U+D800, and surrogates are
    // not allowed in UTF-8. It starts after "ab", hence byte 3 in the message.
    const std::string surrogate = "ab\xED\xA0\x80";
    const std::string message = "not UTF-8 as ECI 26 declares: ED A0 80 is U+D800, a surrogate (byte 3)";
    EXPECT_EQ(encode(surrogate, {.eci = EciUtf8}).error().message, message);
    EXPECT_EQ(encode(surrogate, {.eci = EciUtf8}).error().code, ErrorCode::InvalidText);
    // The text is given twice, yet the message still names byte 3: the first fault is reported,
    // with its position in the whole input.
    EXPECT_EQ(encodeStructuredAppend(surrogate + surrogate, {.eci = EciUtf8}).error().message, message);
    // The lone E9 in the first segment is no fault, as ECI 3 is not UTF-8. Segments are numbered
    // from 1, and the byte position starts anew within the segment.
    const EciSegment segments[] = {{3, "caf\xE9"}, {EciUtf8, surrogate}};
    EXPECT_EQ(encode(segments).error().message, "segment 2: " + message);
    // Positions count after the escapes are resolved: ~097 becomes the single byte 'a', so C3 is
    // byte 2 and not byte 5.
    EXPECT_EQ(encode("~097\xC3", {.tildeEscapes = true, .eci = EciUtf8}).error().message,
              "not UTF-8 as ECI 26 declares: C3 is cut short: C3 begins 2 bytes (byte 2)");
    EXPECT_TRUE(encode("~097\xC3\xA9", {.tildeEscapes = true, .eci = EciUtf8}));
    EXPECT_TRUE(encode(surrogate, {.eci = 3})) << "other ECIs are read a byte a character";
    EXPECT_TRUE(encode(surrogate));
}

// The first segment may go without an ECI because nothing has been declared before it. The reader
// joins all three into one UTF-8 text, so the single byte E9 under ECI 3 comes back as C3 A9.
TEST(EciSymbols, SegmentsEachUnderTheirOwnEci)
{
    const EciSegment segments[] = {{NoEci, "abc "}, {EciUtf8, "\xe2\x82\xac "}, {3, "caf\xe9"}};
    const auto symbol = encode(segments);
    ASSERT_TRUE(symbol) << symbol.error().message;
    const auto z = test::ReadWithZxingFully(Image(*symbol));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->text, "abc \xe2\x82\xac caf\xc3\xa9");
    ASSERT_FALSE(symbol->segments.empty());
    // The input positions run on over the segments: each of the three has 4 bytes, so the last
    // ends at 12.
    EXPECT_EQ(symbol->segments.back().inputEnd, 12);
}

// 1000000 is the first value above 999999, the largest that DesignatorInOneTwoOrThreeCodewords
// encodes.
TEST(EciSymbols, OutOfRangeRefused)
{
    for (const int eci : {-2, 1000000, 1 << 30}) {
        SCOPED_TRACE(eci);
        const auto symbol = encode("A", {.eci = eci});
        ASSERT_FALSE(symbol);
        EXPECT_EQ(symbol.error().code, ErrorCode::InvalidOption);
    }
    // An ECI stays in force until another one is declared, so a segment without one cannot follow
    // a segment that has one.
    const EciSegment late[] = {{EciUtf8, "a"}, {NoEci, "b"}};
    EXPECT_EQ(encode(late).error().code, ErrorCode::InvalidOption);
    const EciSegment one[] = {{EciUtf8, "a"}};
    // The segments carry their own ECIs, and one in the options as well is refused instead of one
    // overriding the other.
    EXPECT_EQ(encode(one, {.eci = 3}).error().code, ErrorCode::InvalidOption);
}

// The codeword 234 is a flag for the reader and no part of the data: it is reported as readerInit,
// and the bytes are the message alone.
TEST(ReaderProgramming, Codeword234FirstAndReportedByTheReader)
{
    const auto symbol = encode("SETUP123", {.readerProgramming = true});
    ASSERT_TRUE(symbol) << symbol.error().message;
    EXPECT_EQ(symbol->codewords[0], 234);
    const auto z = test::ReadWithZxingFully(Image(*symbol));
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->readerInit);
    EXPECT_EQ(z->bytes, "SETUP123");
}

// A macro codeword stands for header and trailer together, so it fits only data that has both,
// with format 05 or 06. The reader puts them back, which is why the comparison is with the full
// data in either case. Without the trailer, or with format 07, the message starts with the ASCII
// codeword of '[', 91 + 1 = 92.
TEST(Macros, HeaderAndTrailerWrittenAsOneCodeword)
{
    struct Case {
        const char* name;
        std::string data;
        int first; // the first codeword
    };
    const Case cases[] = {
        {"Macro05",
         std::string("[)>\x1e"
                     "05\x1d"
                     "1JUN123456789\x1e\x04"),
         236},
        {"Macro06",
         std::string("[)>\x1e"
                     "06\x1d"
                     "25S12345\x1dQ10\x1e\x04"),
         237},
        {"NoTrailer",
         std::string("[)>\x1e"
                     "05\x1d"
                     "1JUN123"),
         '[' + 1},
        {"Format07",
         std::string("[)>\x1e"
                     "07\x1d"
                     "X\x1e\x04"),
         '[' + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.data);
        ASSERT_TRUE(symbol) << symbol.error().message;
        EXPECT_EQ(symbol->codewords[0], c.first);
        EXPECT_EQ(test::ReadBackFailure(*symbol, c.data), "");
        // With macros off even the rows that qualify must spell the header out, and the data read
        // must not differ.
        const auto plain = encode(c.data, {.macros = false});
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->codewords[0], '[' + 1);
        EXPECT_EQ(test::ReadBackFailure(*plain, c.data), "");
    }
}

// The data back from a set, symbol by symbol, checking position, count and id.
std::string ReadSet(const std::vector<Symbol>& symbols)
{
    // Failures come back as a text in place of the data, so a caller that compares the result with
    // its input sees in the output which symbol went wrong.
    std::string data, id;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const auto z = test::ReadWithZxingFully(Image(symbols[i]));
        // The reader counts positions from 0, so the index is compared with i directly. The test
        // on z comes first, as the others dereference it.
        if (!z || z->sequenceIndex != static_cast<int>(i) || z->sequenceSize != static_cast<int>(symbols.size()))
            return "symbol " + std::to_string(i) + " misread";
        // The id has no expected value here, it only has to be the same throughout. The first
        // symbol has nothing before it to compare with.
        if (i > 0 && z->sequenceId != id)
            return "symbol " + std::to_string(i) + " has another file id";
        id = z->sequenceId;
        // libdmtx knows no structured append (it takes the header for data,
        // and a header codeword of 129 for padding): our own reader checks the
        // frames and codewords instead.
        const Symbol& symbol = symbols[i];
        if (test::ReadCodewords(symbol.bitPattern(), symbol.rows, symbol.cols) != symbol.codewords)
            return "symbol " + std::to_string(i) + " is not whole";
        data += z->bytes;
    }
    return data;
}

// Without a number of symbols the set is as small as the data allows, but never below two, as the
// row with "AB" shows. 5000 digits make 2500 digit pairs, too many for the 1558 data codewords of
// a 144 x 144 symbol and few enough for two. Tilde escapes are off so that any ~ in the random
// text stays data.
TEST(StructuredAppend, SetsReadBackSymbolBySymbol)
{
    struct Case {
        const char* name;
        std::string data;
        StructuredAppend append;
        // The size the set must have, as distinct from append.symbols, which is the size asked for
        // and may be left out.
        std::size_t symbols;
    };
    const Case cases[] = {
        {"TwoAsked", "HELLO WORLD 1234567890", {.symbols = 2}, 2},
        {"SixteenAsked", test::RandomPrintable(7, 400), {.symbols = 16, .fileId = 1234}, 16},
        {"FewestForDigits", std::string(5000, '7'), {}, 2},
        {"FewestForText", test::RandomPrintable(3, 2600), {}, 2},
        {"ShortStillTwo", "AB", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // zxing-cpp reads 144 x 144 in the industry order.
        const auto set =
            encodeStructuredAppend(c.data, {.dm144Order = Dm144Order::Industry, .tildeEscapes = false}, c.append);
        ASSERT_TRUE(set) << set.error().message;
        ASSERT_EQ(set->size(), c.symbols);
        EXPECT_EQ((*set)[0].codewords[0], 233);
        EXPECT_EQ(ReadSet(*set), c.data);
    }
}

// Text behind ECI 26 is cut between characters: every symbol of the set
// holds whole characters, so a reader that shows each alone shows text.
TEST(StructuredAppend, TextSplitsBetweenCharacters)
{
    struct Case {
        const char* name;
        std::string data;
        // Zero leaves the number to the library, and the check of the set size is then skipped.
        int symbols;
    };
    const std::string mixed = "h\xC3\xA9llo \xE2\x82\xAC\xF0\x9F\x98\x80 w\xC3\xB6rld \xE4\xB8\xAD\xE6\x96\x87";
    // 2100 bytes in all, so the cut is set by what a symbol holds and has to be moved to a
    // multiple of three bytes.
    std::string long3;
    for (int i = 0; i < 700; ++i)
        long3 += "\xE2\x82\xAC"; // a character of three bytes
    // "OneCharacterEach" has 6 bytes for 3 symbols, but an even cut after byte 2 would fall inside
    // the four-byte character, so the parts must be 1, 4 and 1 bytes long.
    const Case cases[] = {
        {"MixedInTwo", mixed, 2},
        {"MixedInThree", mixed, 3},
        {"MixedInFour", mixed, 4},
        {"OneCharacterEach",
         "a\xF0\x9F\x98\x80"
         "b",
         3},
        {"FourByteCharacters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83", 4},
        {"AsFewAsNeeded", long3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto set = encodeStructuredAppend(c.data, {.dm144Order = Dm144Order::Industry, .eci = EciUtf8},
                                                {.symbols = c.symbols});
        ASSERT_TRUE(set) << set.error().message;
        if (c.symbols != 0) {
            EXPECT_EQ(set->size(), static_cast<std::size_t>(c.symbols));
        }
        // The offset of the next symbol's part in the input. It moves on by what was read, so a
        // gap, an overlap or a wrong order between symbols makes the substr comparison fail.
        std::size_t at = 0;
        for (const Symbol& symbol : *set) {
            const auto z = test::ReadWithZxingFully(Image(symbol));
            ASSERT_TRUE(z);
            ASSERT_FALSE(z->bytes.empty());
            // Bytes inside a UTF-8 character have 10 as their top two bits: 9F & C0 is 80, while
            // the lead byte F0 gives C0. The cast keeps the value from being negative where char
            // is signed.
            EXPECT_NE(static_cast<unsigned char>(z->bytes[0]) & 0xC0, 0x80) << "begins inside a character";
            EXPECT_EQ(z->text, z->bytes) << "not text alone";
            EXPECT_EQ(c.data.substr(at, z->bytes.size()), z->bytes);
            at += z->bytes.size();
        }
        // Catches a set that stops early, which the comparisons of the single parts cannot see.
        EXPECT_EQ(at, c.data.size());
        EXPECT_EQ(ReadSet(*set), c.data);
    }
}

// Four codewords make up the header: 233, one for position and count, two for the file id. The
// count is stored as 17 less its value, so 2 symbols give 15 and 16 give 1, which fits the lower
// four bits.
TEST(StructuredAppend, HeaderCodewords)
{
    const auto set = encodeStructuredAppend("ABCDEF", {}, {.symbols = 3, .fileId = 300});
    ASSERT_TRUE(set);
    // Position 2 of 3: (2 - 1) << 4 | (17 - 3); file 300: 300 - 1 = 1 x 254 + 45.
    EXPECT_EQ(Header((*set)[1], 4), "233 30 2 46");
}

// A fixed size applies to every symbol, and the number of symbols follows from it. A 16 x 16
// symbol has 12 data codewords, of which the header takes four, so eight are left for the message
// in each.
TEST(StructuredAppend, EverySymbolOfTheChosenSize)
{
    const std::string data = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789";
    const auto set = encodeStructuredAppend(data, {.size = {16, 16}});
    ASSERT_TRUE(set) << set.error().message;
    EXPECT_GT(set->size(), 2u);
    for (const Symbol& s : *set)
        EXPECT_EQ(s.rows, 16);
    EXPECT_EQ(ReadSet(*set), data);
    const auto rectangles = encodeStructuredAppend(data, {.shape = Shape::Rectangle}, {.symbols = 3});
    ASSERT_TRUE(rectangles) << rectangles.error().message;
    for (const Symbol& s : *rectangles)
        EXPECT_LT(s.rows, s.cols);
    EXPECT_EQ(ReadSet(*rectangles), data);
    // A 10 x 10 symbol has only 3 data codewords, fewer than the header needs, so no number of
    // symbols would do.
    const auto tooMuch = encodeStructuredAppend(test::RandomPrintable(9, 400), {.size = {10, 10}});
    ASSERT_FALSE(tooMuch);
    EXPECT_EQ(tooMuch.error().code, ErrorCode::DataTooLong);
}

TEST(StructuredAppend, Gs1InEverySymbol)
{
    const char* data = "[01]09506000134352[17]201225[10]ABC123[21]12345";
    const auto set = encodeStructuredAppend(data, {.gs1 = true}, {.symbols = 2});
    ASSERT_TRUE(set) << set.error().message;
    for (const Symbol& s : *set) {
        // FNC1 comes fifth, right after the four header codewords, and has to be repeated in every
        // symbol: readers take each one by itself and report ]d2 for FNC1 in this place too.
        EXPECT_EQ(s.codewords[4], 232);
        const auto z = test::ReadWithZxingFully(Image(s));
        ASSERT_TRUE(z);
        EXPECT_EQ(z->symbologyIdentifier, "]d2");
    }
    EXPECT_EQ(ReadSet(*set), "010950600013435217201225"
                             "10ABC123\x1d"
                             "2112345");
}

// The rows separate limits that lie close together. "\xC3\xA9\xC3\xA9" has 4 bytes but 2
// characters, so 3 symbols are refused by the count of characters. A file id has two codewords of
// 254 values each, so 254 x 254 + 1 is one too many. Input beyond 16 x MaxInputBytes has its own
// code, InputTooLong, unlike data that merely does not fit.
TEST(StructuredAppend, Refusals)
{
    struct Case {
        const char* name;
        std::string data;
        EncodeOptions options;
        StructuredAppend append;
        ErrorCode code;
    };
    const Case cases[] = {
        {"OneSymbol", "ABC", {}, {.symbols = 1}, ErrorCode::InvalidOption},
        {"SeventeenSymbols", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}, {.symbols = 17}, ErrorCode::InvalidOption},
        {"FileIdTooLarge", "ABC", {}, {.fileId = 254 * 254 + 1}, ErrorCode::InvalidOption},
        {"ReaderProgramming", "ABC", {.readerProgramming = true}, {}, ErrorCode::InvalidOption},
        {"MoreThanSixteen", std::string(60000, '\xff'), {}, {}, ErrorCode::DataTooLong},
        {"NotInTwo", test::RandomPrintable(5, 4000), {.tildeEscapes = false}, {.symbols = 2}, ErrorCode::DataTooLong},
        {"TooLong", std::string(16 * MaxInputBytes + 1, 'A'), {}, {}, ErrorCode::InputTooLong},
        {"OneByte", "A", {}, {}, ErrorCode::InvalidOption},
        {"FewerBytesThanSymbols", "AB", {}, {.symbols = 3}, ErrorCode::InvalidOption},
        {"FewerCharactersThanSymbols", "\xC3\xA9\xC3\xA9", {.eci = EciUtf8}, {.symbols = 3}, ErrorCode::InvalidOption},
        {"NotUtf8", "ab\xED\xA0\x80", {.eci = EciUtf8}, {}, ErrorCode::InvalidText},
        {"BadGs1", "[01]09506000134353", {.gs1 = true}, {}, ErrorCode::InvalidGs1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto set = encodeStructuredAppend(c.data, c.options, c.append);
        ASSERT_FALSE(set);
        EXPECT_EQ(set.error().code, c.code);
        // The wording is left open here. It is only required that a refusal says something.
        EXPECT_FALSE(set.error().message.empty());
    }
}

} // namespace
} // namespace ecc200
