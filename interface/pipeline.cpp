#include "interface/pipeline.h"

#include "ecc/reed_solomon.h"
#include "encodation/optimal.h"
#include "encodation/planner.h"
#include "encodation/symbol_sizes.h"
#include "encodation/tilde_escapes.h"
#include "interface/size_options.h"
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
    for (const SymbolSize& size : SquareSizes)
        if (static_cast<std::size_t>(size.dataCapacity) >= data)
            return static_cast<std::size_t>(size.total());
    return static_cast<std::size_t>(SquareSizes.back().total());
}

// What the symbol tells of its size.
void Describe(const SymbolSize& size, Symbol& symbol)
{
    symbol.rows = size.rows;
    symbol.cols = size.cols;
    symbol.dmre = size.family == SizeFamily::Dmre;
    symbol.regions = {size.regionsDown(), size.regionsAcross()};
    symbol.regionSize = {size.regionRows, size.regionCols};
    symbol.dataCodewords = size.dataCapacity;
    symbol.blocks = size.blocks;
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

// How many data codewords the input needs, when the planner stopped at the
// limit before knowing: the count from a run with no limit.
std::optional<int> Needed(std::span<const std::uint8_t> bytes, const EncodeOptions& options)
{
    if (!options.tildeEscapes)
        return std::nullopt;
    return dataCodewordsNeeded(bytes);
}

// Options whose stage is not built yet are refused rather than ignored.
std::optional<Error> Unsupported(const EncodeOptions& o)
{
    const EncodeOptions plain;
    if (!o.tildeEscapes || o.gs1 || o.eci != plain.eci || o.readerProgramming)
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

// The optimal encoder (or a forced scheme) over the capacities of the sizes
// the request allows, in its order of preference: the padded codewords and
// the size, null when none holds the data.
const SymbolSize* OptimalCodewords(std::span<const std::uint8_t> escaped, Encodation encodation,
                                   const SizeRequest& request, std::vector<std::uint8_t>& words,
                                   std::vector<Segment>* segments, int& used)
{
    const bool squares = request.shape == Shape::Square && !request.dmre && request.size == Dimensions{} &&
                         request.minSize == Dimensions{};
    SizeList allowed;
    if (squares) {  // the default, without the search of the whole table
        for (const SymbolSize& s : SquareSizes)
            allowed.sizes[allowed.count++] = &s;
    } else {
        allowed = AllowedSizes(request);
    }
    std::array<int, SymbolSizeTable.size()> capacities{};
    std::transform(allowed.list().begin(), allowed.list().end(), capacities.begin(),
                   [](const SymbolSize* s) { return s->dataCapacity; });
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
    const OptimalResult result = EncodeOptimal(characters, std::span(capacities).first(allowed.count),
                                               ForcedScheme(encodation), words, segments);
    used = result.usedCodewords;
    return result.capacityIndex < 0 ? nullptr : allowed.list()[static_cast<std::size_t>(result.capacityIndex)];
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
        if (auto invalid = CheckSizeOptions(options))
            return std::move(*invalid);
        const SizeRequest request = SizeRequestOf(options);
        std::optional<std::vector<std::uint8_t>> escapedCopy;
        const auto escaped = Escaped(bytes, escapedCopy);
        if (!escaped)
            return OutOfMemory();
        Symbol symbol;
        std::vector<std::uint8_t>& words = symbol.codewords;
        words.reserve(CodewordRoom(escaped->size()));
        if (static_cast<int>(options.encodation) > static_cast<int>(Encodation::Base256))
            return Error{ErrorCode::InvalidOption, "unknown encodation"};
        std::vector<Segment>* segments = recordSegments ? &symbol.segments : nullptr;
        int used = 0;
        const SymbolSize* size = nullptr;
        if (options.encodation == Encodation::Standard) {
            if (!AppendCodewords(*escaped, words, segments))
                return TooLongFor(Needed(bytes, options), request);
            used = static_cast<int>(words.size());
            size = ChooseSize(used, request);
            if (size == nullptr)
                return TooLongFor(used, request);
            PadToCapacity(words, size->dataCapacity);
        } else {
            size = OptimalCodewords(*escaped, options.encodation, request, words, segments, used);
            if (size == nullptr)
                return TooLongFor(std::nullopt, request);
        }
        words.resize(static_cast<std::size_t>(size->total()));
        const std::span<std::uint8_t> all(words);
        if (!WriteCheckWords(all.first(static_cast<std::size_t>(size->dataCapacity)),
                             all.subspan(static_cast<std::size_t>(size->dataCapacity)), size->blocks,
                             options.dm144Order))
            return OutOfMemory();
        const ModuleMap& map = ModuleMapFor(SizeIndex(*size));
        symbol.modules.resize(map.fixed.size());
        PlaceCodewords(map, words, symbol.modules);
        Describe(*size, symbol);
        symbol.usedDataCodewords = used;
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
