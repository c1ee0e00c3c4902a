#include "encodation/symbol_sizes.h"

namespace ecc200 {

std::uint8_t Randomize253(int position)
{
    const int pseudoRandom = ((RandomisingMultiplier * position) % 253) + 1;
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

}  // namespace ecc200
