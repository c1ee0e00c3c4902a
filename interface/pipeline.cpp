#include "interface/pipeline.h"

#include "ecc/reed_solomon.h"
#include "encodation/planner.h"
#include "encodation/symbol_sizes.h"
#include "encodation/tilde_escapes.h"
#include "symbol/module_map.h"

#include <algorithm>
#include <new>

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

std::optional<Symbol> EncodeSymbol(std::span<const std::uint8_t> bytes, const EncodeOptions& options,
                                   bool recordSegments) noexcept
{
    if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
        return std::nullopt;
    try {
        std::optional<std::vector<std::uint8_t>> escapedCopy;
        const auto escaped = Escaped(bytes, escapedCopy);
        if (!escaped)
            return std::nullopt;
        Symbol symbol;
        std::vector<std::uint8_t>& words = symbol.codewords;
        words.reserve(CodewordRoom(escaped->size()));
        if (!AppendCodewords(*escaped, words, recordSegments ? &symbol.segments : nullptr))
            return std::nullopt;
        const int used = static_cast<int>(words.size());
        const int sizeIndex = PadToSize(words);
        if (sizeIndex < 0)
            return std::nullopt;
        const SymbolSize& size = SymbolSizeTable[static_cast<std::size_t>(sizeIndex)];
        words.resize(static_cast<std::size_t>(size.total()));
        const std::span<std::uint8_t> all(words);
        if (!WriteCheckWords(all.first(static_cast<std::size_t>(size.dataCapacity)),
                             all.subspan(static_cast<std::size_t>(size.dataCapacity)), options.dm144Order))
            return std::nullopt;
        const ModuleMap& map = ModuleMapFor(sizeIndex);
        symbol.modules.resize(map.fixed.size());
        PlaceCodewords(map, words, symbol.modules);
        symbol.rows = symbol.cols = map.side;
        symbol.dataCodewords = size.dataCapacity;
        symbol.usedDataCodewords = used;
        symbol.blocks = InterleavedBlocks(size.dataCapacity);
        return symbol;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<Symbol> encode(std::span<const std::uint8_t> data, const EncodeOptions& options) noexcept
{
    return EncodeSymbol(data, options, true);
}

std::optional<Symbol> encode(std::string_view data, const EncodeOptions& options) noexcept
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
