#include "hibc/hibc.h"

#include "gs1/characters.h"
#include "gs1/linters.h"

#include <algorithm>
#include <optional>

namespace ecc200 {

namespace {

// HIBC's characters in the order of their values 0 .. 42 (those of Code 39).
constexpr std::string_view HibcSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::size_t PrimaryLengthMin = 6; // LIC 4, a product number of 1, the unit of measure
constexpr std::size_t ProductNumberMax = 18;
constexpr std::size_t LotMax = 18;
constexpr std::size_t JulianLotMax = 13;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsLetterOrDigit(char c)
{
    return IsDigit(c) || IsCapital(c);
}

class Reader {
  public:
    explicit Reader(std::string_view data) : data_(data) {}

    std::string Check()
    {
        if (data_.empty())
            return "no HIBC data";
        for (std::size_t i = 0; i < data_.size(); ++i)
            if (HibcSet.find(data_[i]) == std::string_view::npos) {
                Failed("HIBC data", i,
                       CharacterName(data_, i) + " is not in HIBC's character set (digits, capital letters, '-', "
                                                 "'.', space, '$', '/', '+' and '%')");
                return error_;
            }
        if (data_[0] == '/')
            Provider();
        else if (data_[0] == '$' || IsDigit(data_[0]))
            SecondaryAlone();
        else
            Combined();
        return error_;
    }

  private:
    void Failed(std::string_view field, std::size_t at, const std::string& rule)
    {
        if (error_.empty())
            error_ = std::string(field) + ": " + rule + AtCharacter(data_, std::min(at, data_.size()));
    }
    bool Ok() const { return error_.empty(); }

    void Combined();
    void Primary(std::size_t end);
    void SecondaryAlone();
    void Secondary(std::size_t begin, std::size_t end);
    std::size_t FormattedDate(std::size_t at, std::size_t end);
    bool Digits(std::string_view field, std::size_t at, std::size_t count, std::size_t end);
    void Date(std::string_view field, std::size_t at, std::string_view format);
    void Julian(std::string_view field, std::size_t at);
    void Supplementary(std::size_t at, std::size_t end);
    void Provider();

    std::string_view data_;
    std::string error_;
};

void Reader::Combined()
{
    const std::size_t slash = data_.find('/');
    Primary(slash == std::string_view::npos ? data_.size() : slash);
    if (Ok() && slash != std::string_view::npos) {
        if (slash + 1 == data_.size())
            Failed("secondary data", slash + 1, "none after '/'");
        else
            Secondary(slash + 1, data_.size());
    }
}

void Reader::Primary(std::size_t end)
{
    if (end < PrimaryLengthMin) {
        Failed("primary data", end,
               std::to_string(end) + " characters: the labeler identification code (4), a product or catalogue "
                                     "number (1 to 18) and the unit of measure (1) need 6 or more");
        return;
    }
    if (!IsCapital(data_[0]))
        Failed("labeler identification code", 0, "begins with a letter, not " + CharacterName(data_, 0));
    for (std::size_t i = 1; i < 4 && Ok(); ++i)
        if (!IsLetterOrDigit(data_[i]))
            Failed("labeler identification code", i, CharacterName(data_, i) + " is not a letter or digit");
    for (std::size_t i = 4; i + 1 < end && Ok(); ++i)
        if (!IsLetterOrDigit(data_[i]))
            Failed("product or catalogue number", i, CharacterName(data_, i) + " is not a letter or digit");
    if (Ok() && end - 5 > ProductNumberMax)
        Failed("product or catalogue number", 4 + ProductNumberMax,
               std::to_string(end - 5) + " characters, at most " + std::to_string(ProductNumberMax));
    if (Ok() && !IsDigit(data_[end - 1]))
        Failed("unit of measure", end - 1, CharacterName(data_, end - 1) + " is not a digit");
}

void Reader::SecondaryAlone()
{
    // The last character links the data to their primary data.
    if (data_.size() < 2)
        Failed("secondary data", data_.size(), "ends in the link character, the check character of its primary data");
    else
        Secondary(0, data_.size() - 1);
}

void Reader::Secondary(std::size_t begin, std::size_t end)
{
    std::size_t at = begin;
    bool serial = false;
    std::size_t lotMax = LotMax;
    const std::string_view rest = data_.substr(begin, end - begin);
    if (rest.starts_with("$$")) {
        serial = rest.starts_with("$$+");
        at = FormattedDate(begin + (serial ? 3 : 2), end);
    } else if (rest.starts_with("$")) {
        serial = rest.starts_with("$+");
        at = begin + (serial ? 2 : 1);
    } else if (rest.size() >= 5 && std::all_of(rest.begin(), rest.begin() + 5, IsDigit)) {
        Julian("expiry date", begin);
        at = begin + 5;
        lotMax = JulianLotMax;
    } else {
        Failed("secondary data", begin, "begins with a Julian date (YYJJJ), '$', '$+', '$$' or '$$+'");
    }
    if (!Ok())
        return;
    const std::string_view field = serial ? "serial number" : "lot number";
    std::size_t lot = at;
    for (; lot < end && data_[lot] != '/'; ++lot)
        if (!IsLetterOrDigit(data_[lot]) && Ok())
            Failed(field, lot, CharacterName(data_, lot) + " is not a letter or digit");
    if (Ok() && lot - at > lotMax)
        Failed(field, at + lotMax, std::to_string(lot - at) + " characters, at most " + std::to_string(lotMax));
    if (Ok())
        Supplementary(lot, end);
}

// After "$$" or "$$+": the format digit and the date (and quantity) it
// announces; where the lot or serial number begins.
std::size_t Reader::FormattedDate(std::size_t at, std::size_t end)
{
    if (at >= end || !IsDigit(data_[at])) {
        Failed("secondary data", at, "'$$' is followed by a format digit (0 to 9)");
        return at;
    }
    const char format = data_[at];
    if (format == '8' || format == '9') {
        const std::size_t digits = format == '8' ? 2 : 5;
        if (!Digits("quantity", at + 1, digits, end))
            return at;
        at += 1 + digits;
        if (at >= end || data_[at] < '0' || data_[at] > '7')
            return at;
        return FormattedDate(at, end);
    }
    struct Form {
        char digit;
        std::string_view format; // the date's digits; empty for none
        std::size_t skip;        // format digits before the date
    };
    constexpr Form Forms[] = {{'0', "MMYY", 0},     {'1', "MMYY", 0},  {'2', "MMDDYY", 1}, {'3', "YYMMDD", 1},
                              {'4', "YYMMDDHH", 1}, {'5', "YYJJJ", 1}, {'6', "YYJJJHH", 1}, {'7', "", 1}};
    const Form& form = *std::find_if(std::begin(Forms), std::end(Forms), [&](const Form& f) { return f.digit == format; });
    at += form.skip;
    if (!Digits("expiry date", at, form.format.size(), end))
        return at;
    Date("expiry date", at, form.format);
    return at + form.format.size();
}

bool Reader::Digits(std::string_view field, std::size_t at, std::size_t count, std::size_t end)
{
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= end) {
            Failed(field, i, "ends after " + std::to_string(i - at) + " of its " + std::to_string(count) + " digits");
            return false;
        }
        if (!IsDigit(data_[i])) {
            Failed(field, i, CharacterName(data_, i) + " is not a digit");
            return false;
        }
    }
    return true;
}

// A date in one of the secondary data's formats, checked by the GS1
// dictionary's date and hour rules; the fault at the digits it names.
void Reader::Date(std::string_view field, std::size_t at, std::string_view format)
{
    const std::string_view d = data_.substr(at, format.size());
    std::optional<Gs1Problem> problem;
    if (format == "MMYY") { // as YYMM00, day 00 standing for the whole month
        problem = RunLinter(Gs1Linter::yymmd0, std::string(d.substr(2, 2)) + std::string(d.substr(0, 2)) + "00");
        if (problem)
            problem->offset = 0;
    } else if (format == "MMDDYY") {
        problem = RunLinter(Gs1Linter::yymmdd, std::string(d.substr(4, 2)) + std::string(d.substr(0, 4)));
        if (problem)
            problem->offset = problem->offset >= 2 ? problem->offset - 2 : 4;
    } else if (format.starts_with("YYMMDD")) {
        problem = RunLinter(Gs1Linter::yymmdd, d.substr(0, 6));
        if (!problem && format.size() == 8 && (problem = RunLinter(Gs1Linter::hh, d.substr(6, 2))))
            problem->offset += 6;
    } else if (format.starts_with("YYJJJ")) {
        Julian(field, at);
        if (Ok() && format.size() == 7 && (problem = RunLinter(Gs1Linter::hh, d.substr(5, 2))))
            problem->offset += 5;
    } else if (format == "YYYYMMDD") {
        problem = RunLinter(Gs1Linter::yyyymmdd, d);
    }
    if (problem)
        Failed(field, at + static_cast<std::size_t>(problem->offset), problem->rule);
}

// YYJJJ: the day of the year, 001 to 365 (366 in a leap year).
void Reader::Julian(std::string_view field, std::size_t at)
{
    const int year = 2000 + (data_[at] - '0') * 10 + (data_[at + 1] - '0');
    const int day = (data_[at + 2] - '0') * 100 + (data_[at + 3] - '0') * 10 + (data_[at + 4] - '0');
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day == 0 || day > 366 || (day == 366 && !leap))
        Failed(field, at + 2,
               "day " + std::string(data_.substr(at + 2, 3)) + " of the year does not exist" +
                   (day == 366 ? " in year " + std::string(data_.substr(at, 2)) : ""));
}

// After the lot or serial number: fields each led by '/'.
void Reader::Supplementary(std::size_t at, std::size_t end)
{
    while (at < end && Ok()) {
        const std::size_t next = std::min(data_.find('/', at + 1), end);
        const std::string_view field = data_.substr(at + 1, next - at - 1);
        if (field.empty()) {
            Failed("supplementary data", at + 1, "none after '/'");
        } else if (field.starts_with("14D") || field.starts_with("16D")) {
            const std::string_view name = field[1] == '4' ? "expiry date" : "manufacture date";
            if (field.size() != 11)
                Failed(name, at + 4, std::to_string(field.size() - 3) + " digits, needs 8 (YYYYMMDD)");
            else if (Digits(name, at + 4, 8, next))
                Date(name, at + 4, "YYYYMMDD");
        }
        at = next;
    }
}

// PAS: '/', the where flag, then fields of a what flag and data, '/' between.
void Reader::Provider()
{
    if (data_.size() < 2 || !IsCapital(data_[1])) {
        Failed("where flag", 1, "a letter follows the '/' of PAS data");
        return;
    }
    std::size_t at = 2;
    while (Ok()) {
        const std::size_t next = std::min(data_.find('/', at), data_.size());
        if (at >= data_.size() || !IsCapital(data_[at]))
            Failed("what flag", at, "a letter gives what the data are");
        else if (next == at + 1)
            Failed("PAS data", at + 1, "none after the what flag");
        if (next == data_.size())
            return;
        at = next + 1;
    }
}

} // namespace

char HibcCheckCharacter(std::string_view data)
{
    std::size_t sum = 0;
    for (const char c : data)
        sum += HibcSet.find(c);
    return HibcSet[sum % HibcSet.size()];
}

HibcData HibcMessage(std::string_view data)
{
    if (std::string error = Reader(data).Check(); !error.empty())
        return {{}, std::move(error)};
    std::string message(1, '+'); // appended: GCC 12 at -O3 wrongly warns (-Wrestrict) on "+" + std::string
    message.append(data);
    message += HibcCheckCharacter(message);
    return {std::move(message), {}};
}

} // namespace ecc200
