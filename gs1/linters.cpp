#include "gs1/linters.h"

#include "gs1/coupon.h"

#include <algorithm>
#include <array>
#include <span>

namespace ecc200 {

namespace {

using Result = std::optional<Gs1Problem>;

constexpr std::string_view Cset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view Cset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::string_view Base64Url = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr int MinCompanyPrefixDigits = 4;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
int Number(std::string_view digits)
{
    int n = 0;
    for (const char c : digits)
        n = n * 10 + (c - '0');
    return n;
}
bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), IsDigit);
}

Result Fail(std::string rule, int offset = 0)
{
    return Gs1Problem{std::move(rule), offset};
}
std::string Text(std::string_view s)
{
    return std::string(s);
}

bool InList(std::string_view code, std::span<const std::string_view> sorted)
{
    return std::binary_search(sorted.begin(), sorted.end(), code);
}

bool LeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr std::array<int, 12> Days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : Days[static_cast<std::size_t>(month - 1)];
}

constexpr std::array<std::string_view, 12> MonthNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

// A date: the year as written (`year`, two or four digits; two-digit years
// are taken as 20YY, which has the leap years of any century around today),
// then "MMDD"; day 00 is allowed where the AI means "the whole month". The
// fault points at the month or the day.
Result Date(std::string_view year, std::string_view mmdd, bool dayZero)
{
    const int month = Number(mmdd.substr(0, 2));
    const int day = Number(mmdd.substr(2, 2));
    const int at = static_cast<int>(year.size());
    if (month < 1 || month > 12)
        return Fail("month " + Text(mmdd.substr(0, 2)) + " does not exist", at);
    const int days = DaysInMonth(year.size() == 2 ? 2000 + Number(year) : Number(year), month);
    const std::string_view name = MonthNames[static_cast<std::size_t>(month - 1)];
    if ((day == 0 && !dayZero) || day > 31)
        return Fail("day " + Text(mmdd.substr(2, 2)) + " does not exist", at + 2);
    if (day > days)
        return Fail(std::string(name) + " has no day " + std::to_string(day) +
                        (month == 2 && day == 29 ? (year.size() == 2 ? " in year " : " in ") + Text(year) : ""),
                    at + 2);
    return std::nullopt;
}

// Hours, minutes and seconds: "<what> NN does not exist" past `highest`.
Result TimePart(std::string_view data, std::size_t at, int highest, const char* what)
{
    if (Number(data.substr(at, 2)) > highest)
        return Fail(std::string(what) + " " + Text(data.substr(at, 2)) + " does not exist", static_cast<int>(at));
    return std::nullopt;
}

Result OneOf(std::string_view data, std::string_view allowed, std::string_view what)
{
    if (data.size() != 1 || allowed.find(data[0]) == std::string_view::npos)
        return Fail(Text(data) + " is not " + std::string(what));
    return std::nullopt;
}

Result CheckDigit(std::string_view data)
{
    const int expected = Gs1CheckDigit(data.substr(0, data.size() - 1));
    const int given = data.back() - '0';
    if (given != expected)
        return Fail("check digit should be " + std::to_string(expected) + ", not " + std::to_string(given),
                    static_cast<int>(data.size()) - 1);
    return std::nullopt;
}

Result CheckCharacters(std::string_view data)
{
    if (data.size() < 3)
        return Fail("too short to hold two check characters");
    const auto body = data.substr(0, data.size() - 2);
    const auto given = data.substr(data.size() - 2);
    const std::string expected = Gs1CheckCharacters(body);
    if (given != expected)
        return Fail("check characters should be " + expected + ", not " + std::string(given),
                    static_cast<int>(data.size()) - 2);
    return std::nullopt;
}

Result CompanyPrefix(std::string_view data, std::size_t at)
{
    for (std::size_t i = at; i < at + MinCompanyPrefixDigits; ++i)
        if (i >= data.size() || !IsDigit(data[i]))
            return Fail("should begin with a GS1 Company Prefix (" + std::to_string(MinCompanyPrefixDigits) +
                            " or more digits)",
                        static_cast<int>(std::min(i, data.size())));
    return std::nullopt;
}

Result PercentEncoding(std::string_view data)
{
    constexpr std::string_view Hex = "0123456789ABCDEFabcdef";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '%')
            continue;
        if (i + 2 >= data.size() || Hex.find(data[i + 1]) == std::string_view::npos ||
            Hex.find(data[i + 2]) == std::string_view::npos)
            return Fail("'%' must be followed by two hexadecimal digits", static_cast<int>(i));
        i += 2;
    }
    return std::nullopt;
}

Result Iban(std::string_view data)
{
    constexpr int MinIban = 5;
    if (data.size() < MinIban)
        return Fail("an IBAN has at least " + std::to_string(MinIban) + " characters");
    for (std::size_t i = 0; i < data.size(); ++i)
        if (!IsDigit(data[i]) && !IsUpper(data[i]))
            return Fail("an IBAN holds only digits and capital letters", static_cast<int>(i));
    if (!InList(data.substr(0, 2), Iso3166Alpha2))
        return Fail(Text(data.substr(0, 2)) + " is not an ISO 3166 country code");
    if (!IsDigit(data[2]) || !IsDigit(data[3]))
        return Fail("an IBAN's check digits are digits", 2);
    // ISO 13616: the country and check digits moved to the end, letters as
    // 10..35, the whole number modulo 97 is 1.
    int remainder = 0;
    const std::string moved = std::string(data.substr(4)) + std::string(data.substr(0, 4));
    for (const char c : moved) {
        const int value = IsDigit(c) ? c - '0' : c - 'A' + 10;
        remainder = (remainder * (value < 10 ? 10 : 100) + value) % 97;
    }
    if (remainder != 1)
        return Fail("IBAN check digits do not match", 2);
    return std::nullopt;
}

Result NotAllZero(std::string_view data)
{
    if (std::all_of(data.begin(), data.end(), [](char c) { return c == '0'; }))
        return Fail("must not be zero");
    return std::nullopt;
}

Result PieceOfTotal(std::string_view data)
{
    const int piece = Number(data.substr(0, 2)), total = Number(data.substr(2, 2));
    if (piece == 0 || total == 0 || piece > total)
        return Fail("piece " + std::to_string(piece) + " of " + std::to_string(total) + " is not a piece of a total");
    return std::nullopt;
}

Result PositionInSequence(std::string_view data)
{
    const auto slash = data.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == data.size() ||
        !AllDigits(data.substr(0, slash)) || !AllDigits(data.substr(slash + 1)))
        return Fail(Text(data) + " is not a position and count such as 1/2");
    const int position = Number(data.substr(0, slash)), count = Number(data.substr(slash + 1));
    if (position == 0 || position > count)
        return Fail(Text(data) + ": position must be 1 to the count");
    return std::nullopt;
}

Result PackageType(std::string_view data)
{
    // UN/ECE Recommendation 21 codes: two or three digits and capitals.
    if (data.size() < 2 || data.size() > 3 ||
        !std::all_of(data.begin(), data.end(), [](char c) { return IsDigit(c) || IsUpper(c); }))
        return Fail(Text(data) + " is not a package type code");
    return std::nullopt;
}

} // namespace

int Gs1CheckDigit(std::string_view digits)
{
    int sum = 0;
    bool three = true; // the digit next to the check digit weighs 3
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, three = !three)
        sum += (*it - '0') * (three ? 3 : 1);
    return (10 - sum % 10) % 10;
}

std::string Gs1CheckCharacters(std::string_view data)
{
    // Weights are the primes from 2, the last character taking 2; values are
    // positions in CSET 82; the sum modulo 1021 as two CSET 32 characters.
    constexpr std::array<int, 24> Primes{2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,
                                         41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89};
    int sum = 0;
    std::size_t w = 0;
    for (auto it = data.rbegin(); it != data.rend(); ++it, ++w) {
        const auto value = Cset82.find(*it);
        sum += static_cast<int>(value == std::string_view::npos ? 0 : value) * Primes[w % Primes.size()];
    }
    sum %= 1021;
    return {Cset32[static_cast<std::size_t>(sum >> 5)], Cset32[static_cast<std::size_t>(sum & 31)]};
}

namespace {

// The data pass when `ok`; else "<data> is not <what>".
Result Unless(bool ok, std::string_view d, const char* what)
{
    if (ok)
        return std::nullopt;
    return Fail(Text(d) + " is not " + what);
}

using Check = Result (*)(std::string_view);
struct LinterCheck {
    Gs1Linter linter;
    Check check;
};

using L = Gs1Linter;
using D = std::string_view;

// One check per linter, in the order of Gs1Linter.
constexpr LinterCheck LinterChecks[] = {
    {L::none, [](D) -> Result { return std::nullopt; }},
    {L::csum, CheckDigit},
    {L::csumalpha, CheckCharacters},
    {L::gcppos1, [](D d) { return CompanyPrefix(d, 0); }},
    {L::gcppos2, [](D d) { return CompanyPrefix(d, 1); }},
    {L::yymmd0, [](D d) { return Date(d.substr(0, 2), d.substr(2), true); }},
    {L::yymmdd, [](D d) { return Date(d.substr(0, 2), d.substr(2), false); }},
    {L::yyyymmdd, [](D d) { return Date(d.substr(0, 4), d.substr(4), false); }},
    {L::hhmi,
     [](D d) {
         auto hour = TimePart(d, 0, 23, "hour");
         return hour ? hour : TimePart(d, 2, 59, "minute");
     }},
    {L::hh, [](D d) { return TimePart(d, 0, 23, "hour"); }},
    {L::mi, [](D d) { return TimePart(d, 0, 59, "minute"); }},
    {L::ss, [](D d) { return TimePart(d, 0, 59, "second"); }},
    {L::iso3166, [](D d) { return Unless(InList(d, Iso3166Numeric), d, "an ISO 3166 country code"); }},
    {L::iso3166999,
     [](D d) { return Unless(d == "999" || InList(d, Iso3166Numeric), d, "an ISO 3166 country code or 999"); }},
    {L::iso3166alpha2, [](D d) { return Unless(InList(d, Iso3166Alpha2), d, "an ISO 3166 alpha-2 country code"); }},
    {L::iso4217, [](D d) { return Unless(InList(d, Iso4217Numeric), d, "an ISO 4217 currency code"); }},
    {L::iso5218, [](D d) { return OneOf(d, "0129", "an ISO/IEC 5218 sex code (0, 1, 2 or 9)"); }},
    {L::iban, Iban},
    {L::pcenc, PercentEncoding},
    {L::hyphen, [](D d) { return OneOf(d, "-", "a hyphen"); }},
    {L::yesno, [](D d) { return OneOf(d, "01", "0 (no) or 1 (yes)"); }},
    {L::zero, [](D d) { return OneOf(d, "0", "0"); }},
    {L::nonzero, NotAllZero},
    {L::nozeroprefix, [](D d) { return d.size() > 1 && d[0] == '0' ? Fail("must not begin with 0") : std::nullopt; }},
    {L::hasnondigit,
     [](D d) { return AllDigits(d) ? Fail("must hold a character other than a digit") : std::nullopt; }},
    {L::winding, [](D d) { return OneOf(d, "019", "a winding direction (0, 1 or 9)"); }},
    {L::pieceoftotal, PieceOfTotal},
    {L::latitude, [](D d) { return Unless(d.size() == 10 && d <= "1800000000", d, "a latitude (0 to 1800000000)"); }},
    {L::longitude, [](D d) { return Unless(d.size() == 10 && d <= "3600000000", d, "a longitude (0 to 3600000000)"); }},
    {L::mediatype,
     [](D d) {
         const int n = Number(d);
         return Unless((n >= 1 && n <= 10) || (n >= 80 && n <= 99), d, "a media type (01 to 10, 80 to 99)");
     }},
    {L::packagetype, PackageType},
    {L::posinseqslash, PositionInSequence},
    {L::importeridx,
     [](D d) { return Unless(d.size() == 1 && Base64Url.find(d[0]) != D::npos, d, "an importer index"); }},
    {L::couponcode, CheckCouponCode},
    {L::couponposoffer, CheckCouponOffer},
};

constexpr bool EveryLinterInItsPlace()
{
    for (std::size_t i = 0; i < std::size(LinterChecks); ++i)
        if (static_cast<std::size_t>(LinterChecks[i].linter) != i)
            return false;
    return static_cast<std::size_t>(L::couponposoffer) + 1 == std::size(LinterChecks);
}
static_assert(EveryLinterInItsPlace(), "one check per linter, in the order of Gs1Linter");

} // namespace

std::optional<Gs1Problem> RunLinter(Gs1Linter linter, std::string_view data)
{
    return LinterChecks[static_cast<std::size_t>(linter)].check(data);
}

} // namespace ecc200
