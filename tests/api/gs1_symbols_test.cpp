// GS1 symbols through the C++ API, judged by the independent readers.
#include "gs1/element_strings.h"
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace ecc200 {
namespace {

using test::Decimals;

// Only the gs1 switch is set, so the checks on element strings stay at their default, which is on:
// InvalidDataRefusedWithTheRule relies on that when it expects a refusal with these same options.
const EncodeOptions Gs1{.gs1 = true};
// Fourteen digits with a right check digit: weights 3 and 1 in turn from the left over the first
// thirteen give 78, and 80 - 78 = 2. Another number put here must keep that property, or each good
// message built from it below is refused.
constexpr const char* Gtin = "09506000134352";

// The literals in the table are cut after \x1d on purpose. A hex escape takes in all hex digits
// that follow, so "\x1d21" would be one oversized escape and not GS and then "21". Keep the break
// when a row is added.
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

// Brackets and parentheses mark the application identifiers in the input and must not turn up in
// what is read. GS is expected only after a variable-length element string that has another behind
// it: in PharmaPack after (10), but not after (17), which has a fixed length, nor after (21),
// which comes last.
TEST(Gs1Symbols, ReadBackWithGs1IdentifierByBothReaders)
{
    // An ASSERT that fails leaves the whole test, so the labels after it are not tried, while a
    // failed EXPECT lets the loop go on. The trace puts the name of the label into either kind of
    // failure.
    for (const Case& c : Labels) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.input, Gs1);
        // This has to be an ASSERT, since the lines below dereference the result and a refused
        // message holds no symbol. The error text is put out as the reason.
        ASSERT_TRUE(symbol) << symbol.error().message;
        EXPECT_EQ(symbol->codewords[0], 232) << "FNC1 first";
        // ReadBackFailure gives its finding as text, and the empty string stands for success.
        // Comparing with "" instead of testing a bool puts the reason for a misread into the test
        // output.
        EXPECT_EQ(test::ReadBackFailure(*symbol, c.read, true), "");
        const auto z = test::ReadWithZxingFully(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        ASSERT_TRUE(z);
        // The identifier ]d2 is what a reader reports for Data Matrix with FNC1 in the first or
        // fifth position, ]d1 being the plain kind. The right bytes alone would not show that the
        // symbol is marked as GS1 data.
        EXPECT_EQ(z->symbologyIdentifier, "]d2");
    }
}

// Pins the exact codewords and not only the text read back, because several codeword sequences can
// decode to the same element strings. The encodation is named as Standard in the call, so these
// expectations follow the choices of that one encodation.
TEST(Gs1Symbols, Fnc1CodewordsInEachScheme)
{
    struct Words {
        const char* name;
        const char* input;
        // An empty string means that the sequence is not compared and the row is judged by reading
        // back alone, as in the Text row.
        const char* codewords; // the data codewords before padding
        const char* read;
    };
    // In ASCII a digit pair is written as 130 plus its value, so 09 gives 139, and another
    // character as its code plus 1, so 'A' gives 66. In C40 three values a, b, c become 1600a +
    // 40b + c + 1 in two codewords: for 1 27 6 that is 2687 = 10 x 256 + 127, hence "10 127". The
    // codewords 230 and 254 latch into C40 and out of it.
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
        const auto symbol = encode(c.input, {.encodation = Encodation::Standard, .gs1 = true});
        ASSERT_TRUE(symbol) << symbol.error().message;
        // The view ends at usedDataCodewords, so that the padding after the message does not enter
        // the comparison. The span does not own the codewords and is valid only while the symbol
        // lives, here to the end of the loop body.
        const std::span<const std::uint8_t> data(symbol->codewords.data(),
                                                 static_cast<std::size_t>(symbol->usedDataCodewords));
        // Looks at the first character only: it is the terminating zero just when the string is
        // empty.
        if (*c.codewords) {
            EXPECT_EQ(Decimals(data), c.codewords);
        }
        EXPECT_EQ(test::ReadBackFailure(*symbol, c.read, true), "");
    }
}

// The position in the message counts from 1 over the input as typed, brackets included: "[01]"
// takes characters 1 to 4 and the GTIN 5 to 18, so its last digit is character 18. The whole
// message is compared, so any change of wording has to be made here too.
TEST(Gs1Symbols, InvalidDataRefusedWithTheRule)
{
    const auto refused = encode("[01]09506000134353", Gs1);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::InvalidGs1);
    EXPECT_EQ(refused.error().message, "(01) GTIN: check digit should be 2, not 3 (character 18)");
    // With validation off the same wrong check digit is encoded as it stands, 3 and not a
    // corrected 2, and the symbol is still read back as GS1 data.
    const auto unchecked = encode("[01]09506000134353", {.gs1 = true, .gs1Validation = false});
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(test::ReadBackFailure(*unchecked, "0109506000134353", true), "");
}

// readGs1 gives the element strings in input order without making a symbol. Its errors follow the
// same pattern as those of encode: in "(17)201331" the AI takes characters 1 to 4 and the year 5
// and 6, so the month 13 is reported at character 7.
TEST(Gs1Symbols, ElementStringsWithTitles)
{
    const auto elements = readGs1("(01)09506000134352(17)201225(10)ABC123", Gs1);
    ASSERT_TRUE(elements);
    // The size is asserted before element 1 is indexed, as the subscript itself makes no check.
    ASSERT_EQ(elements->size(), 3u);
    EXPECT_EQ((*elements)[1].ai, "17");
    EXPECT_EQ((*elements)[1].data, "201225");
    EXPECT_EQ((*elements)[1].title, "USE BY or EXPIRY");
    const auto bad = readGs1("(17)201331", Gs1);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "(17) USE BY or EXPIRY: month 13 does not exist (character 7)");
}

// With the GS separator the byte GS (29) ends each variable-length element
// string in place of FNC1, in every encodation; FNC1 stays first, and the
// readers give the same element strings back under ]d2.
TEST(Gs1Symbols, GsSeparatorReadBackAsGs1WithGs)
{
    // Two of the four element strings, (10) and (21), have a variable length and another string
    // behind them, so exactly two separators are due. (01) has a fixed length and (17) is the
    // last, so neither is followed by one.
    const char* input = "[01]09506000134352[10]ABCDEF[21]abc123[17]201225";
    const std::string read = "0109506000134352"
                             "10ABCDEF\x1d"
                             "21abc123\x1d"
                             "17201225";
    for (const Encodation e : {Encodation::Standard, Encodation::Optimal, Encodation::Ascii, Encodation::C40,
                               Encodation::Text, Encodation::Base256}) {
        // The encodation is shown as its number, because a scoped enumeration has no stream output
        // of its own.
        SCOPED_TRACE(static_cast<int>(e));
        const auto symbol = encode(input, {.encodation = e, .gs1 = true, .gsSeparator = true});
        ASSERT_TRUE(symbol) << symbol.error().message;
        EXPECT_EQ(symbol->codewords[0], 232) << "FNC1 first";
        // Only in ASCII does each codeword stand for itself and can be counted. C40 and Text pack
        // three values into two codewords, and Base 256 scrambles its bytes by position, so a 232
        // or a 30 there may mean something else.
        if (e == Encodation::Ascii) {
            // The count stops at the end of the message, since padding codewords are scrambled too
            // and could add a chance 232 or 30.
            const auto data = std::span(symbol->codewords).first(static_cast<std::size_t>(symbol->usedDataCodewords));
            EXPECT_EQ(std::count(data.begin(), data.end(), 232), 1) << "no FNC1 but the first";
            EXPECT_EQ(std::count(data.begin(), data.end(), 29 + 1), 2) << "GS as the ASCII codeword 30";
        }
        EXPECT_EQ(test::ReadBackFailure(*symbol, read, true), "");
        const auto z = test::ReadWithZxingFully(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        ASSERT_TRUE(z);
        EXPECT_EQ(z->symbologyIdentifier, "]d2");
        // Compares the raw bytes, so a separator that is lost, doubled or put at the end shows up
        // even if the reader displays GS in some other way in its text.
        EXPECT_EQ(z->bytes, read);
    }
    // The separator option has a meaning only together with gs1, and asking for it alone is an
    // error instead of being ignored.
    const auto alone = encode("ABC", {.gsSeparator = true});
    ASSERT_FALSE(alone);
    EXPECT_EQ(alone.error().code, ErrorCode::InvalidOption);
}

// Both features claim the first codeword, FNC1 as 232 and reader programming as 234, so the pair
// cannot be written. The message itself is valid GS1 data, which leaves the options as the only
// ground for refusal.
TEST(Gs1Symbols, Gs1AndReaderProgrammingExcludeEachOther)
{
    const auto refused = encode("[00]376104250021234569", {.gs1 = true, .readerProgramming = true});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::InvalidOption);
}

// Every linter of the dictionary through an AI whose row names it: the good
// message becomes a symbol that both readers give back as GS1 data, the bad
// one is refused with the AI, the rule and the character. The element
// strings that go with them are the ones their pairing rules ask for.
TEST(Gs1Symbols, EveryLinterThroughAnAiThatNamesIt)
{
    using L = Gs1Linter;
    // Hides the Case at the top of the file within this test. Its strings are std::string because
    // most rows join them from the SSCC, GTIN or GSRN above.
    struct Case {
        Gs1Linter linter;
        const char* ai;
        std::string good;
        std::string read;
        std::string bad; // none where the character set already rules out a failure
        std::string message;
    };
    // SSCC, GTIN and GSRN with right check digits.
    const std::string sscc = "376104250021234569", gtin = Gtin, gsrn = "950600012345678907";
    // Positions count every character of the bad message. In the 4326 row "[00]" and the SSCC end
    // at 22 and "[4326]" at 28, so the day of 230229 stands at 33. The IBAN row gives its bad
    // message raw, where GS counts as one character as well. AIs 8017 and 8018 are followed by GS
    // in the expected data although their value has 18 digits, whereas 00, 01, 11 and 415 go
    // without.
    const Case cases[] = {
        {L::csum, "00", "[00]" + sscc, "00" + sscc, "(00)376104250021234568",
         "(00) SSCC: check digit should be 9, not 8 (character 22)"},
        {L::csumalpha, "8013", "[8013]1987654Ad4X4bL5ttr2310c2K", "80131987654Ad4X4bL5ttr2310c2K",
         "[8013]1987654Ad4X4bL5ttr2310c2L", "(8013) GMN: check characters should be 2K, not 2L (character 30)"},
        {L::gcppos1, "8010", "[8010]9506ABC", "80109506ABC", "[8010]950A123",
         "(8010) CPID: should begin with a GS1 Company Prefix (4 or more digits) (character 10)"},
        {L::gcppos2, "01", "[01]" + gtin, "01" + gtin, "", ""},
        {L::yymmd0, "11", "[01]" + gtin + "[11]201200", "01" + gtin + "11201200", "(01)" + gtin + "(11)201331",
         "(11) PROD DATE: month 13 does not exist (character 25)"},
        {L::yymmdd, "4326", "[00]" + sscc + "[4326]240229", "00" + sscc + "4326240229", "[00]" + sscc + "[4326]230229",
         "(4326) REL DATE: February has no day 29 in year 23 (character 33)"},
        {L::yyyymmdd, "7250", "[8018]" + gsrn + "[7250]19991231",
         "8018" + gsrn +
             "\x1d"
             "725019991231",
         "[8018]" + gsrn + "[7250]19000229", "(7250) DOB: February has no day 29 in 1900 (character 37)"},
        {L::hhmi, "4324", "[00]" + sscc + "[4324]2412312359", "00" + sscc + "43242412312359",
         "[00]" + sscc + "[4324]2412312400", "(4324) NOT BEF DEL DT: hour 24 does not exist (character 35)"},
        {L::hh, "8008", "[01]" + gtin + "[8008]24123123", "01" + gtin + "800824123123",
         "[01]" + gtin + "[8008]24123124", "(8008) PROD TIME: hour 24 does not exist (character 31)"},
        {L::mi, "8008", "[01]" + gtin + "[8008]2412312359", "01" + gtin + "80082412312359",
         "[01]" + gtin + "[8008]2412312360", "(8008) PROD TIME: minute 60 does not exist (character 33)"},
        {L::ss, "8008", "[01]" + gtin + "[8008]241231235959", "01" + gtin + "8008241231235959",
         "[01]" + gtin + "[8008]241231235960", "(8008) PROD TIME: second 60 does not exist (character 35)"},
        {L::iso3166, "422", "[01]" + gtin + "[422]276", "01" + gtin + "422276", "[01]" + gtin + "[422]999",
         "(422) ORIGIN: 999 is not an ISO 3166 country code (character 24)"},
        {L::iso3166999, "7030", "[01]" + gtin + "[7030]999ABC", "01" + gtin + "7030999ABC",
         "[01]" + gtin + "[7030]000ABC",
         "(7030) PROCESSOR # 0: 000 is not an ISO 3166 country code or 999 (character 25)"},
        {L::iso3166alpha2, "4307", "[00]" + sscc + "[4307]NL", "00" + sscc + "4307NL", "[00]" + sscc + "[4307]XX",
         "(4307) SHIP TO COUNTRY: XX is not an ISO 3166 alpha-2 country code (character 29)"},
        {L::iso4217, "3910", "[415]9506000134352[8020]REF1[3910]978100",
         "4159506000134352"
         "8020REF1\x1d"
         "3910978100",
         "[415]9506000134352[8020]REF1[3910]001100",
         "(3910) AMOUNT: 001 is not an ISO 4217 currency code (character 35)"},
        {L::iso5218, "7252", "[8018]" + gsrn + "[7252]9",
         "8018" + gsrn +
             "\x1d"
             "72529",
         "[8018]" + gsrn + "[7252]3",
         "(7252) BIO SEX: 3 is not an ISO/IEC 5218 sex code (0, 1, 2 or 9) (character 31)"},
        {L::iban, "8007", "[415]9506000134352[8020]REF1[8007]GB82WEST12345698765432",
         "4159506000134352"
         "8020REF1\x1d"
         "8007GB82WEST12345698765432",
         "4159506000134352"
         "8020REF1\x1d"
         "8007GB83WEST12345698765432",
         "(8007) IBAN: IBAN check digits do not match (character 32)"},
        {L::pcenc, "4300", "[00]" + sscc + "[4300]John%20Smith", "00" + sscc + "4300John%20Smith",
         "[00]" + sscc + "[4300]100%",
         "(4300) SHIP TO COMP: '%' must be followed by two hexadecimal digits (character 32)"},
        {L::hyphen, "4330", "[00]" + sscc + "[4330]000123-", "00" + sscc + "4330000123-",
         "[00]" + sscc + "[4330]000123+", "(4330) MAX TEMP F.: + is not a hyphen (character 35)"},
        {L::yesno, "4321", "[00]" + sscc + "[4321]1", "00" + sscc + "43211", "[00]" + sscc + "[4321]2",
         "(4321) DANGEROUS GOODS: 2 is not 0 (no) or 1 (yes) (character 29)"},
        {L::zero, "8003", "[8003]09506000134352SER1", "800309506000134352SER1", "[8003]19506000134352SER1",
         "(8003) GRAI: 1 is not 0 (character 7)"},
        {L::nonzero, "8001", "[01]" + gtin + "[8001]01000050000211", "01" + gtin + "800101000050000211",
         "[01]" + gtin + "[8001]00000050000211", "(8001) DIMENSIONS: must not be zero (character 25)"},
        {L::nozeroprefix, "8011", "[8010]9506ABC[8011]123",
         "80109506ABC\x1d"
         "8011123",
         "[8010]9506ABC[8011]0123", "(8011) CPID SERIAL: must not begin with 0 (character 20)"},
        {L::hasnondigit, "8014", "[01]" + gtin + "[8014]1987654Ad4X4bL5ttr2310c2K",
         "01" + gtin + "80141987654Ad4X4bL5ttr2310c2K", "[01]" + gtin + "[8014]1987654100899923",
         "(8014) MUDI: must hold a character other than a digit (character 25)"},
        {L::winding, "8001", "[01]" + gtin + "[8001]01000050000291", "01" + gtin + "800101000050000291",
         "[01]" + gtin + "[8001]01000050000221",
         "(8001) DIMENSIONS: 2 is not a winding direction (0, 1 or 9) (character 37)"},
        {L::pieceoftotal, "8006", "[8006]" + gtin + "0102", "8006" + gtin + "0102", "[8006]" + gtin + "0302",
         "(8006) ITIP: piece 3 of 2 is not a piece of a total (character 21)"},
        {L::latitude, "4309", "[00]" + sscc + "[4309]18000000003600000000", "00" + sscc + "430918000000003600000000",
         "[00]" + sscc + "[4309]18000000013600000000",
         "(4309) SHIP TO GEO: 1800000001 is not a latitude (0 to 1800000000) (character 29)"},
        {L::longitude, "4309", "[00]" + sscc + "[4309]00000000003600000000", "00" + sscc + "430900000000003600000000",
         "[00]" + sscc + "[4309]00000000003600000001",
         "(4309) SHIP TO GEO: 3600000001 is not a longitude (0 to 3600000000) (character 39)"},
        {L::mediatype, "7241", "[8017]" + gsrn + "[7241]10",
         "8017" + gsrn +
             "\x1d"
             "724110",
         "[8017]" + gsrn + "[7241]11",
         "(7241) AIDC MEDIA TYPE: 11 is not a media type (01 to 10, 80 to 99) (character 31)"},
        {L::packagetype, "7041", "[00]" + sscc + "[7041]1A", "00" + sscc + "70411A", "[00]" + sscc + "[7041]a",
         "(7041) UFRGT UNIT TYPE: a is not a package type code (character 29)"},
        {L::posinseqslash, "7258", "[8018]" + gsrn + "[7259]BABY[7258]1/2",
         "8018" + gsrn +
             "\x1d"
             "7259BABY\x1d"
             "72581/2",
         "[8018]" + gsrn + "[7259]BABY[7258]3/2",
         "(7258) BIRTH SEQUENCE: 3/2: position must be 1 to the count (character 41)"},
        {L::importeridx, "7040", "[7040]1AB_", "70401AB_", "[7040]1AB!",
         "(7040) UIC+EXT: ! is not an importer index (character 10)"},
        {L::couponcode, "8110", "[8110]061414112345615110123325123190010", "8110061414112345615110123325123190010",
         "[8110]0614141123456151101233251331", "(8110): expiration date: month 13 does not exist (character 31)"},
        {L::couponposoffer, "8112", "[8112]006141411234560123456", "8112006141411234560123456",
         "[8112]206141411234560123456", "(8112): coupon format 2 is not one of 01 (character 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good);
        // The row is looked up to prove that the AI really uses the linter the case claims.
        // Without this a case could pass on the work of another linter and the count at the end
        // would credit the wrong one.
        const Gs1AiDefinition* row = FindGs1Ai(c.ai);
        ASSERT_NE(row, nullptr);
        // Only the first componentCount entries describe the AI, so the search stops there and not
        // at the end of the array.
        EXPECT_TRUE(std::any_of(row->components.begin(), row->components.begin() + row->componentCount,
                                [&](const Gs1Component& component) {
                                    return std::find(component.linters.begin(), component.linters.end(), c.linter) !=
                                           component.linters.end();
                                }))
            << "(" << c.ai << ") does not name linter " << static_cast<int>(c.linter);
        const auto symbol = encode(c.good, Gs1);
        ASSERT_TRUE(symbol) << symbol.error().message;
        EXPECT_EQ(test::ReadBackFailure(*symbol, c.read, true), "");
        const auto z = test::ReadWithZxingFully(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        ASSERT_TRUE(z);
        EXPECT_EQ(z->symbologyIdentifier, "]d2");
        // The gcppos2 row has no bad message, and so ends here after its good half.
        if (c.bad.empty())
            continue;
        const auto refused = encode(c.bad, Gs1);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code, ErrorCode::InvalidGs1);
        EXPECT_EQ(refused.error().message, c.message);
    }
    // Walks the enumeration by value, so it covers only linters from csum to couponposoffer,
    // without gaps. A linter added after couponposoffer is not missed by this check until the
    // upper bound is moved, while one added in between fails it until it has a row above.
    for (int l = static_cast<int>(L::csum); l <= static_cast<int>(L::couponposoffer); ++l)
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [&](const Case& c) { return static_cast<int>(c.linter) == l; }))
            << "no message for linter " << l;
}

} // namespace
} // namespace ecc200
