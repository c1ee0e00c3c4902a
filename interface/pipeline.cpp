#include "interface/pipeline.h"

#include "ecc/reed_solomon.h"
#include "encodation/planner.h"
#include "encodation/symbol_sizes.h"
#include "encodation/tilde_escapes.h"
#include "symbol/assembly.h"
#include "symbol/placement.h"

#include <new>

namespace ecc200 {

namespace {
// The mapping sizes of the table run from 8 to 132; fewer than 6 rows cannot
// hold the corner arrangements.
constexpr int MinMappingRows = 6;
}  // namespace

std::optional<Symbol> EncodeSymbol(std::span<const std::uint8_t> bytes, const EncodeOptions& options) noexcept
{
    if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
        return std::nullopt;
    try {
        const auto escaped = ExpandTildeEscapes(bytes);
        if (!escaped)
            return std::nullopt;
        Symbol symbol;
        const auto data = EncodeCodewords(*escaped, &symbol.segments);
        if (!data)
            return std::nullopt;
        const auto padded = ChooseSizeAndPad(*data);
        if (!padded)
            return std::nullopt;
        const int capacity = static_cast<int>(padded->size());
        const int checkWords = CheckWordsForCapacity(capacity);
        const auto check = ComputeCheckWords(*padded, checkWords, options.dm144Order);
        if (!check)
            return std::nullopt;
        symbol.codewords.reserve(padded->size() + check->size());
        symbol.codewords.assign(padded->begin(), padded->end());
        symbol.codewords.insert(symbol.codewords.end(), check->begin(), check->end());
        const MappingSize mapping = MappingSizeForTotal(static_cast<int>(symbol.codewords.size()));
        if (!mapping.found || mapping.rows < MinMappingRows)
            return std::nullopt;
        const auto matrix = CreateMappingMatrix(mapping.rows, mapping.cols);
        if (!matrix)
            return std::nullopt;
        auto pattern = AssembleSymbol(symbol.codewords, *matrix);
        if (!pattern)
            return std::nullopt;
        symbol.rows = pattern->rows;
        symbol.cols = pattern->cols;
        symbol.modules = std::move(pattern->modules);
        symbol.dataCodewords = capacity;
        symbol.usedDataCodewords = static_cast<int>(data->size());
        symbol.blocks = InterleavedBlocks(capacity);
        return symbol;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<Symbol> encode(std::span<const std::uint8_t> data, const EncodeOptions& options) noexcept
{
    return EncodeSymbol(data, options);
}

std::optional<Symbol> encode(std::string_view data, const EncodeOptions& options) noexcept
{
    return EncodeSymbol({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, options);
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
