// Reading a GS1 Digital Link URI: its stem, primary key, key qualifiers and
// data attributes, each value decoded, then the element strings checked by
// the dictionary's one road.
#include "gs1/digital_link.h"

#include "gs1/characters.h"
#include "gs1/uri_syntax.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ecc200 {

namespace {

enum class Part : std::uint8_t { PrimaryKey, Qualifier, Attribute };

std::string PartName(Part part, std::string_view ai)
{
    constexpr std::string_view Names[] = {"primary key ", "key qualifier ", "data attribute "};
    return std::string(Names[static_cast<std::size_t>(part)]) + Gs1Label(ai);
}

// Where a value stands in the URI, and the zeros written before a short GTIN.
struct RawValue {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t padding = 0;
    Part part = Part::PrimaryKey;
};

struct PathSegment {
    std::size_t begin;
    std::size_t end;
};

bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), IsDecimal);
}

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// "(22) CPV, (10) BATCH/LOT and (21) SERIAL in this order, or (235) TPX".
std::string Takes(const Gs1AiDefinition& key)
{
    const auto alternatives = KeyQualifiers(key);
    if (alternatives.empty())
        return "none";
    std::string text;
    for (const auto& alternative : alternatives) {
        text += text.empty() ? "" : ", or ";
        for (std::size_t i = 0; i < alternative.size(); ++i)
            text += (i == 0 ? "" : i + 1 == alternative.size() ? " and " : ", ") + Gs1Label(alternative[i]);
        text += alternative.size() > 1 ? " in this order" : "";
    }
    return text;
}

class Reader {
  public:
    explicit Reader(std::string_view uri) : uri_(uri) {}

    DigitalLink Read()
    {
        std::size_t at = 0;
        if (ReadStem(at) && ReadKeyPath(at) && ReadQuery(at) && NoFragment(at) && CheckElements())
            link_.error.clear();
        return std::move(link_);
    }

  private:
    bool Fail(std::string_view part, std::size_t at, const std::string& rule)
    {
        link_.error = std::string(part) + ": " + rule + AtCharacter(uri_, std::min(at, uri_.size()));
        return false;
    }

    std::size_t EndOf(std::size_t from, std::string_view stops) const
    {
        const auto end = uri_.find_first_of(stops, from);
        return end == std::string_view::npos ? uri_.size() : end;
    }

    bool ReadStem(std::size_t& at);
    bool ReadHost(std::size_t begin, std::size_t end);
    bool ReadKeyPath(std::size_t& at);
    bool CheckQualifier(const Gs1AiDefinition& key, std::string_view ai, std::size_t at,
                        std::vector<std::size_t>& progress);
    bool ReadQuery(std::size_t& at);
    bool NoFragment(std::size_t at);
    bool AddElement(std::string_view ai, Part part, std::size_t begin, std::size_t end);
    bool CheckElements();

    std::string_view uri_;
    DigitalLink link_;
    std::vector<RawValue> raw_;
    std::vector<PathSegment> segments_;
};

bool Reader::ReadStem(std::size_t& at)
{
    const auto scheme = uri_.find("://");
    if (scheme == std::string_view::npos ||
        !(SameText(uri_.substr(0, scheme), "https") || SameText(uri_.substr(0, scheme), "http")))
        return Fail("scheme", 0, "a Digital Link URI begins with https:// or http://");
    const std::size_t host = scheme + 3;
    const std::size_t pathBegin = EndOf(host, "/?#");
    if (!ReadHost(host, pathBegin))
        return false;
    // The path's segments up to the query; a final '/' ends the last one.
    const std::size_t pathEnd = EndOf(pathBegin, "?#");
    for (std::size_t s = pathBegin; s < pathEnd;) {
        const std::size_t end = std::min(EndOf(s + 1, "/?#"), pathEnd);
        if (end > s + 1 || end < pathEnd)
            segments_.push_back({s + 1, end});
        s = end;
    }
    at = pathBegin;
    return true;
}

bool Reader::ReadHost(std::size_t begin, std::size_t end)
{
    std::size_t i = begin;
    if (i < end && uri_[i] == '[') {
        const auto close = uri_.find(']', i);
        if (close == std::string_view::npos || close >= end)
            return Fail("domain", i, "'[' opens an IPv6 address that ']' does not close");
        for (++i; i < close; ++i)
            if (HexValue(uri_[i]) < 0 && uri_[i] != ':' && uri_[i] != '.')
                return Fail("domain", i, CharacterName(uri_, i) + " is not allowed in an IPv6 address");
        ++i;
    } else {
        for (; i < end && uri_[i] != ':'; ++i) {
            if (uri_[i] == '%' && i + 2 < end && HexValue(uri_[i + 1]) >= 0 && HexValue(uri_[i + 2]) >= 0)
                i += 2;
            else if (!IsUnreserved(uri_[i]) && !IsSubDelimiter(uri_[i]))
                return Fail("domain", i, CharacterName(uri_, i) + " is not allowed in a host name");
        }
        if (i == begin)
            return Fail("domain", begin, "no host name after //");
    }
    if (i < end && uri_[i] == ':')
        for (++i; i < end; ++i)
            if (!IsDecimal(uri_[i]))
                return Fail("domain", i, CharacterName(uri_, i) + " is not allowed in a port number");
    if (i < end)
        return Fail("domain", i, CharacterName(uri_, i) + " is not allowed after the host name");
    return true;
}

bool Reader::ReadKeyPath(std::size_t& at)
{
    // The primary key: the first segment that names one.
    std::size_t k = 0;
    const Gs1AiDefinition* key = nullptr;
    for (; k < segments_.size() && key == nullptr; ++k) {
        const Gs1AiDefinition* d = FindGs1Ai(uri_.substr(segments_[k].begin, segments_[k].end - segments_[k].begin));
        if (d != nullptr && d->dlPrimaryKey)
            key = d;
    }
    if (key == nullptr)
        return Fail("path", at, "no primary key, such as /01/ and a GTIN");
    const std::size_t first = k - 1;
    for (std::size_t s = 0; s < first; ++s)
        for (std::size_t i = segments_[s].begin; i < segments_[s].end; ++i)
            if (!IsUnreserved(uri_[i]) && !IsSubDelimiter(uri_[i]) && uri_[i] != ':' && uri_[i] != '@' &&
                !(uri_[i] == '%' && i + 2 < segments_[s].end && HexValue(uri_[i + 1]) >= 0 &&
                  HexValue(uri_[i + 2]) >= 0))
                return Fail("path", i, CharacterName(uri_, i) + " is not allowed in a URI path");
    link_.stem = std::string(uri_.substr(0, segments_[first].begin - 1));
    std::vector<std::size_t> progress(KeyQualifiers(*key).size(), 0);
    for (std::size_t s = first; s < segments_.size(); s += 2) {
        const PathSegment name = segments_[s];
        const std::string_view ai = uri_.substr(name.begin, name.end - name.begin);
        const Part part = s == first ? Part::PrimaryKey : Part::Qualifier;
        if (part == Part::Qualifier && !CheckQualifier(*key, ai, name.begin, progress))
            return false;
        if (s + 1 == segments_.size())
            return Fail(PartName(part, ai), name.end, "no value after it");
        if (!AddElement(ai, part, segments_[s + 1].begin, segments_[s + 1].end))
            return false;
    }
    at = segments_.empty() ? at : segments_.back().end;
    at = EndOf(at, "?#");
    return true;
}

// A qualifier of `key`, in an order one of its alternatives allows;
// `progress` holds how far each alternative has come (past its end: ruled out).
bool Reader::CheckQualifier(const Gs1AiDefinition& key, std::string_view ai, std::size_t at,
                            std::vector<std::size_t>& progress)
{
    const auto alternatives = KeyQualifiers(key);
    bool known = false, fits = false;
    for (std::size_t a = 0; a < alternatives.size(); ++a) {
        const auto& list = alternatives[a];
        const auto found = std::find(list.begin(), list.end(), ai);
        known = known || found != list.end();
        const auto index = static_cast<std::size_t>(found - list.begin());
        if (found != list.end() && progress[a] <= index && progress[a] <= list.size()) {
            progress[a] = index + 1;
            fits = true;
        } else {
            progress[a] = list.size() + 1;
        }
    }
    if (fits)
        return true;
    const std::string takes = Gs1Label(std::string(key.first)) + " takes " + Takes(key);
    if (known)
        return Fail(PartName(Part::Qualifier, ai), at, "not allowed here: " + takes);
    const Gs1AiDefinition* d = FindGs1Ai(ai);
    return Fail(PartName(Part::Qualifier, ai), at,
                "not a key qualifier of " + Gs1Label(std::string(key.first)) + ", which takes " + Takes(key) +
                    (d != nullptr && d->dlAttribute
                         ? "; as a data attribute it goes in the query (?" + std::string(ai) + "=...)"
                         : ""));
}

bool Reader::ReadQuery(std::size_t& at)
{
    if (at >= uri_.size() || uri_[at] != '?')
        return true;
    const std::size_t end = EndOf(at, "#");
    for (std::size_t p = at + 1; p <= end;) {
        const std::size_t next = std::min(EndOf(p, "&;#"), end);
        const std::string_view param = uri_.substr(p, next - p);
        const auto equals = param.find('=');
        const std::string_view name = param.substr(0, equals);
        if (AllDigits(name)) {
            const Gs1AiDefinition* d = FindGs1Ai(name);
            const std::string label = PartName(Part::Attribute, name);
            if (d == nullptr)
                return Fail(label, p, "not a GS1 Application Identifier");
            if (!d->dlAttribute)
                return Fail(label, p, "not allowed as a data attribute");
            if (equals == std::string_view::npos)
                return Fail(label, next, "no value: write it as " + std::string(name) + "=...");
            if (!AddElement(name, Part::Attribute, p + equals + 1, next))
                return false;
        } else {
            for (std::size_t i = p; i < next; ++i)
                if (!IsUnreserved(uri_[i]) && !IsSubDelimiter(uri_[i]) &&
                    std::string_view(":@/?%").find(uri_[i]) == std::string_view::npos)
                    return Fail("query", i, CharacterName(uri_, i) + " is not allowed in a URI query");
        }
        p = next + 1;
    }
    at = end;
    return true;
}

bool Reader::NoFragment(std::size_t at)
{
    if (at < uri_.size())
        return Fail("fragment", at, "a Digital Link URI ends before any '#'");
    return true;
}

// The value at [begin, end) decoded into an element string of `ai`.
bool Reader::AddElement(std::string_view ai, Part part, std::size_t begin, std::size_t end)
{
    std::string data;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = uri_[i];
        if (c != '%') {
            // GS1 data's symbols other than "-._" are written encoded; any
            // other character is left to the AI's rules.
            if (std::string_view("!\"&'()*+,/:;<=>?").find(c) != std::string_view::npos)
                return Fail(PartName(part, ai), i,
                            CharacterName(uri_, i) + " is written percent-encoded, as " + EncodeValue({&c, 1}));
            data += c;
            continue;
        }
        if (i + 2 >= end || HexValue(uri_[i + 1]) < 0 || HexValue(uri_[i + 2]) < 0)
            return Fail(PartName(part, ai), i, "'%' must be followed by two hexadecimal digits");
        const char decoded = static_cast<char>(HexValue(uri_[i + 1]) * 16 + HexValue(uri_[i + 2]));
        if (IsUnreserved(decoded)) {
            // Appended in turn: GCC 12 at -O3 wrongly warns (-Wrestrict) on "'" + std::string.
            std::string rule(1, '\'');
            rule.append(uri_.substr(i, 3))
                .append("' stands for '")
                .append(1, decoded)
                .append("', which is written as it is");
            return Fail(PartName(part, ai), i, rule);
        }
        data += decoded;
        i += 2;
    }
    RawValue raw{begin, end, 0, part};
    // A GTIN of 8, 12 or 13 digits is the 14-digit GTIN with leading zeros.
    if (ai == "01" && AllDigits(data)) {
        constexpr std::size_t GtinDigits = 14;
        if (data.size() != 8 && data.size() != 12 && data.size() != 13 && data.size() != GtinDigits)
            return Fail(PartName(part, ai), begin, std::to_string(data.size()) + " digits; a GTIN has 8, 12, 13 or 14");
        raw.padding = GtinDigits - data.size();
        data.insert(0, raw.padding, '0');
    }
    link_.elements.push_back({std::string(ai), std::move(data), static_cast<int>(begin), FindGs1Ai(ai)});
    raw_.push_back(raw);
    return true;
}

bool Reader::CheckElements()
{
    const auto fault = CheckGs1Elements(link_.elements);
    if (!fault)
        return true;
    const RawValue& raw = raw_[fault->element];
    // Back from the decoded data to the URI: each "%XX" is one byte of data.
    std::size_t at = raw.begin;
    for (std::size_t k = fault->offset > raw.padding ? fault->offset - raw.padding : 0; k > 0 && at < raw.end; --k)
        at += uri_[at] == '%' ? 3 : 1;
    return Fail(PartName(raw.part, link_.elements[fault->element].ai), at, fault->rule);
}

} // namespace

std::vector<std::vector<std::string_view>> KeyQualifiers(const Gs1AiDefinition& key)
{
    std::vector<std::vector<std::string_view>> alternatives;
    std::string_view list = key.dlQualifiers;
    while (!list.empty()) {
        const auto bar = list.find('|');
        std::string_view alternative = list.substr(0, bar);
        alternatives.emplace_back();
        while (!alternative.empty()) {
            const auto comma = alternative.find(',');
            alternatives.back().push_back(alternative.substr(0, comma));
            alternative = comma == std::string_view::npos ? std::string_view() : alternative.substr(comma + 1);
        }
        list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
    }
    return alternatives;
}

DigitalLink ReadDigitalLink(std::string_view uri)
{
    return Reader(uri).Read();
}

} // namespace ecc200
