#include "support/message_checks.h"

#include "gs1/element_strings.h"
#include "support/codeword_reader.h"
#include "support/symbol_checks.h"
#include "text/text.h"
#include <ecc200/ecc200.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace ecc200::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

enum Road : std::uint8_t { Gs1Checked, Gs1Unchecked, EciSegments, Append, Programming, Roads };

// Every character any GS1 set holds: CSET 82, and '#' of CSET 39.
constexpr std::string_view Gs1Characters =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz#";

std::string_view Text(std::span<const std::uint8_t> b)
{
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// The symbol sound, and its data codewords decoded as a message. The size is
// the smallest for the codewords but in a forced scheme, whose end of data
// may need more room than its codewords.
std::string Decode(const Symbol& symbol, DecodedData& message, Encodation e)
{
    std::vector<std::uint8_t> data;
    const bool forced = e != Encodation::Standard && e != Encodation::Optimal;
    if (std::string f =
            CheckStructure(symbol.bitPattern(), symbol.rows, symbol.cols,
                           forced ? symbol.dataCodewords : symbol.usedDataCodewords, Dm144Order::Iso, {}, data);
        !f.empty())
        return f;
    const auto decoded = DecodeMessageCodewords(data);
    if (!decoded)
        return "the data codewords do not read as a message";
    if (decoded->dataCodewords != symbol.usedDataCodewords)
        return "padding starts after " + std::to_string(decoded->dataCodewords) + " codewords, not " +
               std::to_string(symbol.usedDataCodewords);
    message = *decoded;
    return "";
}

// A GS1 mod-10 check digit, apart from the validator's.
bool CheckDigitHolds(std::string_view digits)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 1 : 3);
    return sum % 10 == 0;
}

std::string CheckAccepted(const std::vector<Gs1Element>& elements)
{
    for (const Gs1Element& e : elements) {
        const Gs1AiDefinition* d = e.definition;
        if (d == nullptr)
            return "accepted the unknown AI (" + e.ai + ")";
        if (e.data.find_first_not_of(Gs1Characters) != std::string::npos)
            return "accepted a character outside the GS1 sets in (" + e.ai + ")";
        std::size_t most = 0, least = 0;
        for (int i = 0; i < d->componentCount; ++i) {
            most += d->components[static_cast<std::size_t>(i)].maxLength;
            if (!d->components[static_cast<std::size_t>(i)].optional)
                least += d->components[static_cast<std::size_t>(i)].minLength;
        }
        if (e.data.size() < least || e.data.size() > most)
            return "accepted data of the wrong length in (" + e.ai + ")";
        const Gs1Component& first = d->components[0];
        const bool csum = std::find(first.linters.begin(), first.linters.end(), Gs1Linter::csum) != first.linters.end();
        if (csum &&
            (e.data.size() < first.maxLength || !CheckDigitHolds(std::string_view(e.data).substr(0, first.maxLength))))
            return "accepted a wrong check digit in (" + e.ai + ")";
    }
    return "";
}

// The optimal encodation never needs more codewords than the standard one.
template <class Encode>
std::string CheckAgainstStandard(const Result<Symbol>& symbol, Encodation e, const Encode& encodeWith)
{
    if (e != Encodation::Optimal)
        return "";
    const auto standard = encodeWith(Encodation::Standard);
    if (standard && !symbol)
        return "no optimal symbol where the standard one fits";
    if (standard && (symbol->usedDataCodewords > standard->usedDataCodewords ||
                     symbol->rows * symbol->cols > standard->rows * standard->cols))
        return "the optimal symbol is larger than the standard one";
    return "";
}

std::string CheckGs1(std::span<const std::uint8_t> data, bool validate, Encodation e)
{
    const auto encodeWith = [&](Encodation with) {
        return encode(data, {.encodation = with, .tildeEscapes = false, .gs1 = true, .gs1Validation = validate});
    };
    const auto symbol = encodeWith(e);
    if (std::string f = CheckAgainstStandard(symbol, e, encodeWith); !f.empty())
        return f;
    const Gs1Message read = ReadGs1(data, validate);
    if (!symbol) {
        if (symbol.error().message.empty())
            return "a refusal without a message";
        if (symbol.error().code == ErrorCode::InvalidGs1 && read.error.empty())
            return "encode refused data the reader takes";
        return "";
    }
    if (!read.error.empty())
        return "encode took data the reader refuses: " + read.error;
    if (validate)
        if (std::string f = CheckAccepted(read.elements); !f.empty())
            return f;
    DecodedData message;
    if (std::string f = Decode(*symbol, message, e); !f.empty())
        return f;
    const Bytes expected = Gs1EncodationBytes(read.elements);
    if (!message.gs1 || message.bytes != expected)
        return "the GS1 symbol reads back as other data";
    return "";
}

std::string CheckEci(std::span<const std::uint8_t> data, Encodation e)
{
    std::vector<EciSegment> segments;
    std::vector<std::size_t> starts;
    std::size_t at = 0, total = 0;
    bool notText = false; // a piece behind ECI 26 that is not UTF-8: InvalidText
    while (at <= data.size()) {
        const std::size_t end =
            std::min(data.size(),
                     static_cast<std::size_t>(
                         std::find(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), 0xFF) - data.begin()));
        const auto piece = data.subspan(at, end - at);
        const std::size_t head = std::min<std::size_t>(3, piece.size());
        int value = 0;
        for (std::size_t i = 0; i < head; ++i)
            value = value * 256 + piece[i];
        const int eci = segments.empty() && value == 0 ? NoEci : value % (MaxEci + 1);
        segments.push_back({eci, Text(piece.subspan(head))});
        notText = notText || CheckText(piece.subspan(head), CharsetOf(eci)).has_value();
        starts.push_back(total);
        total += piece.size() - head;
        at = end + 1;
    }
    const auto encodeWith = [&](Encodation with) {
        return encode(segments, {.encodation = with, .tildeEscapes = false});
    };
    const auto symbol = encodeWith(e);
    if (std::string f = CheckAgainstStandard(symbol, e, encodeWith); !f.empty())
        return f;
    if (!symbol)
        return symbol.error().code == ErrorCode::DataTooLong || symbol.error().code == ErrorCode::InputTooLong ||
                       (notText && symbol.error().code == ErrorCode::InvalidText)
                   ? ""
                   : "ECI segments refused: " + symbol.error().message;
    DecodedData message;
    if (std::string f = Decode(*symbol, message, e); !f.empty())
        return f;
    Bytes expected;
    std::vector<Eci> ecis;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        expected.insert(expected.end(), segments[i].bytes.begin(), segments[i].bytes.end());
        if (segments[i].eci != NoEci)
            ecis.push_back({starts[i], segments[i].eci});
    }
    if (message.bytes != expected)
        return "the ECI segments read back as other bytes";
    // A macro codeword stands before the first designator: the reader gives
    // the header's seven bytes back ahead of the designator, so an ECI at the
    // start of the data reads back at the end of the header.
    constexpr std::size_t MacroHeaderBytes = 7; // "[)>" RS "05" GS
    if (message.macro != 0 && !ecis.empty() && ecis.front().at == 0)
        ecis.front().at = MacroHeaderBytes;
    if (message.ecis.size() != ecis.size() ||
        !std::equal(ecis.begin(), ecis.end(), message.ecis.begin(),
                    [](const Eci& a, const Eci& b) { return a.at == b.at && a.value == b.value; }))
        return "the ECI designators read back otherwise";
    return "";
}

std::string CheckAppend(std::span<const std::uint8_t> rest, Encodation e)
{
    if (rest.empty())
        return "";
    const int asked = rest[0] % 17;
    const auto data = rest.subspan(1);
    const auto set = encodeStructuredAppend(data, {.encodation = e, .tildeEscapes = false}, {.symbols = asked});
    if (!set) {
        if (asked == 1 && set.error().code != ErrorCode::InvalidOption)
            return "a set of one refused as other than an invalid option";
        return set.error().message.empty() ? "a refusal without a message" : "";
    }
    if (asked == 1 || set->size() < 2 || set->size() > 16 ||
        (asked != 0 && set->size() != static_cast<std::size_t>(asked)))
        return "a set of " + std::to_string(set->size()) + " symbols for " + std::to_string(asked) + " asked";
    Bytes back;
    int fileId = 0;
    for (std::size_t i = 0; i < set->size(); ++i) {
        DecodedData message;
        if (std::string f = Decode((*set)[i], message, e); !f.empty())
            return "symbol " + std::to_string(i + 1) + ": " + f;
        if (message.sequencePosition != static_cast<int>(i) + 1 ||
            message.sequenceCount != static_cast<int>(set->size()) || (i > 0 && message.fileId != fileId))
            return "symbol " + std::to_string(i + 1) + " has a wrong structured append header";
        fileId = message.fileId;
        back.insert(back.end(), message.bytes.begin(), message.bytes.end());
    }
    if (!std::equal(back.begin(), back.end(), data.begin(), data.end()))
        return "the set reads back as other bytes";
    return "";
}

std::string CheckProgramming(std::span<const std::uint8_t> rest, Encodation e)
{
    if (rest.empty())
        return "";
    const bool programming = rest[0] % 2 == 1;
    const auto data = rest.subspan(1);
    const auto encodeWith = [&](Encodation with) {
        return encode(data, {.encodation = with, .tildeEscapes = false, .readerProgramming = programming});
    };
    const auto symbol = encodeWith(e);
    if (std::string f = CheckAgainstStandard(symbol, e, encodeWith); !f.empty())
        return f;
    if (!symbol)
        return symbol.error().code == ErrorCode::DataTooLong || symbol.error().code == ErrorCode::InputTooLong
                   ? ""
                   : "refused: " + symbol.error().message;
    DecodedData message;
    if (std::string f = Decode(*symbol, message, e); !f.empty())
        return f;
    if (message.readerProgramming != programming ||
        !std::equal(message.bytes.begin(), message.bytes.end(), data.begin(), data.end()))
        return "the symbol reads back as other data";
    return "";
}

} // namespace

std::string CheckMessageInput(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return "";
    try {
        const auto rest = bytes.subspan(1);
        // The first byte: the road, and above it the encodation.
        constexpr int Encodations = static_cast<int>(Encodation::Base256) + 1;
        const auto e = static_cast<Encodation>(bytes[0] / Roads % Encodations);
        switch (bytes[0] % Roads) {
        case Gs1Checked:
            return CheckGs1(rest, true, e);
        case Gs1Unchecked:
            return CheckGs1(rest, false, e);
        case EciSegments:
            return CheckEci(rest, e);
        case Append:
            return CheckAppend(rest, e);
        default:
            return CheckProgramming(rest, e);
        }
    } catch (const std::exception& error) {
        return std::string("exception: ") + error.what();
    }
}

} // namespace ecc200::test
