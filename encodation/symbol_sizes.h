// Symbol size table, size choice and padding.
//
// The 48 ECC 200 sizes: the 24 squares and 6 rectangles of ISO/IEC 16022
// Table 7, then the 18 rectangles of ISO/IEC 21471 (DMRE). Rows 0..23 are the
// squares, smallest first, as the KZPB7 functions choose among them. Data
// capacities are not unique across the table (12 x 12 and 8 x 18 both hold
// 5): a size is named by its row of the table, never by a codeword count.
//
// ChooseSize(k, request): the size a request (shape, DMRE allowed, exact or
//   minimum size) takes for k data codewords: the first of AllowedSizes(request)
//   whose capacity is at least k; null when none is.
// AllowedSizes(request): the sizes a request allows in order of preference:
//   smallest area first, a tie going to the square, then to ISO/IEC 16022's
//   rectangle, then to fewer rows. Capacities do not ascend along that order
//   when DMRE is allowed (8 x 96 holds 38, 16 x 48 before it 49).
// PadToCapacity(codewords, capacity): pads the k <= capacity data codewords
//   (pad 129 right after the data, then Randomize253 by 1-based position).
#pragma once

#include "core/vocabulary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200 {

// ISO/IEC 16022 squares, ISO/IEC 16022 rectangles, ISO/IEC 21471 rectangles.
enum class SizeFamily : std::uint8_t { Square, Rectangle, Dmre };

struct SymbolSize {
    int rows;          // modules, finder pattern and clock track included
    int cols;
    int regionRows;    // data modules of one data region, its frame excluded
    int regionCols;
    int dataCapacity;  // data codewords
    int checkWords;    // Reed-Solomon check words, all blocks together
    int blocks;        // interleaved Reed-Solomon blocks
    SizeFamily family;

    constexpr int total() const { return dataCapacity + checkWords; }
    constexpr int regionsDown() const { return rows / (regionRows + 2); }
    constexpr int regionsAcross() const { return cols / (regionCols + 2); }
    // The mapping matrix: every data region joined, the frames left out.
    constexpr int mappingRows() const { return regionsDown() * regionRows; }
    constexpr int mappingCols() const { return regionsAcross() * regionCols; }
    constexpr int area() const { return rows * cols; }
};

namespace detail {
constexpr SymbolSize Square(int side, int region, int data, int check, int blocks)
{
    return {side, side, region, region, data, check, blocks, SizeFamily::Square};
}
constexpr SymbolSize Rect(SizeFamily family, int rows, int cols, int regionRows, int regionCols, int data, int check,
                          int blocks)
{
    return {rows, cols, regionRows, regionCols, data, check, blocks, family};
}
constexpr SizeFamily Iso = SizeFamily::Rectangle;
constexpr SizeFamily Dmre = SizeFamily::Dmre;
}  // namespace detail

// Symbol rows x cols, data region, data codewords, check words, blocks.
inline constexpr std::array<SymbolSize, 48> SymbolSizeTable{{
    // ISO/IEC 16022 Table 7, square symbols
    detail::Square(10, 8, 3, 5, 1),           // 10 x 10
    detail::Square(12, 10, 5, 7, 1),          // 12 x 12
    detail::Square(14, 12, 8, 10, 1),         // 14 x 14
    detail::Square(16, 14, 12, 12, 1),        // 16 x 16
    detail::Square(18, 16, 18, 14, 1),        // 18 x 18
    detail::Square(20, 18, 22, 18, 1),        // 20 x 20
    detail::Square(22, 20, 30, 20, 1),        // 22 x 22
    detail::Square(24, 22, 36, 24, 1),        // 24 x 24
    detail::Square(26, 24, 44, 28, 1),        // 26 x 26
    detail::Square(32, 14, 62, 36, 1),        // 32 x 32, 2 x 2 regions
    detail::Square(36, 16, 86, 42, 1),        // 36 x 36
    detail::Square(40, 18, 114, 48, 1),       // 40 x 40
    detail::Square(44, 20, 144, 56, 1),       // 44 x 44
    detail::Square(48, 22, 174, 68, 1),       // 48 x 48
    detail::Square(52, 24, 204, 84, 2),       // 52 x 52
    detail::Square(64, 14, 280, 112, 2),      // 64 x 64, 4 x 4 regions
    detail::Square(72, 16, 368, 144, 4),      // 72 x 72
    detail::Square(80, 18, 456, 192, 4),      // 80 x 80
    detail::Square(88, 20, 576, 224, 4),      // 88 x 88
    detail::Square(96, 22, 696, 272, 4),      // 96 x 96
    detail::Square(104, 24, 816, 336, 6),     // 104 x 104
    detail::Square(120, 18, 1050, 408, 6),    // 120 x 120, 6 x 6 regions
    detail::Square(132, 20, 1304, 496, 8),    // 132 x 132
    detail::Square(144, 22, 1558, 620, 10),   // 144 x 144
    // ISO/IEC 16022 Table 7, rectangular symbols
    detail::Rect(detail::Iso, 8, 18, 6, 16, 5, 7, 1),       // 8 x 18
    detail::Rect(detail::Iso, 8, 32, 6, 14, 10, 11, 1),     // 8 x 32, 1 x 2 regions
    detail::Rect(detail::Iso, 12, 26, 10, 24, 16, 14, 1),   // 12 x 26
    detail::Rect(detail::Iso, 12, 36, 10, 16, 22, 18, 1),   // 12 x 36, 1 x 2
    detail::Rect(detail::Iso, 16, 36, 14, 16, 32, 24, 1),   // 16 x 36, 1 x 2
    detail::Rect(detail::Iso, 16, 48, 14, 22, 49, 28, 1),   // 16 x 48, 1 x 2
    // ISO/IEC 21471 (DMRE)
    detail::Rect(detail::Dmre, 8, 48, 6, 22, 18, 15, 1),    // 8 x 48, 1 x 2
    detail::Rect(detail::Dmre, 8, 64, 6, 14, 24, 18, 1),    // 8 x 64, 1 x 4
    detail::Rect(detail::Dmre, 8, 80, 6, 18, 32, 22, 1),    // 8 x 80, 1 x 4
    detail::Rect(detail::Dmre, 8, 96, 6, 22, 38, 28, 1),    // 8 x 96, 1 x 4
    detail::Rect(detail::Dmre, 8, 120, 6, 18, 49, 32, 1),   // 8 x 120, 1 x 6
    detail::Rect(detail::Dmre, 8, 144, 6, 22, 63, 36, 1),   // 8 x 144, 1 x 6
    detail::Rect(detail::Dmre, 12, 64, 10, 14, 43, 27, 1),  // 12 x 64, 1 x 4
    detail::Rect(detail::Dmre, 12, 88, 10, 20, 64, 36, 1),  // 12 x 88, 1 x 4
    detail::Rect(detail::Dmre, 16, 64, 14, 14, 62, 36, 1),  // 16 x 64, 1 x 4
    detail::Rect(detail::Dmre, 20, 36, 18, 16, 44, 28, 1),  // 20 x 36, 1 x 2
    detail::Rect(detail::Dmre, 20, 44, 18, 20, 56, 34, 1),  // 20 x 44, 1 x 2
    detail::Rect(detail::Dmre, 20, 64, 18, 14, 84, 42, 1),  // 20 x 64, 1 x 4
    detail::Rect(detail::Dmre, 22, 48, 20, 22, 72, 38, 1),  // 22 x 48, 1 x 2
    detail::Rect(detail::Dmre, 24, 48, 22, 22, 80, 41, 1),  // 24 x 48, 1 x 2
    detail::Rect(detail::Dmre, 24, 64, 22, 14, 108, 46, 1), // 24 x 64, 1 x 4
    detail::Rect(detail::Dmre, 26, 40, 24, 18, 70, 38, 1),  // 26 x 40, 1 x 2
    detail::Rect(detail::Dmre, 26, 48, 24, 22, 90, 42, 1),  // 26 x 48, 1 x 2
    detail::Rect(detail::Dmre, 26, 64, 24, 14, 118, 50, 1), // 26 x 64, 1 x 4
}};

inline constexpr std::size_t SquareCount = 24;
// The squares alone, smallest first: what the KZPB7 functions choose among.
inline constexpr std::span<const SymbolSize, SquareCount> SquareSizes{SymbolSizeTable.data(), SquareCount};

// The pad codeword written right behind the data (ISO/IEC 16022 5.2.3).
inline constexpr std::uint8_t PadCodeword = 129;

// The multiplier of the 253-state (pad) and 255-state (Base256) randomising
// algorithms (ISO/IEC 16022 Annex B).
inline constexpr int RandomisingMultiplier = 149;

// Check words of one Reed-Solomon block of a size.
constexpr int BlockCheckWords(const SymbolSize& size) { return size.checkWords / size.blocks; }

// Largest check-word count of one Reed-Solomon block over all sizes.
inline constexpr int MaxCheckWordsPerBlock = [] {
    int most = 0;
    for (const SymbolSize& size : SymbolSizeTable)
        most = BlockCheckWords(size) > most ? BlockCheckWords(size) : most;
    return most;
}();
static_assert(MaxCheckWordsPerBlock == 68, "144 x 144 has the longest blocks: 620 check words in 10");

namespace detail {
// Whole regions of even side, whole blocks, and every bit of every codeword
// a module of the mapping matrix but for the fixed 2 x 2 corner.
constexpr bool RowIsWhole(const SymbolSize& s)
{
    const int modules = s.mappingRows() * s.mappingCols();
    return s.rows % (s.regionRows + 2) == 0 && s.cols % (s.regionCols + 2) == 0 && s.regionRows % 2 == 0 &&
           s.regionCols % 2 == 0 && s.checkWords % s.blocks == 0 && modules / 8 == s.total() &&
           (s.family == SizeFamily::Square) == (s.rows == s.cols);
}
constexpr bool TableIsSound()
{
    for (std::size_t i = 0; i < SymbolSizeTable.size(); ++i) {
        if (!RowIsWhole(SymbolSizeTable[i]) || (i < SquareCount) != (SymbolSizeTable[i].family == SizeFamily::Square))
            return false;
        if (i > 0 && i < SquareCount && SymbolSizeTable[i - 1].dataCapacity >= SymbolSizeTable[i].dataCapacity)
            return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::TableIsSound(), "whole regions and blocks in every row; the squares first, ascending");
static_assert(SquareSizes.back().dataCapacity == MaxDataCodewords,
              "encodation may write as many codewords as the largest size holds");
static_assert(SquareSizes.front().rows == 10 && SquareSizes.back().rows == LargestSymbolSide);

// The row of the table of a size, as module maps are kept.
constexpr int SizeIndex(const SymbolSize& size) { return static_cast<int>(&size - SymbolSizeTable.data()); }

// The size of exactly rows x cols modules, or null.
const SymbolSize* FindSize(int rows, int cols);

// Which sizes the choice may take. An exact size is taken whatever the shape
// (a DMRE one only when DMRE is allowed); a minimum size keeps the sizes with
// at least as many rows and at least as many columns.
struct SizeRequest {
    Shape shape = Shape::Square;
    bool dmre = false;        // the ISO/IEC 21471 rectangles too
    Dimensions size{};        // exactly this size; {0, 0} for the choice
    Dimensions minSize{};     // {0, 0} for no minimum
};

// At most the whole table, in order of preference; no allocation. Keep the
// list in a variable: list() views it (and is refused on a temporary).
struct SizeList {
    std::array<const SymbolSize*, SymbolSizeTable.size()> sizes{};
    std::size_t count = 0;
    std::span<const SymbolSize* const> list() const& { return {sizes.data(), count}; }
    std::span<const SymbolSize* const> list() const&& = delete;
};

SizeList AllowedSizes(const SizeRequest& request);

const SymbolSize* ChooseSize(int dataCodewords, const SizeRequest& request);

// Pad codeword for 1-based data position p: the 253-state randomising of 129.
std::uint8_t Randomize253(int position);

// Pads `codewords` to `capacity` in place (room reserved by the caller);
// false, unchanged, when there are more than `capacity`. May throw std::bad_alloc.
bool PadToCapacity(std::vector<std::uint8_t>& codewords, int capacity);

}  // namespace ecc200
