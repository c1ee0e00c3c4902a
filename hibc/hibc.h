// HIBC, the Health Industry Bar Code: the data structures of the HIBC
// Supplier Labeling Standard (LIC) and of the HIBC Provider Applications
// Standard (PAS), as a symbol carries them: the flag '+', the data, and the
// modulo-43 check character.
//
// HibcMessage(data) takes the data as printed between the flag and the check
// character, without either, in one of these forms:
//   primary    A123BJC5D6E71        the labeler identification code (a letter,
//                                   then three letters or digits), the product
//                                   or catalogue number (1 to 18 letters or
//                                   digits) and the unit of measure (a digit)
//   combined   A123BJC5D6E71/$$3251231LOT1   primary data, '/', secondary data
//   secondary  $$3251231LOT1G       secondary data alone, its last character
//                                   the link character (the check character
//                                   of the primary data it goes with)
//   PAS        /ACMRN12345          '/', the where flag and the what flag
//                                   (letters), the data; more fields each
//                                   '/', a what flag and data
// Secondary data begin with a Julian date YYJJJ and an optional lot number of
// up to 13 characters; '$' and a lot number, or '$+' and a serial number, of
// up to 18; or '$$' (lot) or '$$+' (serial) and a format digit: 0 or 1 begin
// the date MMYY, 2 to 6 give MMDDYY, YYMMDD, YYMMDDHH, YYJJJ and YYJJJHH, 7
// no date, 8 and 9 a quantity of 2 or 5 digits and then any of those dates.
// Supplementary fields may follow, each '/' and data ("/14D" and "/16D" with a
// date YYYYMMDD). Every character is of HIBC's set (digits, capital letters,
// '-', '.', space, '$', '/', '+', '%'), every date exists.
//
// Returns '+', the data and the check character ("+A123BJC5D6E71G"), or a
// message naming the field, what is wrong and the character of `data`:
// "expiry date: month 13 does not exist (character 21)". May throw
// std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

namespace ecc200 {

struct HibcData {
    std::string data;
    std::string error; // empty when the data are good
};

HibcData HibcMessage(std::string_view data);

// The modulo-43 check character of `data` ('+' included), each character
// valued by its place in HIBC's set; every character must be in the set.
char HibcCheckCharacter(std::string_view data);

} // namespace ecc200
