#include "interface/pipeline.h"

#include "ecc/reed_solomon.h"
#include "encodation/planner.h"
#include "encodation/symbol_sizes.h"
#include "encodation/tilde_escapes.h"
#include "interface/size_options.h"
#include "symbol/module_map.h"

#include <algorithm>
#include <cstdlib>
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
    if (o.encodation != plain.encodation || !o.tildeEscapes || o.gs1 || o.eci != plain.eci || o.readerProgramming)
        return Error{ErrorCode::InvalidOption, "option not available in this build"};
    return std::nullopt;
}

}  // namespace

namespace {

// What the stages before placement found out: the size and the data
// codewords that the input took before padding.
struct Encoded {
    const SymbolSize* size = nullptr;
    int used = 0;
};

// Every stage before placement, into `words` (cleared first): the data,
// padding and check words of the chosen size. May throw std::bad_alloc.
Result<Encoded> EncodeWords(std::span<const std::uint8_t> bytes, const EncodeOptions& options,
                            std::vector<std::uint8_t>& words, std::vector<Segment>* segments)
{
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
    words.clear();
    words.reserve(CodewordRoom(escaped->size()));
    if (!AppendCodewords(*escaped, words, segments))
        return TooLongFor(Needed(bytes, options), request);
    const int used = static_cast<int>(words.size());
    const SymbolSize* size = ChooseSize(used, request);
    if (size == nullptr)
        return TooLongFor(used, request);
    PadToCapacity(words, size->dataCapacity);
    words.resize(static_cast<std::size_t>(size->total()));
    const std::span<std::uint8_t> all(words);
    if (!WriteCheckWords(all.first(static_cast<std::size_t>(size->dataCapacity)),
                         all.subspan(static_cast<std::size_t>(size->dataCapacity)), size->blocks, options.dm144Order))
        return OutOfMemory();
    return Encoded{size, used};
}

}  // namespace

Result<Symbol> EncodeSymbol(std::span<const std::uint8_t> bytes, const EncodeOptions& options,
                            bool recordSegments) noexcept
{
    try {
        Symbol symbol;
        const auto encoded = EncodeWords(bytes, options, symbol.codewords, recordSegments ? &symbol.segments : nullptr);
        if (!encoded)
            return encoded.error();
        const ModuleMap& map = ModuleMapFor(SizeIndex(*encoded->size));
        symbol.modules.resize(map.fixed.size());
        PlaceCodewords(map, symbol.codewords, symbol.modules);
        Describe(*encoded->size, symbol);
        symbol.usedDataCodewords = encoded->used;
        return symbol;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

Pattern EncodePattern(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& scratch) noexcept
{
    try {
        const auto encoded = EncodeWords(bytes, {}, scratch, nullptr);
        if (!encoded)
            return {};
        const ModuleMap& map = ModuleMapFor(SizeIndex(*encoded->size));
        auto* modules = static_cast<std::uint8_t*>(std::malloc(map.fixed.size()));
        if (modules == nullptr)
            return {};
        PlaceCodewords(map, scratch, {modules, map.fixed.size()});
        return {reinterpret_cast<char*>(modules), map.rows, map.cols};
    } catch (const std::bad_alloc&) {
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
