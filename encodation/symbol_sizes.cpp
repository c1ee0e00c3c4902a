#include "encodation/symbol_sizes.h"

#include <algorithm>
#include <new>

namespace ecc200 {

namespace {
// Totals at which the data area splits into more regions per side.
constexpr int TotalForTwoRegions = 98;
constexpr int TotalForFourRegions = 392;
constexpr int TotalForSixRegions = 1458;
}  // namespace

std::uint8_t Randomize253(int position)
{
    const int pseudoRandom = ((149 * position) % 253) + 1;
    int value = PadCodeword + pseudoRandom;
    if (value > 254)
        value -= 254;
    return static_cast<std::uint8_t>(value);
}

std::optional<std::vector<std::uint8_t>> ChooseSizeAndPad(std::span<const std::uint8_t> data)
{
    const int count = static_cast<int>(data.size());
    for (const SymbolSize& size : SymbolSizeTable) {
        if (size.dataCapacity < count)
            continue;
        try {
            std::vector<std::uint8_t> padded(static_cast<std::size_t>(size.dataCapacity), 0);
            std::copy(data.begin(), data.end(), padded.begin());
            if (count < size.dataCapacity) {
                padded[static_cast<std::size_t>(count)] = PadCodeword;
                for (int position = count + 2; position <= size.dataCapacity; ++position)
                    padded[static_cast<std::size_t>(position - 1)] = Randomize253(position);
            }
            return padded;
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int CheckWordsForCapacity(int capacity)
{
    for (const SymbolSize& size : SymbolSizeTable)
        if (size.dataCapacity == capacity)
            return size.checkWords;
    return 0;
}

MappingSize MappingSizeForTotal(int total)
{
    for (const SymbolSize& size : SymbolSizeTable)
        if (size.total() == total)
            return {.found = true, .rows = size.mappingSize, .cols = size.mappingSize};
    return {};
}

int InterleavedBlocks(int dataCapacity)
{
    if (dataCapacity == MaxDataCodewords)
        return 10;
    if (dataCapacity >= 1304)
        return 8;
    if (dataCapacity >= 816)
        return 6;
    if (dataCapacity >= 368)
        return 4;
    if (dataCapacity >= 204)
        return 2;
    return 1;
}

int RegionsPerSide(int total)
{
    if (total >= TotalForSixRegions)
        return 6;
    if (total >= TotalForFourRegions)
        return 4;
    if (total >= TotalForTwoRegions)
        return 2;
    return 1;
}

}  // namespace ecc200
