#include "gs1/characters.h"

#include <array>

namespace ecc200 {

namespace {

// The ASCII names of the control characters 0 .. 31.
constexpr std::array<std::string_view, 32> ControlNames{
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
constexpr unsigned char Delete = 0x7F;

bool Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

std::size_t Utf8Length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // Leads C2 .. F4 (no overlong two-byte form, nothing past U+10FFFF).
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 1 || at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if (!Continuation(static_cast<unsigned char>(text[at + i])))
            return 1;
    return length;
}

std::string CharacterName(std::string_view text, std::size_t at)
{
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == ' ')
        return "a space";
    if (c < ControlNames.size())
        return "the control character " + std::string(ControlNames[c]);
    if (c == Delete)
        return "the control character DEL";
    // Appended in turn: GCC 12 at -O3 wrongly warns (-Wrestrict) on "'" + std::string.
    std::string quoted(1, '\'');
    if (c < Delete)
        return quoted.append(1, static_cast<char>(c)).append(1, '\'');
    if (const std::size_t n = Utf8Length(text, at); n > 1)
        return quoted.append(text.substr(at, n)).append(1, '\'');
    constexpr std::string_view Hex = "0123456789ABCDEF";
    return std::string("byte 0x") + Hex[c >> 4] + Hex[c & 15];
}

std::size_t CharacterNumber(std::string_view text, std::size_t at)
{
    std::size_t number = 1;
    for (std::size_t i = 0; i < at && i < text.size(); i += Utf8Length(text, i))
        ++number;
    return number;
}

std::string AtCharacter(std::string_view text, std::size_t at)
{
    const std::string number = " (character " + std::to_string(CharacterNumber(text, at));
    // A line end that ends the data (echo's, a file's last) shows in nothing the user sees: named.
    if (at >= text.size() || text.find_first_not_of("\r\n", at) != std::string_view::npos)
        return number + ")";
    const std::string_view end = text.substr(at);
    const char* name = end == "\r\n"    ? "a carriage return and a line feed"
                       : end[0] == '\n' ? "a line feed"
                                        : "a carriage return";
    return number + ": " + name + " at the end of the data)";
}

} // namespace ecc200
