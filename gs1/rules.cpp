// The dictionary's rules for one element string (components: length,
// character set, linters) and for the message (req, ex, no AI twice with
// different data).
#include "gs1/element_strings.h"
#include "gs1/linters.h"

#include <algorithm>

namespace ecc200 {

namespace {

constexpr std::string_view Cset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view Cset39 = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view Cset64 = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr char Cset64Padding = '=';

std::string Where(const Gs1Element& e, std::size_t offset)
{
    std::string where(" (character ");
    where.append(std::to_string(static_cast<std::size_t>(e.position) + offset + 1)).push_back(')');
    return where;
}

// Appended in turn: GCC 12 wrongly warns (-Wrestrict) on "(" + std::string(ai).
std::string Named(std::string_view ai)
{
    std::string named(1, '(');
    named.append(ai).push_back(')');
    return named;
}

std::string Printable(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F)
        return std::string("'") + c + "'";
    return "byte " + std::to_string(u);
}

// Offset of the first character of `s` outside the component's set, or npos.
std::size_t OutsideSet(Gs1Cset cset, std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        bool ok = false;
        switch (cset) {
        case Gs1Cset::N:
            ok = c >= '0' && c <= '9';
            break;
        case Gs1Cset::X:
            ok = Cset82.find(c) != std::string_view::npos;
            break;
        case Gs1Cset::Y:
            ok = Cset39.find(c) != std::string_view::npos;
            break;
        case Gs1Cset::Z:
            // Padding only at the end, at most two.
            ok = Cset64.find(c) != std::string_view::npos ||
                 (c == Cset64Padding && s.size() - i <= 2 &&
                  std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(),
                              [](char p) { return p == Cset64Padding; }));
            break;
        }
        if (!ok)
            return i;
    }
    return std::string_view::npos;
}

constexpr std::string_view SetName(Gs1Cset cset)
{
    switch (cset) {
    case Gs1Cset::N:
        return "a digit";
    case Gs1Cset::X:
        return "in CSET 82";
    case Gs1Cset::Y:
        return "in CSET 39";
    case Gs1Cset::Z:
        return "in CSET 64";
    }
    return "";
}

std::size_t TotalMax(const Gs1AiDefinition& d)
{
    std::size_t n = 0;
    for (int i = 0; i < d.componentCount; ++i)
        n += d.components[static_cast<std::size_t>(i)].maxLength;
    return n;
}

std::string LengthProblem(const Gs1Element& e, const Gs1AiDefinition& d, std::size_t offset)
{
    std::size_t mandatory = 0;
    for (int i = 0; i < d.componentCount; ++i)
        if (!d.components[static_cast<std::size_t>(i)].optional)
            mandatory += d.components[static_cast<std::size_t>(i)].minLength;
    const std::size_t most = TotalMax(d);
    std::string needs =
        mandatory == most ? std::to_string(most) : std::to_string(mandatory) + " to " + std::to_string(most);
    return Named(e.ai) + ": " + std::to_string(e.data.size()) + " characters of data, needs " + needs +
           Where(e, offset);
}

// 'n' in a pattern of the dictionary stands for any digit.
bool Matches(std::string_view pattern, std::string_view ai)
{
    if (pattern.size() != ai.size())
        return false;
    for (std::size_t i = 0; i < ai.size(); ++i)
        if (pattern[i] != 'n' && pattern[i] != ai[i])
            return false;
    return true;
}

bool Present(const std::vector<Gs1Element>& elements, std::string_view pattern)
{
    return std::any_of(elements.begin(), elements.end(), [&](const Gs1Element& e) { return Matches(pattern, e.ai); });
}

template <typename Each> void Split(std::string_view list, char by, Each each)
{
    while (!list.empty()) {
        const auto cut = list.find(by);
        const auto item = list.substr(0, cut);
        if (!item.empty() && !each(item))
            return;
        if (cut == std::string_view::npos)
            return;
        list.remove_prefix(cut + 1);
    }
}

// "one of (01) (03)+(21)" for people.
std::string Alternatives(std::string_view rule)
{
    std::string text;
    Split(rule, ',', [&](std::string_view alternative) {
        text += text.empty() ? "" : " ";
        std::string group;
        Split(alternative, '+', [&](std::string_view ai) {
            if (!group.empty())
                group += '+';
            group += Named(ai);
            return true;
        });
        text += group;
        return true;
    });
    return text;
}

std::string RequirementProblem(const std::vector<Gs1Element>& elements, const Gs1Element& e)
{
    std::string problem;
    Split(e.definition->req, ' ', [&](std::string_view rule) {
        bool met = false;
        Split(rule, ',', [&](std::string_view alternative) {
            bool all = true;
            Split(alternative, '+', [&](std::string_view ai) { return all = Present(elements, ai); });
            met = all;
            return !met;
        });
        if (!met)
            problem = "AI " + Named(e.ai) + " needs " + (rule.find(',') == std::string_view::npos ? "" : "one of ") +
                      Alternatives(rule) + Where(e, 0);
        return met;
    });
    return problem;
}

std::string ExclusionProblem(const std::vector<Gs1Element>& elements, const Gs1Element& e)
{
    std::string problem;
    Split(e.definition->ex, ',', [&](std::string_view pattern) {
        for (const Gs1Element& other : elements) {
            if (other.ai != e.ai && Matches(pattern, other.ai)) {
                problem = "AI " + Named(e.ai) + " must not appear with " + Named(other.ai) + Where(other, 0);
                return false;
            }
        }
        return true;
    });
    return problem;
}

} // namespace

std::string CheckGs1Element(const Gs1Element& e)
{
    if (e.definition == nullptr)
        return Named(e.ai) + " is not a GS1 Application Identifier" + Where(e, 0);
    const Gs1AiDefinition& d = *e.definition;
    if (e.data.empty())
        return Named(e.ai) + ": no data" + Where(e, 0);
    const std::string_view data = e.data;
    std::size_t at = 0;
    for (int i = 0; i < d.componentCount; ++i) {
        const Gs1Component& c = d.components[static_cast<std::size_t>(i)];
        if (at == data.size() && c.optional)
            break;
        const std::size_t left = data.size() - at;
        const std::size_t take = std::min<std::size_t>(left, c.maxLength);
        if (take < c.minLength)
            return LengthProblem(e, d, at);
        const std::string_view part = data.substr(at, take);
        if (const auto bad = OutsideSet(c.cset, part); bad != std::string_view::npos)
            return Named(e.ai) + ": " + Printable(part[bad]) + " is not " + std::string(SetName(c.cset)) +
                   Where(e, at + bad);
        for (const Gs1Linter linter : c.linters)
            if (const auto problem = RunLinter(linter, part))
                return Named(e.ai) + ": " + problem->rule + Where(e, at + static_cast<std::size_t>(problem->offset));
        at += take;
    }
    if (at < data.size())
        return LengthProblem(e, d, at);
    return {};
}

std::string CheckGs1Pairings(const std::vector<Gs1Element>& elements)
{
    for (std::size_t i = 0; i < elements.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (elements[i].ai == elements[j].ai && elements[i].data != elements[j].data)
                return "AI " + Named(elements[i].ai) + " appears twice with different data" + Where(elements[i], 0);
    for (const Gs1Element& e : elements) {
        if (auto problem = ExclusionProblem(elements, e); !problem.empty())
            return problem;
        if (auto problem = RequirementProblem(elements, e); !problem.empty())
            return problem;
    }
    return {};
}

} // namespace ecc200
