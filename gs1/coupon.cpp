#include "gs1/coupon.h"

#include <string>

namespace ecc200 {

namespace {

// Reads the fields of a coupon code left to right; the first problem stops it.
struct FieldReader {
    std::string_view data;
    std::size_t at = 0;
    std::optional<Gs1Problem> problem;

    bool Failed(std::string rule)
    {
        if (!problem)
            problem = Gs1Problem{std::move(rule), static_cast<int>(at)};
        return false;
    }

    // `length` digits; their value (that of the last four), or -1 with the
    // problem noted. Only one-digit values are ever looked at.
    int Digits(std::size_t length, std::string_view field)
    {
        if (problem)
            return -1;
        if (at + length > data.size())
            return Failed("ends inside the " + std::string(field)), -1;
        int value = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const char c = data[at + i];
            if (c < '0' || c > '9')
                return Failed(std::string(field) + " must be digits"), -1;
            value = (value * 10 + (c - '0')) % 10000;
        }
        at += length;
        return value;
    }

    // A VLI in [low, high], then a field of VLI + `extra` digits.
    void Counted(int low, int high, int extra, std::string_view field)
    {
        const int vli = Digits(1, std::string(field) + " length");
        if (vli < 0)
            return;
        if (vli < low || vli > high) {
            --at;
            Failed(std::string(field) + " length indicator " + std::to_string(vli) + " is out of range");
            return;
        }
        Digits(static_cast<std::size_t>(vli + extra), field);
    }

    void OneDigitOf(std::string_view allowed, std::string_view field)
    {
        const int d = Digits(1, field);
        if (d >= 0 && allowed.find(static_cast<char>('0' + d)) == std::string_view::npos) {
            --at;
            Failed(std::string(field) + " " + std::to_string(d) + " is not one of " + std::string(allowed));
        }
    }

    // A company prefix led by its VLI 0..6 (6..12 digits); 9 on a further
    // purchase means "the primary company".
    void CompanyPrefix(bool mayBeSame)
    {
        const int vli = Digits(1, "company prefix length");
        if (vli < 0 || (mayBeSame && vli == 9))
            return;
        if (vli > 6) {
            --at;
            Failed("company prefix length indicator " + std::to_string(vli) + " is out of range");
            return;
        }
        Digits(static_cast<std::size_t>(vli + 6), "company prefix");
    }

    void Purchase(std::string_view which)
    {
        Counted(1, 5, 0, std::string(which) + " purchase requirement");
        OneDigitOf("012349", std::string(which) + " purchase requirement code");
        Digits(3, std::string(which) + " purchase family code");
    }

    void Date(std::string_view field)
    {
        const std::size_t begin = at;
        if (Digits(6, field) < 0)
            return;
        if (auto p = RunLinter(Gs1Linter::yymmdd, data.substr(begin, 6))) {
            at = begin + static_cast<std::size_t>(p->offset);
            Failed(std::string(field) + ": " + p->rule);
        }
    }

    void OptionalField(int indicator)
    {
        switch (indicator) {
        case 1:
            OneDigitOf("0123", "additional purchase rules code");
            Purchase("second");
            CompanyPrefix(true);
            break;
        case 2:
            Purchase("third");
            CompanyPrefix(true);
            break;
        case 3:
            Date("expiration date");
            break;
        case 4:
            Date("start date");
            break;
        case 5:
            Counted(0, 9, 6, "serial number");
            break;
        case 6:
            Counted(1, 7, 6, "retailer identification");
            break;
        case 9:
            OneDigitOf("01256", "save value code");
            OneDigitOf("012", "save value applies to item");
            OneDigitOf("01", "store coupon flag");
            OneDigitOf("01", "don't multiply flag");
            break;
        default:
            --at;
            Failed("data field indicator " + std::to_string(indicator) + " is not 1 to 6 or 9");
        }
    }
};

} // namespace

std::optional<Gs1Problem> CheckCouponCode(std::string_view data)
{
    FieldReader r{data, 0, std::nullopt};
    r.CompanyPrefix(false);
    r.Digits(6, "offer code");
    r.Counted(1, 5, 0, "save value");
    r.Purchase("primary");
    int last = 0;
    while (!r.problem && r.at < data.size()) {
        const int indicator = r.Digits(1, "data field indicator");
        if (indicator < 0)
            break;
        if (indicator <= last) {
            --r.at;
            r.Failed("data field " + std::to_string(indicator) + " is out of order");
            break;
        }
        last = indicator;
        r.OptionalField(indicator);
    }
    return r.problem;
}

std::optional<Gs1Problem> CheckCouponOffer(std::string_view data)
{
    FieldReader r{data, 0, std::nullopt};
    r.OneDigitOf("01", "coupon format");
    r.CompanyPrefix(false);
    r.Digits(6, "offer code");
    r.Counted(0, 9, 6, "serial number");
    if (!r.problem && r.at != data.size())
        r.Failed("has data after the serial number");
    return r.problem;
}

} // namespace ecc200
