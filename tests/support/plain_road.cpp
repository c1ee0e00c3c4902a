#include "support/plain_road.h"

#include "ecc/galois.h"
#include "ecc/reed_solomon.h"
#include "sizes/symbol_sizes.h"
#include "symbol/assembly.h"

namespace ecc200::test {

std::optional<std::vector<std::uint8_t>> ChooseSizeAndPad(std::span<const std::uint8_t> data)
{
    for (const SymbolSize& size : SquareSizes) {
        if (static_cast<std::size_t>(size.dataCapacity) < data.size())
            continue;
        std::vector<std::uint8_t> padded(data.begin(), data.end());
        const int count = static_cast<int>(data.size());
        for (int position = count + 1; position <= size.dataCapacity; ++position)
            padded.push_back(position == count + 1 ? PadCodeword : Randomize253(position));
        return padded;
    }
    return std::nullopt;
}

int CheckWordsForCapacity(int capacity)
{
    for (const SymbolSize& size : SquareSizes)
        if (size.dataCapacity == capacity)
            return size.checkWords;
    return 0;
}

MappingSize MappingSizeForTotal(int total)
{
    for (const SymbolSize& size : SquareSizes)
        if (size.total() == total)
            return {.found = true, .rows = size.mappingRows(), .cols = size.mappingCols()};
    return {};
}

std::vector<std::uint8_t> PlainEncodeBlock(std::span<const std::uint8_t> data, int k)
{
    std::vector<std::uint8_t> g(static_cast<std::size_t>(k) + 1), r(static_cast<std::size_t>(k));
    BuildGenerator(k, g);
    for (const std::uint8_t d : data) {
        const std::uint8_t f = d ^ r[static_cast<std::size_t>(k - 1)];
        for (int j = k - 1; j >= 1; --j)
            r[static_cast<std::size_t>(j)] =
                r[static_cast<std::size_t>(j - 1)] ^ GfMultiply(g[static_cast<std::size_t>(j)], f);
        r[0] = GfMultiply(g[0], f);
    }
    return {r.rbegin(), r.rend()};
}

std::optional<std::vector<std::uint8_t>> ComputeCheckWords(std::span<const std::uint8_t> data, int checkWords,
                                                           Dm144Order order, int blocks)
{
    const int capacity = static_cast<int>(data.size());
    int n = blocks > 0 ? blocks : 1;
    for (const SymbolSize& size : SquareSizes)
        if (blocks == 0 && size.dataCapacity == capacity)
            n = size.blocks;
    if (checkWords < 0 || checkWords % n != 0)
        return std::nullopt;
    const int k = checkWords / n;
    std::vector<std::uint8_t> check(static_cast<std::size_t>(checkWords));
    for (int block = 0; block < n && k > 0; ++block) {
        std::vector<std::uint8_t> words;
        for (int p = block; p < capacity; p += n)
            words.push_back(data[static_cast<std::size_t>(p)]);
        const int slot = order == Dm144Order::Industry && n == 10 ? (block + 2) % 10 : block;
        const auto blockCheck = PlainEncodeBlock(words, k);
        for (int j = 0; j < k; ++j)
            check[static_cast<std::size_t>(slot + j * n)] = blockCheck[static_cast<std::size_t>(j)];
    }
    return check;
}

std::optional<ModuleGrid> AssembleSymbol(std::span<const std::uint8_t> codewords, const MappingMatrix& matrix,
                                         int regionRows, int regionCols)
{
    auto grid = FixedModules(matrix, regionRows, regionCols);
    if (!grid)
        return std::nullopt;
    for (int i = 0; i < matrix.rowCount; ++i) {
        for (int j = 0; j < matrix.columnCount; ++j) {
            const std::int32_t v = matrix.at(i, j);
            if (v <= DarkCornerModule)
                continue;
            const int n = PlacedCodeword(v);
            if (n > static_cast<int>(codewords.size()))
                return std::nullopt;
            const bool dark = (codewords[static_cast<std::size_t>(n - 1)] >> (BitsPerCodeword - PlacedBit(v))) & 1;
            const auto at =
                static_cast<std::size_t>(SymbolCoordinate(i, regionRows)) * static_cast<std::size_t>(grid->cols) +
                static_cast<std::size_t>(SymbolCoordinate(j, regionCols));
            grid->modules[at] = dark ? DarkModule : LightModule;
        }
    }
    return grid;
}

} // namespace ecc200::test
