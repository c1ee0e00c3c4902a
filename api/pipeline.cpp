#include "api/pipeline.h"

#include "api/message.h"
#include "api/size_options.h"
#include "encodation/charsets/character_sets.h"
#include "encodation/planner.h"
#include "encodation/tilde_escapes.h"
#include "sizes/symbol_sizes.h"
#include "symbol/module_map.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ecc200 {

namespace {

Error OutOfMemory()
{
    return {ErrorCode::OutOfMemory, "out of memory"};
}

// The count is not told: a face that reads no more than it may encode
// (the tool) knows only that there are more.
Error InputTooLong()
{
    return {ErrorCode::InputTooLong,
            "the data are more than " + std::to_string(MaxInputBytes) + " bytes, the most a symbol takes"};
}

// Room for the whole codeword sequence of an input of n escaped bytes in a
// vector: no byte takes more than two data codewords (Upper Shift), a
// Base256 run adds three, the header (structured append, FNC1 or macro, ECI)
// up to nine, so the sequence is at most the total of the size holding 2n + 12.
std::size_t CodewordRoom(std::size_t n)
{
    const std::size_t data = 2 * n + 12;
    for (const SymbolSize& size : SquareSizes)
        if (static_cast<std::size_t>(size.dataCapacity) >= data)
            return static_cast<std::size_t>(size.total());
    return static_cast<std::size_t>(SquareSizes.back().total());
}

// Room for the segments of most messages, reserved at once.
constexpr std::size_t UsualSegments = 4;

template <class Codewords>
bool AppendWithin(std::span<const MessagePiece> pieces, const EncodeOptions& options, Codewords& words,
                  std::vector<Segment>* segments, int& capacity)
{
    try {
        return AppendMessage(pieces, options, nullptr, words, segments, MaxDataCodewords, &capacity);
    } catch (const std::length_error&) { // more codewords than a CodewordBuffer holds: than any symbol
        return false;
    }
}

// The symbol built in place in the result (every return the same object,
// which is then the caller's), the data codewords in `Codewords`: a
// CodewordBuffer on the stack for the standard planner, whose codewords then
// take one allocation of their final count in the symbol; a vector, moved
// into the symbol, for the optimal encoder and the forced schemes.
template <class Codewords>
Result<Symbol> BuildSymbol(std::span<const MessagePiece> pieces, const EncodeOptions& options, bool recordSegments,
                           std::size_t total)
{
    Result<Symbol> result{Symbol{}};
    Symbol& symbol = *result;
    Codewords words;
    // The optimal encoder reserves its segments itself, once it knows how many.
    if constexpr (std::is_same_v<Codewords, std::vector<std::uint8_t>>)
        words.reserve(CodewordRoom(total));
    else if (recordSegments && total != 0)
        symbol.segments.reserve(UsualSegments);
    int capacity = 0;
    if (!AppendWithin(pieces, options, words, recordSegments ? &symbol.segments : nullptr, capacity)) {
        result = TooLongFor(MessageCodewords(pieces, options, nullptr), SizeRequestOf(options));
        return result;
    }
    const int used = static_cast<int>(words.size());
    if (!FinishSymbol(std::move(words), options, capacity, symbol))
        result = TooLongFor(used, SizeRequestOf(options));
    return result;
}

Result<Symbol> EncodePieces(std::span<MessagePiece> pieces, const EncodeOptions& options, bool recordSegments)
{
    std::size_t total = 0;
    for (const MessagePiece& piece : pieces)
        total += piece.bytes.size();
    if (total > static_cast<std::size_t>(MaxInputBytes))
        return InputTooLong();
    if (auto invalid = CheckMessageOptions(options))
        return std::move(*invalid);
    if (auto invalid = CheckSizeOptions(options))
        return std::move(*invalid);
    MessageStorage storage;
    if (auto invalid = PrepareMessage(pieces, options, storage, true))
        return std::move(*invalid);
    total = 0;
    for (const MessagePiece& piece : pieces) // text left to the optimal encoder: at most 4 bytes a character
        total += piece.bytes.size() + 4 * piece.codes.size();
    if (options.encodation == Encodation::Standard)
        return BuildSymbol<CodewordBuffer>(pieces, options, recordSegments, total);
    return BuildSymbol<std::vector<std::uint8_t>>(pieces, options, recordSegments, total);
}

} // namespace

Result<Symbol> EncodeSymbol(std::span<const std::uint8_t> bytes, const EncodeOptions& options,
                            bool recordSegments) noexcept
{
    try {
        if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
            return InputTooLong();
        MessagePiece piece{.eci = options.eci, .bytes = bytes, .text = options.text};
        return EncodePieces({&piece, 1}, options, recordSegments);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    } catch (const InternalFault& fault) {
        return InternalError(fault);
    }
}

Pattern EncodePattern(std::span<const std::uint8_t> bytes) noexcept
{
    constexpr const EncodeOptions& options = ExportedOptions;
    // What these options leave of the message stages: tilde escapes, then
    // the planner alone (no header, no GS1 reading), any square.
    static_assert(options.tildeEscapes && !options.gs1 && !options.readerProgramming && !options.macros &&
                  options.eci == NoEci && options.encodation == Encodation::Standard &&
                  options.shape == Shape::Square && options.size == Dimensions{} && options.minSize == Dimensions{});
    try {
        if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
            return {};
        std::optional<std::vector<std::uint8_t>> escaped;
        if (std::find(bytes.begin(), bytes.end(), TildeEscape) != bytes.end()) {
            escaped = ExpandTildeEscapes(bytes);
            if (!escaped)
                return {};
            bytes = *escaped;
        }
        // The whole sequence on the stack: no allocation but the result's.
        CodewordBuffer scratch;
        if (!AppendCodewords(bytes, scratch, nullptr))
            return {};
        const SymbolSize* size = CompleteCodewords(scratch, options);
        if (size == nullptr)
            return {};
        const ModuleMap& map = ModuleMapFor(SizeIndex(*size));
        auto* modules = static_cast<std::uint8_t*>(std::malloc(map.fixed.size()));
        if (modules == nullptr)
            return {};
        PlaceCodewords(map, scratch, {modules, map.fixed.size()});
        return {reinterpret_cast<char*>(modules), map.rows, map.cols};
    } catch (const std::bad_alloc&) {
        return {};
    } catch (const std::logic_error&) { // more codewords than any symbol holds, or an InternalFault
        return {};
    }
}

Result<Symbol> encode(std::span<const std::uint8_t> data, const EncodeOptions& options) noexcept
{
    return EncodeSymbol(data, options, true);
}

Result<Symbol> encode(std::string_view data, const EncodeOptions& options) noexcept
{
    return EncodeSymbol({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, options, true);
}

Result<Symbol> encode(std::span<const EciSegment> segments, const EncodeOptions& options) noexcept
{
    try {
        if (options.eci != NoEci || options.gs1 || options.gs1DigitalLink || options.hibc)
            return Error{ErrorCode::InvalidOption, "ECI segments take their ECI each, and no GS1 or HIBC option"};
        std::vector<MessagePiece> pieces;
        for (const EciSegment& s : segments) {
            const std::string field = "segment " + std::to_string(pieces.size() + 1) + ": eci";
            if (s.eci == NoEci && !pieces.empty())
                return Error{ErrorCode::InvalidOption, field + ": only the first segment may have none"};
            if (auto bad = CheckEci(s.eci, field.c_str()))
                return std::move(*bad);
            pieces.push_back({.eci = s.eci,
                              .bytes = {reinterpret_cast<const std::uint8_t*>(s.bytes.data()), s.bytes.size()},
                              .text = s.text});
        }
        return EncodePieces(pieces, options, true);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    } catch (const InternalFault& fault) {
        return InternalError(fault);
    }
}

Result<int> dataCodewordsNeeded(std::span<const std::uint8_t> data, const EncodeOptions& options) noexcept
{
    try {
        if (data.size() > static_cast<std::size_t>(MaxInputBytes))
            return InputTooLong();
        if (auto invalid = CheckMessageOptions(options))
            return std::move(*invalid);
        if (auto invalid = CheckSizeOptions(options))
            return std::move(*invalid);
        MessagePiece piece{.eci = options.eci, .bytes = data, .text = options.text};
        MessageStorage storage;
        if (auto invalid = PrepareMessage({&piece, 1}, options, storage, true))
            return std::move(*invalid);
        return MessageCodewords({&piece, 1}, options, nullptr);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

Result<EscapedData> readTildeEscapes(std::string_view data) noexcept
{
    try {
        const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
        EscapedData out;
        const auto escaped = ExpandTildeEscapes(bytes, &out.irregular);
        if (!escaped)
            return OutOfMemory();
        out.bytes.assign(escaped->begin(), escaped->end());
        return out;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

std::vector<std::size_t> irregularTildeEscapes(std::string_view data) noexcept
{
    try {
        return IrregularTildeEscapes({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string_view characterSetName(int eci) noexcept
{
    const CharacterSetInfo* set = CharacterSetOfEci(eci == NoEci ? 3 : eci);
    return set ? set->name : std::string_view{};
}

bool isTextBeyondAscii(std::string_view data) noexcept
{
    const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
    bool beyondAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const auto decoded = DecodeUtf8(bytes, i);
        if (!decoded)
            return false;
        beyondAscii = true;
        i += static_cast<std::size_t>(decoded->length);
    }
    return beyondAscii;
}

std::string escapeTildes(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (const char c : raw) {
        if (c == '~')
            out += "~126";
        else
            out += c;
    }
    return out;
}

} // namespace ecc200
