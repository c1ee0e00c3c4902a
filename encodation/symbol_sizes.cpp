#include "encodation/symbol_sizes.h"

#include <algorithm>
#include <new>

namespace ecc200 {

std::uint8_t Randomize253(int position)
{
    const int pseudoRandom = ((149 * position) % 253) + 1;
    int value = PadCodeword + pseudoRandom;
    if (value > 254)
        value -= 254;
    return static_cast<std::uint8_t>(value);
}

int PadToSize(std::vector<std::uint8_t>& codewords)
{
    const int count = static_cast<int>(codewords.size());
    for (std::size_t index = 0; index < SymbolSizeTable.size(); ++index) {
        const int capacity = SymbolSizeTable[index].dataCapacity;
        if (capacity < count)
            continue;
        codewords.resize(static_cast<std::size_t>(capacity));
        if (count < capacity) {
            codewords[static_cast<std::size_t>(count)] = PadCodeword;
            for (int position = count + 2; position <= capacity; ++position)
                codewords[static_cast<std::size_t>(position - 1)] = Randomize253(position);
        }
        return static_cast<int>(index);
    }
    return -1;
}

std::optional<std::vector<std::uint8_t>> ChooseSizeAndPad(std::span<const std::uint8_t> data)
{
    const auto size = std::find_if(SymbolSizeTable.begin(), SymbolSizeTable.end(), [&](const SymbolSize& s) {
        return static_cast<std::size_t>(s.dataCapacity) >= data.size();
    });
    if (size == SymbolSizeTable.end())
        return std::nullopt;
    try {
        std::vector<std::uint8_t> padded;
        padded.reserve(static_cast<std::size_t>(size->dataCapacity));
        padded.assign(data.begin(), data.end());
        PadToSize(padded);
        return padded;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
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

}  // namespace ecc200
