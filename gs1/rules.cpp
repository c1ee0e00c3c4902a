// The dictionary's rules for one element string (components: length,
// character set, linters) and for the message (req, ex, no AI twice with
// different data).
#include "gs1/characters.h"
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

Gs1Fault Fault(std::size_t offset, std::string rule)
{
    return {0, offset, std::move(rule)};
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

// What a character outside the component's set breaks: GS1 data as a whole
// hold only CSET 82 (and '#' in CSET 39 fields), each field its own set.
std::string SetProblem(Gs1Cset cset, std::string_view data, std::size_t at)
{
    const char c = data[at];
    const std::string character = CharacterName(data, at);
    if (Cset82.find(c) == std::string_view::npos && c != '#')
        return character + " is not allowed in GS1 data";
    switch (cset) {
    case Gs1Cset::N:
        return character + " is not a digit";
    case Gs1Cset::X:
        return character + " is not allowed in this field";
    case Gs1Cset::Y:
        return character + " is not allowed in this field (digits, capital letters, '#', '-' and '/' only)";
    case Gs1Cset::Z:
        return character + " is not allowed in this field (letters, digits, '-' and '_', and '=' only as padding "
                           "at the end)";
    }
    return character + " is not allowed";
}

std::size_t TotalMax(const Gs1AiDefinition& d)
{
    std::size_t n = 0;
    for (int i = 0; i < d.componentCount; ++i)
        n += d.components[static_cast<std::size_t>(i)].maxLength;
    return n;
}

bool AllDigits(const Gs1AiDefinition& d)
{
    for (int i = 0; i < d.componentCount; ++i)
        if (d.components[static_cast<std::size_t>(i)].cset != Gs1Cset::N)
            return false;
    return true;
}

Gs1Fault LengthProblem(const Gs1Element& e, const Gs1AiDefinition& d, std::size_t offset)
{
    std::size_t mandatory = 0;
    for (int i = 0; i < d.componentCount; ++i)
        if (!d.components[static_cast<std::size_t>(i)].optional)
            mandatory += d.components[static_cast<std::size_t>(i)].minLength;
    const std::size_t most = TotalMax(d);
    const std::string needs =
        mandatory == most ? std::to_string(most) : std::to_string(mandatory) + " to " + std::to_string(most);
    const std::size_t count = CharacterNumber(e.data, e.data.size()) - 1;
    return Fault(offset, std::to_string(count) + (AllDigits(d) ? " digits" : " characters") + ", needs " + needs);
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

// "(01) GTIN, (03) MTO GTIN or (8006) ITIP", each alternative's AIs joined
// by "with": what a requirement asks for, in people's words.
std::string Alternatives(std::string_view rule)
{
    std::vector<std::string> alternatives;
    Split(rule, ',', [&](std::string_view alternative) {
        std::string group;
        Split(alternative, '+', [&](std::string_view ai) {
            group += (group.empty() ? "" : " with ") + Gs1Label(ai);
            return true;
        });
        alternatives.push_back(std::move(group));
        return true;
    });
    std::string text;
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        if (i > 0)
            text += i + 1 == alternatives.size() ? " or " : ", ";
        text += alternatives[i];
    }
    return text;
}

std::optional<Gs1Fault> RequirementProblem(const std::vector<Gs1Element>& elements, std::size_t index)
{
    std::optional<Gs1Fault> problem;
    Split(elements[index].definition->req, ' ', [&](std::string_view rule) {
        bool met = false;
        Split(rule, ',', [&](std::string_view alternative) {
            bool all = true;
            Split(alternative, '+', [&](std::string_view ai) { return all = Present(elements, ai); });
            met = all;
            return !met;
        });
        if (!met)
            problem = Gs1Fault{index, 0, "needs " + Alternatives(rule) + " in the same message"};
        return met;
    });
    return problem;
}

std::optional<Gs1Fault> ExclusionProblem(const std::vector<Gs1Element>& elements, std::size_t index)
{
    std::optional<Gs1Fault> problem;
    const Gs1Element& e = elements[index];
    Split(e.definition->ex, ',', [&](std::string_view pattern) {
        for (std::size_t other = 0; other < elements.size(); ++other) {
            if (elements[other].ai != e.ai && Matches(pattern, elements[other].ai)) {
                problem = Gs1Fault{other, 0, "must not appear with " + Gs1Label(e.ai)};
                return false;
            }
        }
        return true;
    });
    return problem;
}

std::optional<Gs1Fault> CheckElement(const Gs1Element& e)
{
    if (e.definition == nullptr)
        return Fault(0, "not a GS1 Application Identifier");
    const Gs1AiDefinition& d = *e.definition;
    if (e.data.empty())
        return Fault(0, "no data");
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
            return Fault(at + bad, SetProblem(c.cset, data, at + bad));
        for (const Gs1Linter linter : c.linters)
            if (const auto problem = RunLinter(linter, part))
                return Fault(at + static_cast<std::size_t>(problem->offset), problem->rule);
        at += take;
    }
    if (at < data.size())
        return LengthProblem(e, d, at);
    return std::nullopt;
}

std::optional<Gs1Fault> CheckPairings(const std::vector<Gs1Element>& elements)
{
    for (std::size_t i = 0; i < elements.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (elements[i].ai == elements[j].ai && elements[i].data != elements[j].data)
                return Gs1Fault{i, 0, "appears twice with different data"};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (auto problem = ExclusionProblem(elements, i))
            return problem;
        if (auto problem = RequirementProblem(elements, i))
            return problem;
    }
    return std::nullopt;
}

} // namespace

std::string Gs1Label(std::string_view ai)
{
    // Appended in turn: GCC 12 wrongly warns (-Wrestrict) on "(" + std::string(ai).
    std::string label(1, '(');
    label.append(ai).push_back(')');
    if (const Gs1AiDefinition* d = FindGs1Ai(ai); d != nullptr && !d->title.empty())
        label.append(" ").append(d->title);
    return label;
}

std::string Gs1FaultMessage(const std::vector<Gs1Element>& elements, const Gs1Fault& fault)
{
    return Gs1Label(elements[fault.element].ai) + ": " + fault.rule;
}

std::optional<Gs1Fault> CheckGs1Elements(const std::vector<Gs1Element>& elements)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (auto fault = CheckElement(elements[i])) {
            fault->element = i;
            return fault;
        }
    }
    return CheckPairings(elements);
}

} // namespace ecc200
