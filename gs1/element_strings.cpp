#include "gs1/element_strings.h"

#include "gs1/characters.h"

#include <algorithm>

namespace ecc200 {

namespace {

constexpr std::size_t MinAiDigits = 2;
constexpr std::size_t MaxAiDigits = 4;

bool IsDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

// The AI that a bracket at `at` opens: its digits, or empty when the bracket
// opens none (not 2 to 4 digits then the closing bracket).
std::string_view BracketedAi(std::string_view in, std::size_t at, char close)
{
    std::size_t end = at + 1;
    while (end < in.size() && end - at - 1 < MaxAiDigits && IsDigit(static_cast<std::uint8_t>(in[end])))
        ++end;
    const std::size_t digits = end - at - 1;
    if (digits < MinAiDigits || end >= in.size() || in[end] != close)
        return {};
    return in.substr(at + 1, digits);
}

Gs1Message ReadBracketed(std::string_view in, char open, char close, bool dataMayHoldOpen)
{
    Gs1Message message;
    std::size_t at = 0;
    while (at < in.size()) {
        const std::string_view ai = BracketedAi(in, at, close);
        if (ai.empty()) {
            message.error =
                std::string("'") + open + "' does not open an AI such as " + open + "01" + close + AtCharacter(in, at);
            return message;
        }
        const std::size_t dataBegin = at + ai.size() + 2;
        std::size_t end = dataBegin;
        while (end < in.size() && !(in[end] == open && (!dataMayHoldOpen || !BracketedAi(in, end, close).empty())))
            ++end;
        message.elements.push_back({std::string(ai), std::string(in.substr(dataBegin, end - dataBegin)),
                                    static_cast<int>(dataBegin), FindGs1Ai(ai)});
        at = end;
    }
    return message;
}

// The fixed length of a predefined-length AI's data: every component's.
std::size_t PredefinedLength(const Gs1AiDefinition& d)
{
    std::size_t n = 0;
    for (int i = 0; i < d.componentCount; ++i)
        n += d.components[static_cast<std::size_t>(i)].maxLength;
    return n;
}

Gs1Message ReadRaw(std::string_view in, bool validate)
{
    Gs1Message message;
    std::size_t at = 0;
    while (at < in.size()) {
        if (in[at] == static_cast<char>(GroupSeparator)) {
            ++at; // a separator where none was needed, or one leading the data
            continue;
        }
        const Gs1AiDefinition* definition = nullptr;
        std::size_t digits = MinAiDigits;
        for (; digits <= MaxAiDigits && at + digits <= in.size(); ++digits)
            if ((definition = FindGs1Ai(in.substr(at, digits))) != nullptr)
                break;
        if (definition == nullptr) {
            if (validate) {
                message.error = "no GS1 Application Identifier begins here" + AtCharacter(in, at);
                return message;
            }
            digits = std::min(MinAiDigits, in.size() - at);
        }
        const std::size_t dataBegin = at + digits;
        std::size_t end = in.find(static_cast<char>(GroupSeparator), dataBegin);
        if (end == std::string_view::npos)
            end = in.size();
        if (definition != nullptr && definition->predefinedLength)
            end = std::min(end, dataBegin + PredefinedLength(*definition));
        message.elements.push_back({std::string(in.substr(at, digits)),
                                    std::string(in.substr(dataBegin, end - dataBegin)), static_cast<int>(dataBegin),
                                    definition});
        at = end;
    }
    return message;
}

} // namespace

const Gs1AiDefinition* FindGs1Ai(std::string_view ai)
{
    if (ai.size() < MinAiDigits || ai.size() > MaxAiDigits ||
        !std::all_of(ai.begin(), ai.end(), [](char c) { return IsDigit(static_cast<std::uint8_t>(c)); }))
        return nullptr;
    // Rows are in lexical order and ranges never overlap: the last row whose
    // first AI is not above `ai` is the only one that can hold it.
    const auto row = std::upper_bound(Gs1Dictionary.begin(), Gs1Dictionary.end(), ai,
                                      [](std::string_view a, const Gs1AiDefinition& d) { return a < d.first; });
    if (row == Gs1Dictionary.begin())
        return nullptr;
    const Gs1AiDefinition& d = *(row - 1);
    return d.first.size() == ai.size() && ai >= d.first && ai <= d.last ? &d : nullptr;
}

Gs1Message ReadGs1(std::span<const std::uint8_t> input, bool validate)
{
    const std::string_view in(reinterpret_cast<const char*>(input.data()), input.size());
    Gs1Message message;
    if (in.empty())
        message.error = "no GS1 element strings";
    else if (in[0] == '[')
        message = ReadBracketed(in, '[', ']', false);
    else if (in[0] == '(')
        message = ReadBracketed(in, '(', ')', true);
    else
        message = ReadRaw(in, validate);
    if (!message.error.empty() || !validate)
        return message;
    if (const auto fault = CheckGs1Elements(message.elements)) {
        const Gs1Element& e = message.elements[fault->element];
        message.error = Gs1FaultMessage(message.elements, *fault) +
                        AtCharacter(in, static_cast<std::size_t>(e.position) + fault->offset);
    }
    return message;
}

std::vector<std::uint8_t> Gs1EncodationBytes(const std::vector<Gs1Element>& elements)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Gs1Element& e = elements[i];
        bytes.insert(bytes.end(), e.ai.begin(), e.ai.end());
        bytes.insert(bytes.end(), e.data.begin(), e.data.end());
        const bool predefined = e.definition != nullptr && e.definition->predefinedLength &&
                                e.data.size() == PredefinedLength(*e.definition);
        if (!predefined && i + 1 < elements.size())
            bytes.push_back(GroupSeparator);
    }
    return bytes;
}

} // namespace ecc200
