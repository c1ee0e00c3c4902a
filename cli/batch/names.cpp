#include "cli/batch/names.h"

#include <unordered_map>

namespace ecc200::cli {

namespace {

constexpr char Replacement = '_';

bool Kept(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// pattern with every `field` replaced by `value`.
std::string Replace(std::string_view pattern, std::string_view field, std::string_view value)
{
    std::string out;
    for (std::size_t at = 0;;) {
        const auto found = pattern.find(field, at);
        out += pattern.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at);
        if (found == std::string_view::npos)
            return out;
        out += value;
        at = found + field.size();
    }
}

} // namespace

std::string SafeName(std::string_view bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && out.size() < MaxDataNameBytes; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool dotRun =
            c == '.' && (i == 0 || bytes[i - 1] == '.' || (i + 1 < bytes.size() && bytes[i + 1] == '.'));
        out += Kept(c) && !dotRun ? static_cast<char>(c) : Replacement;
    }
    return out.empty() ? std::string(1, Replacement) : out;
}

std::string OutputName(const std::string& pattern, std::size_t number, int zeroPad, std::string_view data)
{
    std::string digits = std::to_string(number);
    if (digits.size() < static_cast<std::size_t>(zeroPad))
        digits.insert(0, static_cast<std::size_t>(zeroPad) - digits.size(), '0');
    std::string out = Replace(pattern, NumberField, digits);
    if (out.find(DataField) != std::string::npos)
        out = Replace(out, DataField, SafeName(data));
    return out;
}

bool HasNameField(const std::string& pattern)
{
    return pattern.find(NumberField) != std::string::npos || pattern.find(DataField) != std::string::npos;
}

NameRegister::NameRegister(const std::string& pattern, int zeroPad)
    : pattern_(pattern), zeroPad_(zeroPad),
      // {n} alone, or with {data}, keeps every name apart
      needed_(pattern.find(DataField) != std::string::npos && pattern.find(NumberField) == std::string::npos)
{
}

std::size_t NameRegister::earlier(const Record& record)
{
    if (!needed_ || record.bytes.empty())
        return 0; // blank lines fail or are skipped before they are named
    const auto [at, added] = first_.emplace(OutputName(pattern_, record.number, zeroPad_, record.bytes), record.number);
    return added ? 0 : at->second;
}

} // namespace ecc200::cli
