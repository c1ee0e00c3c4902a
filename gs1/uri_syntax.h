// The characters of URIs (RFC 3986) as GS1 Digital Link URIs use them.
//
// In a value of an element string, letters, digits, '-', '.' and '_' stand as
// they are (StandsInValue); every other character of GS1 data is written
// percent-encoded, '%' and two hexadecimal digits ("%2F" for '/'), which
// EncodeValue does with capital digits. Pure.
#pragma once

#include <string>
#include <string_view>

namespace ecc200 {

constexpr bool IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsDecimal(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool StandsInValue(char c)
{
    return IsAlpha(c) || IsDecimal(c) || c == '-' || c == '.' || c == '_';
}

constexpr bool IsUnreserved(char c)
{
    return StandsInValue(c) || c == '~';
}

constexpr bool IsSubDelimiter(char c)
{
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// The value of a hexadecimal digit of either case, or -1.
constexpr int HexValue(char c)
{
    if (IsDecimal(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

inline std::string EncodeValue(std::string_view data)
{
    constexpr std::string_view Hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size());
    for (const char c : data) {
        if (StandsInValue(c)) {
            out += c;
        } else {
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += Hex[u >> 4];
            out += Hex[u & 15];
        }
    }
    return out;
}

} // namespace ecc200
