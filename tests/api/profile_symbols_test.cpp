// Data profiles through the C++ API: GS1 Digital Link URIs and HIBC data,
// each symbol judged by the independent readers.
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

// gs1 stays off here: the two flags together are refused with InvalidOption.
const EncodeOptions DigitalLinkOptions{.gs1DigitalLink = true};

// A URI is encoded as it stands, plain data without FNC1, by the optimal
// encoder, and both readers give it back as it went in.
TEST(ProfileSymbols, DigitalLinkReadBackAsTheUri)
{
    // Percent escapes such as %2520 have to come back as typed, for nothing of the URI is decoded
    // on its way into the symbol. The list also holds a capital scheme and host, a path before the
    // key, and a query name that is no number (linkType).
    const char* uris[] = {
        "https://id.gs1.org/01/09520123456788",
        "https://id.gs1.org/01/09520123456788/10/ABC123/21/12345?17=180426",
        "https://example.com/products/00/106141411234567897?4300=John%2520Smith",
        "HTTPS://ID.GS1.ORG/414/9520123456788/254/32a%2Fb",
        "http://192.168.0.1:8080/01/9520123456788?linkType=gs1:pip&3103=000195",
    };
    for (const char* uri : uris) {
        SCOPED_TRACE(uri);
        const auto symbol = encode(uri, DigitalLinkOptions);
        ASSERT_TRUE(symbol) << symbol.error().message;
        // 232 is the FNC1 codeword, which opens GS1 element strings. ]d1 below says the same from
        // the reader's side: a symbol with FNC1 first reads as ]d2.
        EXPECT_NE(symbol->codewords[0], 232) << "no FNC1";
        const auto optimal = encode(uri, {.encodation = Encodation::Optimal});
        ASSERT_TRUE(optimal);
        EXPECT_EQ(symbol->codewords, optimal->codewords) << "the optimal encoder's codewords";
        EXPECT_EQ(test::ReadBackFailure(*symbol, uri), "");
        const auto z = test::ReadWithZxingFully(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        ASSERT_TRUE(z);
        EXPECT_EQ(z->symbologyIdentifier, "]d1");
        // Optimal is what a link gets by default; an encodation named in the options takes its
        // place.
        const auto forced = encode(uri, {.encodation = Encodation::C40, .gs1DigitalLink = true});
        ASSERT_TRUE(forced);
        EXPECT_EQ(forced->segments.front().scheme, Scheme::C40) << "another encodation when asked for";
    }
}

TEST(ProfileSymbols, DigitalLinkRefusedWithItsRule)
{
    // The digits before the last add up to 102 with weights 3 and 1 in turn, and 110 - 102 = 8, so
    // 9 is wrong. Character 36 counts from 1 in the URI: 22 before the GTIN, then its 14 digits.
    const auto refused = encode("https://id.gs1.org/01/09520123456789", DigitalLinkOptions);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::InvalidGs1);
    EXPECT_EQ(refused.error().message, "primary key (01) GTIN: check digit should be 8, not 9 (character 36)");
    const auto unchecked =
        encode("https://id.gs1.org/01/09520123456789", {.gs1Validation = false, .gs1DigitalLink = true});
    EXPECT_TRUE(unchecked);
    const auto both = encode("https://id.gs1.org/01/09520123456788", {.gs1 = true, .gs1DigitalLink = true});
    ASSERT_FALSE(both);
    EXPECT_EQ(both.error().code, ErrorCode::InvalidOption);
}

// The conversions of the API: a URI to its element strings, which encode as
// GS1 data, and element strings (tilde escapes as asked) to a URI.
TEST(ProfileSymbols, DigitalLinkConversions)
{
    // The key and batch in the path come first, then the query; %2F turns back into a slash.
    const auto read = readGs1DigitalLink("https://example.com/01/09520123456788/10/ABC%2F1?17=201225");
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->stem, "https://example.com");
    EXPECT_EQ(read->elementStrings, "[01]09520123456788[10]ABC/1[17]201225");
    ASSERT_EQ(read->elements.size(), 3u);
    EXPECT_EQ(read->elements[2].title, "USE BY or EXPIRY");
    const auto symbol = encode(read->elementStrings, {.gs1 = true});
    ASSERT_TRUE(symbol);
    // The batch (10) has no fixed length and needs the separator \x1d before (17); the GTIN has 14
    // digits and needs none.
    EXPECT_EQ(test::ReadBackFailure(*symbol,
                                    "0109520123456788"
                                    "10ABC/1\x1d"
                                    "17201225",
                                    true),
              "");

    // The order of the input is not kept: the primary key goes first in the path, (10) after it,
    // (17) into the query. ~047 is a slash, written %2F so that it does not split the path, and
    // the slash ending the stem is not doubled.
    const auto uri =
        gs1DigitalLinkUri("(17)201225(10)ABC~0471(01)09520123456788", "https://example.com/", {.tildeEscapes = true});
    ASSERT_TRUE(uri) << uri.error().message;
    EXPECT_EQ(*uri, "https://example.com/01/09520123456788/10/ABC%2F1?17=201225");
    const auto bad = gs1DigitalLinkUri("[01]09520123456789", "https://example.com");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, ErrorCode::InvalidGs1);
    EXPECT_EQ(bad.error().message, "(01) GTIN: check digit should be 8, not 9 (character 18)");
}

// HIBC data get the flag and the check character, go into a plain symbol by
// the optimal encoder, and read back whole by both readers.
TEST(ProfileSymbols, HibcReadBackWithFlagAndCheckCharacter)
{
    struct Case {
        const char* data;
        const char* read;
    };
    // The check character is the sum of the character values modulo 43. For +A123BJC5D6E71 the
    // values add up to 145, and 145 - 3 x 43 = 16, which is G.
    const Case cases[] = {
        {"A123BJC5D6E71", "+A123BJC5D6E71G"},
        {"A123BJC5D6E71/$$52001510X3", "+A123BJC5D6E71/$$52001510X3C"},
        {"$$52001510X3G", "+$$52001510X3GD"},
        {"A123BJC5D6E71/$+SN1000/16D20240105", "+A123BJC5D6E71/$+SN1000/16D202401054"},
        {"/ACMRN12345", "+/ACMRN12345I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto symbol = encode(c.data, {.hibc = true});
        ASSERT_TRUE(symbol) << symbol.error().message;
        // Encoding the finished text as plain data gives the same codewords, so flag and check
        // character are ordinary characters to the symbol.
        const auto optimal = encode(c.read, {.encodation = Encodation::Optimal});
        ASSERT_TRUE(optimal);
        EXPECT_EQ(symbol->codewords, optimal->codewords) << "the optimal encoder's codewords";
        EXPECT_EQ(test::ReadBackFailure(*symbol, c.read), "");
        const auto message = hibcMessage(c.data);
        ASSERT_TRUE(message);
        EXPECT_EQ(*message, c.read) << "hibcMessage: what the symbol carries";
    }
    // Position 13 is counted in the data as given, without the + put in front.
    const auto badMessage = hibcMessage("A123BJC5D6E7X");
    ASSERT_FALSE(badMessage);
    EXPECT_EQ(badMessage.error().message, "unit of measure: 'X' is not a digit (character 13)");
    EXPECT_EQ(*hibcMessage("A123BJC5D6E7~049", {.tildeEscapes = true}), "+A123BJC5D6E71G");
    const auto refused = encode("A123BJC5D6E7X", {.hibc = true});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::InvalidHibc);
    EXPECT_EQ(refused.error().message, "unit of measure: 'X' is not a digit (character 13)");
    const auto withGs1 = encode("A123BJC5D6E71", {.gs1 = true, .hibc = true});
    ASSERT_FALSE(withGs1);
    EXPECT_EQ(withGs1.error().code, ErrorCode::InvalidOption);
    // Tilde escapes are read first, and a structured append set carries the
    // check character of the whole.
    const auto escaped = encode("A123BJC5D6E7~049", {.tildeEscapes = true, .hibc = true});
    ASSERT_TRUE(escaped);
    EXPECT_EQ(test::ReadBackFailure(*escaped, "+A123BJC5D6E71G"), "");
    const auto set = encodeStructuredAppend("A123BJC5D6E71/$$52001510X3", {.hibc = true}, {.symbols = 2});
    ASSERT_TRUE(set) << set.error().message;
    ASSERT_EQ(set->size(), 2u);
    // The check character is computed before the data are split, so the joined parts end in one C,
    // the same as in the single symbol above.
    std::string joined;
    for (const Symbol& part : *set) {
        const auto z = test::ReadWithZxingFully(test::RenderModules(part.bitPattern(), part.rows, part.cols));
        ASSERT_TRUE(z);
        joined += z->bytes;
    }
    EXPECT_EQ(joined, "+A123BJC5D6E71/$$52001510X3C");
}

} // namespace
} // namespace ecc200
