// Every linter of the GS1 Barcode Syntax Dictionary, passing and failing,
// with values read off the AIs that name it.
#include "gs1/linters.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

using L = Gs1Linter;

struct Case {
    const char* name;
    Gs1Linter linter;
    const char* data;
    const char* rule; // "" when the data pass
    int offset = 0;
};

const Case Cases[] = {
    {"csum_Gtin", L::csum, "09506000134352", ""},
    {"csum_Wrong", L::csum, "09506000134353", "check digit should be 2, not 3", 13},
    {"csum_Sscc", L::csum, "376104250021234569", ""},
    {"csumalpha_Gmn", L::csumalpha, "1987654Ad4X4bL5ttr2310c2K", ""},
    {"csumalpha_Wrong", L::csumalpha, "1987654Ad4X4bL5ttr2310c2L", "check characters should be 2K, not 2L", 23},
    {"csumalpha_Short", L::csumalpha, "2K", "too short to hold two check characters"},
    {"gcppos1_Digits", L::gcppos1, "9506ABC", ""},
    {"gcppos1_Letter", L::gcppos1, "950A123", "should begin with a GS1 Company Prefix (4 or more digits)", 3},
    {"gcppos2_Digits", L::gcppos2, "09506000134352", ""},
    {"yymmd0_DayZero", L::yymmd0, "201200", ""},
    {"yymmd0_Month13", L::yymmd0, "201331", "month 13 does not exist", 2},
    {"yymmd0_Feb30", L::yymmd0, "240230", "February has no day 30", 4},
    {"yymmd0_April31", L::yymmd0, "240431", "April has no day 31", 4},
    {"yymmd0_Day32", L::yymmd0, "240132", "day 32 does not exist", 4},
    {"yymmdd_LeapDay", L::yymmdd, "240229", ""},
    {"yymmdd_NoLeapDay", L::yymmdd, "230229", "February has no day 29 in year 23", 4},
    {"yymmdd_DayZero", L::yymmdd, "201200", "day 00 does not exist", 4},
    {"yymmdd_MonthZero", L::yymmdd, "200012", "month 00 does not exist", 2},
    {"yyyymmdd_Good", L::yyyymmdd, "19991231", ""},
    {"yyyymmdd_1900NotLeap", L::yyyymmdd, "19000229", "February has no day 29 in 1900", 6},
    {"hhmi_Good", L::hhmi, "2359", ""},
    {"hhmi_Hour24", L::hhmi, "2400", "hour 24 does not exist"},
    {"hhmi_Minute60", L::hhmi, "2360", "minute 60 does not exist", 2},
    {"hh_Good", L::hh, "23", ""},
    {"hh_Bad", L::hh, "24", "hour 24 does not exist"},
    {"mi_Good", L::mi, "59", ""},
    {"mi_Bad", L::mi, "60", "minute 60 does not exist"},
    {"ss_Good", L::ss, "59", ""},
    {"ss_Bad", L::ss, "60", "second 60 does not exist"},
    {"iso3166_Germany", L::iso3166, "276", ""},
    {"iso3166_None", L::iso3166, "999", "999 is not an ISO 3166 country code"},
    {"iso3166999_Unknown", L::iso3166999, "999", ""},
    {"iso3166999_None", L::iso3166999, "000", "000 is not an ISO 3166 country code or 999"},
    {"iso3166alpha2_Good", L::iso3166alpha2, "NL", ""},
    {"iso3166alpha2_Bad", L::iso3166alpha2, "XX", "XX is not an ISO 3166 alpha-2 country code"},
    {"iso4217_Euro", L::iso4217, "978", ""},
    {"iso4217_Bad", L::iso4217, "001", "001 is not an ISO 4217 currency code"},
    {"iso5218_Good", L::iso5218, "9", ""},
    {"iso5218_Bad", L::iso5218, "3", "3 is not an ISO/IEC 5218 sex code (0, 1, 2 or 9)"},
    {"iban_Good", L::iban, "GB82WEST12345698765432", ""},
    {"iban_CheckDigits", L::iban, "GB83WEST12345698765432", "IBAN check digits do not match", 2},
    {"iban_Country", L::iban, "XX82WEST12345698765432", "XX is not an ISO 3166 country code"},
    {"iban_Small", L::iban, "GB82west12345698765432", "an IBAN holds only digits and capital letters", 4},
    {"pcenc_Good", L::pcenc, "John%20Smith", ""},
    {"pcenc_Bad", L::pcenc, "100%", "'%' must be followed by two hexadecimal digits", 3},
    {"hyphen_Good", L::hyphen, "-", ""},
    {"hyphen_Bad", L::hyphen, "+", "+ is not a hyphen"},
    {"yesno_Good", L::yesno, "1", ""},
    {"yesno_Bad", L::yesno, "2", "2 is not 0 (no) or 1 (yes)"},
    {"zero_Good", L::zero, "0", ""},
    {"zero_Bad", L::zero, "1", "1 is not 0"},
    {"nonzero_Good", L::nonzero, "0100", ""},
    {"nonzero_Bad", L::nonzero, "0000", "must not be zero"},
    {"nozeroprefix_Zero", L::nozeroprefix, "0", ""},
    {"nozeroprefix_Bad", L::nozeroprefix, "0123", "must not begin with 0"},
    {"hasnondigit_Good", L::hasnondigit, "12A", ""},
    {"hasnondigit_Bad", L::hasnondigit, "123", "must hold a character other than a digit"},
    {"winding_Good", L::winding, "9", ""},
    {"winding_Bad", L::winding, "2", "2 is not a winding direction (0, 1 or 9)"},
    {"pieceoftotal_Good", L::pieceoftotal, "0202", ""},
    {"pieceoftotal_Over", L::pieceoftotal, "0302", "piece 3 of 2 is not a piece of a total"},
    {"pieceoftotal_Zero", L::pieceoftotal, "0002", "piece 0 of 2 is not a piece of a total"},
    {"latitude_Good", L::latitude, "1800000000", ""},
    {"latitude_Bad", L::latitude, "1800000001", "1800000001 is not a latitude (0 to 1800000000)"},
    {"longitude_Good", L::longitude, "3600000000", ""},
    {"longitude_Bad", L::longitude, "3600000001", "3600000001 is not a longitude (0 to 3600000000)"},
    {"mediatype_Good", L::mediatype, "10", ""},
    {"mediatype_Internal", L::mediatype, "80", ""},
    {"mediatype_Bad", L::mediatype, "11", "11 is not a media type (01 to 10, 80 to 99)"},
    {"packagetype_Good", L::packagetype, "1A", ""},
    {"packagetype_Bad", L::packagetype, "a", "a is not a package type code"},
    {"posinseqslash_Good", L::posinseqslash, "1/2", ""},
    {"posinseqslash_Over", L::posinseqslash, "3/2", "3/2: position must be 1 to the count"},
    {"posinseqslash_Form", L::posinseqslash, "1-2", "1-2 is not a position and count such as 1/2"},
    {"importeridx_Good", L::importeridx, "_", ""},
    {"importeridx_Bad", L::importeridx, "!", "! is not an importer index"},
    // (8110): prefix VLI 0 + 6 digits, offer 6, save value VLI 1 + 1,
    // requirement VLI 1 + 1, code, family 3; then fields 3 (expiry) and 9.
    {"couponcode_Good", L::couponcode,
     "0614141"
     "123456"
     "15"
     "11"
     "0"
     "123"
     "3251231"
     "90010",
     ""},
    {"couponcode_Order", L::couponcode,
     "061414112345615110123"
     "4251231"
     "3251231",
     "data field 3 is out of order", 28},
    {"couponcode_Date", L::couponcode,
     "061414112345615110123"
     "3251331",
     "expiration date: month 13 does not exist", 24},
    {"couponcode_Vli", L::couponcode, "761414112345615110123", "company prefix length indicator 7 is out of range"},
    {"couponcode_Short", L::couponcode, "0614141", "ends inside the offer code", 7},
    // (8112): format, prefix VLI 0 + 6, offer 6, serial VLI 0 + 6.
    {"couponposoffer_Good", L::couponposoffer,
     "00614141123456"
     "0123456",
     ""},
    {"couponposoffer_Format", L::couponposoffer,
     "20614141123456"
     "0123456",
     "coupon format 2 is not one of 01"},
    {"couponposoffer_Trailing", L::couponposoffer,
     "00614141123456"
     "01234567",
     "has data after the serial number", 21},
};

TEST(Gs1Linters, EveryLinterPassesAndFails)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const auto problem = RunLinter(c.linter, c.data);
        if (*c.rule == '\0') {
            EXPECT_FALSE(problem) << problem->rule;
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->rule, c.rule);
        EXPECT_EQ(problem->offset, c.offset);
    }
}

TEST(Gs1Linters, EveryLinterHasACase)
{
    for (int l = static_cast<int>(L::csum); l <= static_cast<int>(L::couponposoffer); ++l) {
        bool passes = false, fails = false;
        for (const Case& c : Cases) {
            if (static_cast<int>(c.linter) == l)
                (*c.rule == '\0' ? passes : fails) = true;
        }
        EXPECT_TRUE(passes && (fails || l == static_cast<int>(L::gcppos2))) << "linter " << l;
    }
}

TEST(Gs1Linters, CheckDigitOfKnownKeys)
{
    EXPECT_EQ(Gs1CheckDigit("0950600013435"), 2);
    EXPECT_EQ(Gs1CheckDigit("37610425002123456"), 9);
    EXPECT_EQ(Gs1CheckCharacters("1987654Ad4X4bL5ttr2310c"), "2K");
}

} // namespace
} // namespace ecc200
