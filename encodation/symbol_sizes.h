// Symbol size table, size choice and padding.
//
// The 24 square ECC 200 sizes of ISO/IEC 16022, 10 x 10 to 144 x 144. A size
// is never passed around by its row number: the padded data-codeword count
// (a data capacity) or the total of data and check words names exactly one row,
// and the lookups below find it again by an exact linear scan, smallest first.
//
// ChooseSizeAndPad(data): a fresh copy of the k data codewords padded to the
//   data capacity D of the smallest size that holds them (pad 129 right after
//   the data, then Randomize253 by 1-based position). Empty when k > 1558 or
//   when no memory can be had.
#pragma once

#include "interface/ecc200.h"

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
    {.dataCapacity = 3, .checkWords = 5, .mappingSize = 8},
    {.dataCapacity = 5, .checkWords = 7, .mappingSize = 10},
    {.dataCapacity = 8, .checkWords = 10, .mappingSize = 12},
    {.dataCapacity = 12, .checkWords = 12, .mappingSize = 14},
    {.dataCapacity = 18, .checkWords = 14, .mappingSize = 16},
    {.dataCapacity = 22, .checkWords = 18, .mappingSize = 18},
    {.dataCapacity = 30, .checkWords = 20, .mappingSize = 20},
    {.dataCapacity = 36, .checkWords = 24, .mappingSize = 22},
    {.dataCapacity = 44, .checkWords = 28, .mappingSize = 24},
    {.dataCapacity = 62, .checkWords = 36, .mappingSize = 28},
    {.dataCapacity = 86, .checkWords = 42, .mappingSize = 32},
    {.dataCapacity = 114, .checkWords = 48, .mappingSize = 36},
    {.dataCapacity = 144, .checkWords = 56, .mappingSize = 40},
    {.dataCapacity = 174, .checkWords = 68, .mappingSize = 44},
    {.dataCapacity = 204, .checkWords = 84, .mappingSize = 48},
    {.dataCapacity = 280, .checkWords = 112, .mappingSize = 56},
    {.dataCapacity = 368, .checkWords = 144, .mappingSize = 64},
    {.dataCapacity = 456, .checkWords = 192, .mappingSize = 72},
    {.dataCapacity = 576, .checkWords = 224, .mappingSize = 80},
    {.dataCapacity = 696, .checkWords = 272, .mappingSize = 88},
    {.dataCapacity = 816, .checkWords = 336, .mappingSize = 96},
    {.dataCapacity = 1050, .checkWords = 408, .mappingSize = 108},
    {.dataCapacity = 1304, .checkWords = 496, .mappingSize = 120},
    {.dataCapacity = 1558, .checkWords = 620, .mappingSize = 132},
}};


// The pad codeword written right behind the data (ISO/IEC 16022 5.2.3).
inline constexpr std::uint8_t PadCodeword = 129;

// Largest check-word count of one Reed-Solomon block over all sizes.
inline constexpr int MaxCheckWordsPerBlock = 68;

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

std::optional<std::vector<std::uint8_t>> ChooseSizeAndPad(std::span<const std::uint8_t> data);

// The same in place: pads `codewords` (room reserved by the caller) and
// returns the index of the size in SymbolSizeTable; -1, with `codewords`
// unchanged, when k > 1558. May throw std::bad_alloc.
int PadToSize(std::vector<std::uint8_t>& codewords);

// Check words of the size whose data capacity is exactly `capacity`; 0 if none.
int CheckWordsForCapacity(int capacity);

// Mapping rows and columns of the size whose data + check words is exactly
// `total`; both 0 and found == false when no size has that total.
struct MappingSize {
    bool found = false;
    int rows = 0;
    int cols = 0;
};
MappingSize MappingSizeForTotal(int total);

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

}  // namespace ecc200
