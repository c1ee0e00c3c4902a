// Symbol size table, size choice and padding.
//
// The 24 square ECC 200 sizes of ISO/IEC 16022 (Table 7), 10 x 10 to
// 144 x 144, smallest first. The road names a size by its index in
// SymbolSizeTable, which PadToSize returns and the module maps take.
//
// PadToSize(codewords): pads the k data codewords in place to the data
//   capacity D of the smallest size that holds them (pad 129 right after the
//   data, then Randomize253 by 1-based position) and returns that size's
//   index; -1, with the codewords unchanged, when k > 1558.
#pragma once

#include "core/vocabulary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200 {

struct SymbolSize {
    int dataCapacity;  // data codewords
    int checkWords;    // Reed-Solomon check words, all blocks together
    int mappingSize;   // rows (= columns) of the mapping matrix
    constexpr int total() const { return dataCapacity + checkWords; }
};

inline constexpr std::array<SymbolSize, 24> SymbolSizeTable{{
    {.dataCapacity = 3, .checkWords = 5, .mappingSize = 8},  // 10 x 10
    {.dataCapacity = 5, .checkWords = 7, .mappingSize = 10},  // 12 x 12
    {.dataCapacity = 8, .checkWords = 10, .mappingSize = 12},  // 14 x 14
    {.dataCapacity = 12, .checkWords = 12, .mappingSize = 14},  // 16 x 16
    {.dataCapacity = 18, .checkWords = 14, .mappingSize = 16},  // 18 x 18
    {.dataCapacity = 22, .checkWords = 18, .mappingSize = 18},  // 20 x 20
    {.dataCapacity = 30, .checkWords = 20, .mappingSize = 20},  // 22 x 22
    {.dataCapacity = 36, .checkWords = 24, .mappingSize = 22},  // 24 x 24
    {.dataCapacity = 44, .checkWords = 28, .mappingSize = 24},  // 26 x 26
    {.dataCapacity = 62, .checkWords = 36, .mappingSize = 28},  // 32 x 32
    {.dataCapacity = 86, .checkWords = 42, .mappingSize = 32},  // 36 x 36
    {.dataCapacity = 114, .checkWords = 48, .mappingSize = 36},  // 40 x 40
    {.dataCapacity = 144, .checkWords = 56, .mappingSize = 40},  // 44 x 44
    {.dataCapacity = 174, .checkWords = 68, .mappingSize = 44},  // 48 x 48
    {.dataCapacity = 204, .checkWords = 84, .mappingSize = 48},  // 52 x 52
    {.dataCapacity = 280, .checkWords = 112, .mappingSize = 56},  // 64 x 64
    {.dataCapacity = 368, .checkWords = 144, .mappingSize = 64},  // 72 x 72
    {.dataCapacity = 456, .checkWords = 192, .mappingSize = 72},  // 80 x 80
    {.dataCapacity = 576, .checkWords = 224, .mappingSize = 80},  // 88 x 88
    {.dataCapacity = 696, .checkWords = 272, .mappingSize = 88},  // 96 x 96
    {.dataCapacity = 816, .checkWords = 336, .mappingSize = 96},  // 104 x 104
    {.dataCapacity = 1050, .checkWords = 408, .mappingSize = 108},  // 120 x 120
    {.dataCapacity = 1304, .checkWords = 496, .mappingSize = 120},  // 132 x 132
    {.dataCapacity = 1558, .checkWords = 620, .mappingSize = 132},  // 144 x 144
}};

// The pad codeword written right behind the data (ISO/IEC 16022 5.2.3).
inline constexpr std::uint8_t PadCodeword = 129;

// The multiplier of the 253-state (pad) and 255-state (Base256) randomising
// algorithms (ISO/IEC 16022 Annex B).
inline constexpr int RandomisingMultiplier = 149;

namespace detail {
constexpr bool TableIsAscending()
{
    for (std::size_t i = 1; i < SymbolSizeTable.size(); ++i) {
        const SymbolSize& a = SymbolSizeTable[i - 1];
        const SymbolSize& b = SymbolSizeTable[i];
        if (a.dataCapacity >= b.dataCapacity || a.checkWords >= b.checkWords ||
            a.mappingSize >= b.mappingSize)
            return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::TableIsAscending(), "every column of the size table ascends");
static_assert(SymbolSizeTable.back().dataCapacity == MaxDataCodewords,
              "encodation may write as many codewords as the largest size holds");

// Pad codeword for 1-based data position p: the 253-state randomising of 129.
std::uint8_t Randomize253(int position);

int PadToSize(std::vector<std::uint8_t>& codewords);

// Reed-Solomon blocks for a data capacity: 1, 2, 4, 6, 8 or 10.
constexpr int InterleavedBlocks(int dataCapacity)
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

// Check words of one Reed-Solomon block of a size.
constexpr int BlockCheckWords(const SymbolSize& size)
{
    return size.checkWords / InterleavedBlocks(size.dataCapacity);
}

// Largest check-word count of one Reed-Solomon block over all sizes (68).
inline constexpr int MaxCheckWordsPerBlock = [] {
    int most = 0;
    for (const SymbolSize& size : SymbolSizeTable)
        most = BlockCheckWords(size) > most ? BlockCheckWords(size) : most;
    return most;
}();
static_assert(MaxCheckWordsPerBlock == 68, "144 x 144 has the longest blocks: 620 check words in 10");

// Data regions along one side for a total codeword count: 1, 2, 4 or 6.
constexpr int RegionsPerSide(int total)
{
    constexpr int TotalForTwoRegions = 98;
    constexpr int TotalForFourRegions = 392;
    constexpr int TotalForSixRegions = 1458;
    if (total >= TotalForSixRegions)
        return 6;
    if (total >= TotalForFourRegions)
        return 4;
    if (total >= TotalForTwoRegions)
        return 2;
    return 1;
}

// Modules per side of the symbol of a size: the mapping matrix and, per data
// region, its two frame lines.
constexpr int SymbolSide(const SymbolSize& size) { return size.mappingSize + 2 * RegionsPerSide(size.total()); }

static_assert(SymbolSide(SymbolSizeTable.front()) == 10 && SymbolSide(SymbolSizeTable.back()) == LargestSymbolSide);

}  // namespace ecc200
