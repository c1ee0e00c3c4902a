// HIBC data: the check characters of published examples, each data
// structure (LIC primary, secondary, combined; PAS), and every rule broken
// with the field, the rule and the character.
#include "hibc/hibc.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

struct Case {
    const char* name;
    const char* data;     // as typed: no flag, no check character
    const char* expected; // the message; or "error: ..."
};

std::string Message(const char* data)
{
    const HibcData hibc = HibcMessage(data);
    return hibc.error.empty() ? hibc.data : "error: " + hibc.error;
}

// The first two are the worked examples of the HIBC Supplier Labeling
// Standard's check character (sums 145 and 149 modulo 43: G and K); the
// others' check characters are those sums worked by hand from the same table.
const Case Valid[] = {
    {"PrimaryPublished", "A123BJC5D6E71", "+A123BJC5D6E71G"},
    {"PrimaryLongerProductNumber", "A1234BJC5D6E71", "+A1234BJC5D6E71K"},
    {"CombinedJulianDate", "A123BJC5D6E71/$$52001510X3", "+A123BJC5D6E71/$$52001510X3C"},
    {"SecondaryAloneWithLink", "$$52001510X3G", "+$$52001510X3GD"},
    {"CombinedYymmdd", "A99912345/$$3251231LOT1", "+A99912345/$$3251231LOT12"},
    {"ExpiryHour", "A123BJC5D6E71/$$4251231235", "+A123BJC5D6E71/$$4251231235X"},
    {"MonthAndYear", "A123XYZ1/$$0625LOT", "+A123XYZ1/$$0625LOTL"},
    {"QuantityAndDateSerial", "$$+8103251231SN12", "+$$+8103251231SN12P"},
    {"FiveDigitQuantity", "$$9000123251231LOT7G", "+$$9000123251231LOT7GU"},
    {"JulianDateAndLot", "A123BJC5D6E71/24011LOT", "+A123BJC5D6E71/24011LOT9"},
    {"SerialAndManufactureDate", "A123BJC5D6E71/$+SN1000/16D20240105", "+A123BJC5D6E71/$+SN1000/16D202401054"},
    {"NoDateAndExpiryField", "A123BJC5D6E71/$$7LOT1/14D20261231", "+A123BJC5D6E71/$$7LOT1/14D20261231X"},
    {"ProviderPatient", "/ACMRN12345", "+/ACMRN12345I"},
};

const Case Invalid[] = {
    {"Empty", "", "error: no HIBC data"},
    {"SmallLetter", "A123bjc1",
     "error: HIBC data: 'b' is not in HIBC's character set (digits, capital letters, '-', '.', space, '$', '/', '+' "
     "and '%') (character 5)"},
    {"NotAscii", "A123É1",
     "error: HIBC data: 'É' is not in HIBC's character set (digits, capital letters, '-', '.', space, '$', '/', '+' "
     "and '%') (character 5)"},
    {"ShortPrimary", "A1231",
     "error: primary data: 5 characters: the labeler identification code (4), a product or catalogue number (1 to "
     "18) and the unit of measure (1) need 6 or more (character 6)"},
    {"LicFirstNotLetter", "-123BJC1",
     "error: labeler identification code: begins with a letter, not '-' (character 1)"},
    {"LicSymbol", "A1$3BJC1", "error: labeler identification code: '$' is not a letter or digit (character 3)"},
    {"ProductNumberSymbol", "A123BJ.C1",
     "error: product or catalogue number: '.' is not a letter or digit (character 7)"},
    {"ProductNumberLong", "A12312345678901234567899",
     "error: product or catalogue number: 19 characters, at most 18 (character 23)"},
    {"UnitOfMeasure", "A123BJC5D6E7X", "error: unit of measure: 'X' is not a digit (character 13)"},
    {"NothingAfterSlash", "A123BJC1/", "error: secondary data: none after '/' (character 10)"},
    {"SecondaryLeader", "A123BJC1/X25",
     "error: secondary data: begins with a Julian date (YYJJJ), '$', '$+', '$$' or "
     "'$$+' (character 10)"},
    {"FormatDigit", "A123BJC1/$$A",
     "error: secondary data: '$$' is followed by a format digit (0 to 9) (character 12)"},
    {"ExpiryMonth", "A123BJC1/$$3251331LOT", "error: expiry date: month 13 does not exist (character 15)"},
    {"ExpiryDayMmddyy", "A123BJC1/$$2043125LOT", "error: expiry date: April has no day 31 (character 15)"},
    {"ExpiryMonthMmyy", "A123BJC1/$$1325LOT", "error: expiry date: month 13 does not exist (character 12)"},
    {"ExpiryHour", "A123BJC1/$$425123124", "error: expiry date: hour 24 does not exist (character 19)"},
    {"JulianDay", "A123BJC1/23366LOT",
     "error: expiry date: day 366 of the year does not exist in year 23 (character 12)"},
    {"JulianDayZero", "A123BJC1/$$523000", "error: expiry date: day 000 of the year does not exist (character 15)"},
    {"DateCut", "A123BJC1/$$325123", "error: expiry date: ends after 5 of its 6 digits (character 18)"},
    {"QuantityNotDigits", "A123BJC1/$$81AZ", "error: quantity: 'A' is not a digit (character 14)"},
    {"LotSymbol", "A123BJC1/$LOT.1", "error: lot number: '.' is not a letter or digit (character 14)"},
    {"LotLong", "A123BJC1/$1234567890123456789", "error: lot number: 19 characters, at most 18 (character 29)"},
    {"JulianLotLong", "A123BJC1/240011234567890ABCD", "error: lot number: 14 characters, at most 13 (character 28)"},
    {"SerialSymbol", "$+SN-1G", "error: serial number: '-' is not a letter or digit (character 5)"},
    {"SecondaryWithoutLink", "$",
     "error: secondary data: ends in the link character, the check character of its "
     "primary data (character 2)"},
    {"SupplementaryEmpty", "A123BJC1/$LOT1//S1", "error: supplementary data: none after '/' (character 16)"},
    {"SupplementaryDate", "A123BJC1/$LOT1/16D20240230",
     "error: manufacture date: February has no day 30 (character 25)"},
    {"SupplementaryDateLength", "A123BJC1/$LOT1/14D202612",
     "error: expiry date: 6 digits, needs 8 (YYYYMMDD) "
     "(character 19)"},
    {"ProviderWhereFlag", "/1C123", "error: where flag: a letter follows the '/' of PAS data (character 2)"},
    {"ProviderWhatFlag", "/A", "error: what flag: a letter gives what the data are (character 3)"},
    {"ProviderNoData", "/AC/D1", "error: PAS data: none after the what flag (character 4)"},
};

TEST(Hibc, PublishedExamplesAndEachStructure)
{
    for (const Case& c : Valid) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Message(c.data), c.expected);
    }
}

TEST(Hibc, EveryRuleNamesFieldAndCharacter)
{
    for (const Case& c : Invalid) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Message(c.data), c.expected);
    }
}

TEST(Hibc, CheckCharacterTakesEveryValue)
{
    // "+" is 41; each further character adds its value, so one character
    // after it reaches every value 0 .. 42 in turn.
    const std::string set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    for (std::size_t i = 0; i < set.size(); ++i)
        EXPECT_EQ(HibcCheckCharacter(std::string("+") + set[i]), set[(41 + i) % 43]);
}

} // namespace
} // namespace ecc200
