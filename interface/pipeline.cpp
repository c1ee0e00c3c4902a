#include "interface/pipeline.h"

#include "ecc/reed_solomon.h"
#include "encodation/optimal.h"
#include "encodation/planner.h"
#include "encodation/symbol_sizes.h"
#include "encodation/tilde_escapes.h"
#include "symbol/module_map.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

namespace ecc200 {

namespace {

// Room for the whole codeword sequence of an input of n escaped bytes: no
// byte takes more than two data codewords (Upper Shift), a Base256 run adds
// three, so the sequence is at most the total of the size holding 2n + 3.
std::size_t CodewordRoom(std::size_t n)
{
    const std::size_t data = 2 * n + 3;
    for (const SymbolSize& size : SymbolSizeTable)
        if (static_cast<std::size_t>(size.dataCapacity) >= data)
            return static_cast<std::size_t>(size.total());
    return static_cast<std::size_t>(SymbolSizeTable.back().total());
}

// The escaped input: the caller's bytes themselves unless they hold a tilde.
std::optional<std::span<const std::uint8_t>> Escaped(std::span<const std::uint8_t> bytes,
                                                     std::optional<std::vector<std::uint8_t>>& copy)
{
    if (std::find(bytes.begin(), bytes.end(), TildeEscape) == bytes.end())
        return bytes;
    copy = ExpandTildeEscapes(bytes);
    if (!copy)
        return std::nullopt;
    return *copy;
}

}  // namespace

namespace {

Error OutOfMemory() { return {ErrorCode::OutOfMemory, "out of memory"}; }

Error InputTooLong(std::size_t bytes)
{
    return {ErrorCode::InputTooLong,
            "data are " + std::to_string(bytes) + " bytes; at most " + std::to_string(MaxInputBytes) + " can be encoded"};
}

Error DataTooLong(std::span<const std::uint8_t> bytes, const EncodeOptions& options)
{
    const SymbolSize& largest = SymbolSizeTable.back();
    const int side = SymbolSide(largest);
    std::string message = "the data need more data codewords than " + std::to_string(side) + " x " +
                          std::to_string(side) + " holds (" + std::to_string(largest.dataCapacity) + ")";
    if (options.tildeEscapes && options.encodation == Encodation::Standard) {
        if (const auto needed = dataCodewordsNeeded(bytes))
            message = "needs " + std::to_string(*needed) + " data codewords; " + std::to_string(side) + " x " +
                      std::to_string(side) + " holds " + std::to_string(largest.dataCapacity);
    }
    return {ErrorCode::DataTooLong, std::move(message)};
}

// Options whose stage is not built yet are refused rather than ignored.
std::optional<Error> Unsupported(const EncodeOptions& o)
{
    const EncodeOptions plain;
    if (o.shape != plain.shape || o.dmre || o.size != plain.size || o.minSize != plain.minSize ||
        !o.tildeEscapes || o.gs1 || o.eci != plain.eci ||
        o.readerProgramming)
        return Error{ErrorCode::InvalidOption, "option not available in this build"};
    return std::nullopt;
}

Forced ForcedScheme(Encodation e)
{
    switch (e) {
    case Encodation::Ascii:
        return Forced::Ascii;
    case Encodation::C40:
        return Forced::C40;
    case Encodation::Text:
        return Forced::Text;
    case Encodation::X12:
        return Forced::X12;
    case Encodation::Edifact:
        return Forced::Edifact;
    case Encodation::Base256:
        return Forced::Base256;
    default:
        return Forced::None;
    }
}

// The data codewords, padded, and the index of their size in SymbolSizeTable
// (-1 when none holds them): the standard planner, or the optimal encoder
// over every size's capacity.
int PaddedCodewords(std::span<const std::uint8_t> escaped, Encodation encodation, std::vector<std::uint8_t>& words,
                    std::vector<Segment>* segments, int& used)
{
    if (encodation == Encodation::Standard) {
        if (!AppendCodewords(escaped, words, segments))
            return -1;
        used = static_cast<int>(words.size());
        return PadToSize(words);
    }
    std::array<int, SymbolSizeTable.size()> capacities{};
    std::transform(SymbolSizeTable.begin(), SymbolSizeTable.end(), capacities.begin(),
                   [](const SymbolSize& s) { return s.dataCapacity; });
    // Short inputs, the usual ones, are widened on the stack.
    constexpr std::size_t ShortInput = 256;
    std::array<Character, ShortInput> shortCopy;
    std::vector<Character> longCopy;
    std::span<const Character> characters;
    if (escaped.size() <= ShortInput) {
        std::copy(escaped.begin(), escaped.end(), shortCopy.begin());
        characters = std::span(shortCopy).first(escaped.size());
    } else {
        longCopy.assign(escaped.begin(), escaped.end());
        characters = longCopy;
    }
    const OptimalResult result = EncodeOptimal(characters, capacities, ForcedScheme(encodation), words, segments);
    used = result.usedCodewords;
    return result.capacityIndex;
}

}  // namespace

Result<Symbol> EncodeSymbol(std::span<const std::uint8_t> bytes, const EncodeOptions& options,
                            bool recordSegments) noexcept
{
    try {
        if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
            return InputTooLong(bytes.size());
        if (auto refused = Unsupported(options))
            return std::move(*refused);
        std::optional<std::vector<std::uint8_t>> escapedCopy;
        const auto escaped = Escaped(bytes, escapedCopy);
        if (!escaped)
            return OutOfMemory();
        Symbol symbol;
        std::vector<std::uint8_t>& words = symbol.codewords;
        words.reserve(CodewordRoom(escaped->size()));
        if (static_cast<int>(options.encodation) > static_cast<int>(Encodation::Base256))
            return Error{ErrorCode::InvalidOption, "unknown encodation"};
        int used = 0;
        const int sizeIndex = PaddedCodewords(*escaped, options.encodation, words,
                                              recordSegments ? &symbol.segments : nullptr, used);
        if (sizeIndex < 0)
            return DataTooLong(bytes, options);
        const SymbolSize& size = SymbolSizeTable[static_cast<std::size_t>(sizeIndex)];
        words.resize(static_cast<std::size_t>(size.total()));
        const std::span<std::uint8_t> all(words);
        if (!WriteCheckWords(all.first(static_cast<std::size_t>(size.dataCapacity)),
                             all.subspan(static_cast<std::size_t>(size.dataCapacity)), options.dm144Order))
            return OutOfMemory();
        const ModuleMap& map = ModuleMapFor(sizeIndex);
        symbol.modules.resize(map.fixed.size());
        PlaceCodewords(map, words, symbol.modules);
        symbol.rows = symbol.cols = map.side;
        symbol.dataCodewords = size.dataCapacity;
        symbol.usedDataCodewords = used;
        symbol.blocks = InterleavedBlocks(size.dataCapacity);
        return symbol;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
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

std::optional<int> dataCodewordsNeeded(std::span<const std::uint8_t> data) noexcept
{
    if (data.size() > static_cast<std::size_t>(MaxInputBytes))
        return std::nullopt;
    // Every escaped byte needs at most two codewords (Upper Shift), plus a
    // latch and length per Base256 run: twice the input plus a little is no limit.
    constexpr int NoLimit = 4 * MaxInputBytes + 16;
    try {
        const auto escaped = ExpandTildeEscapes(data);
        if (!escaped)
            return std::nullopt;
        const auto codewords = EncodeCodewords(*escaped, nullptr, NoLimit);
        if (!codewords)
            return std::nullopt;
        return static_cast<int>(codewords->size());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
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

}  // namespace ecc200
