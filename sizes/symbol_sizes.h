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

#include <ecc200/core/vocabulary.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200 {

// ISO/IEC 16022 squares, ISO/IEC 16022 rectangles, ISO/IEC 21471 rectangles.
enum class SizeFamily : std::uint8_t { Square, Rectangle, Dmre };

struct SymbolSize {
    int rows; // modules, finder pattern and clock track included
    int cols;
    int regionRows; // data modules of one data region, its frame excluded
    int regionCols;
    int dataCapacity; // data codewords
    int checkWords;   // Reed-Solomon check words, all blocks together
    int blocks;       // interleaved Reed-Solomon blocks
    SizeFamily family = SizeFamily::Square;

    constexpr int total() const { return dataCapacity + checkWords; }
    constexpr int regionsDown() const { return rows / (regionRows + 2); }
    constexpr int regionsAcross() const { return cols / (regionCols + 2); }
    // The mapping matrix: every data region joined, the frames left out.
    constexpr int mappingRows() const { return regionsDown() * regionRows; }
    constexpr int mappingCols() const { return regionsAcross() * regionCols; }
    constexpr int area() const { return rows * cols; }
};

// Each row: the symbol and one data region (modules), the data codewords,
// the check words and their Reed-Solomon blocks, and the family of the size.
// clang-format off
inline constexpr std::array<SymbolSize, 48> SymbolSizeTable = [] {
    using enum SizeFamily;
    return std::array<SymbolSize, 48>{{
        // ISO/IEC 16022 Table 7, square symbols
        {.rows = 10, .cols = 10, .regionRows = 8, .regionCols = 8,      // 10 x 10
         .dataCapacity = 3, .checkWords = 5, .blocks = 1, .family = Square},
        {.rows = 12, .cols = 12, .regionRows = 10, .regionCols = 10,    // 12 x 12
         .dataCapacity = 5, .checkWords = 7, .blocks = 1, .family = Square},
        {.rows = 14, .cols = 14, .regionRows = 12, .regionCols = 12,    // 14 x 14
         .dataCapacity = 8, .checkWords = 10, .blocks = 1, .family = Square},
        {.rows = 16, .cols = 16, .regionRows = 14, .regionCols = 14,    // 16 x 16
         .dataCapacity = 12, .checkWords = 12, .blocks = 1, .family = Square},
        {.rows = 18, .cols = 18, .regionRows = 16, .regionCols = 16,    // 18 x 18
         .dataCapacity = 18, .checkWords = 14, .blocks = 1, .family = Square},
        {.rows = 20, .cols = 20, .regionRows = 18, .regionCols = 18,    // 20 x 20
         .dataCapacity = 22, .checkWords = 18, .blocks = 1, .family = Square},
        {.rows = 22, .cols = 22, .regionRows = 20, .regionCols = 20,    // 22 x 22
         .dataCapacity = 30, .checkWords = 20, .blocks = 1, .family = Square},
        {.rows = 24, .cols = 24, .regionRows = 22, .regionCols = 22,    // 24 x 24
         .dataCapacity = 36, .checkWords = 24, .blocks = 1, .family = Square},
        {.rows = 26, .cols = 26, .regionRows = 24, .regionCols = 24,    // 26 x 26
         .dataCapacity = 44, .checkWords = 28, .blocks = 1, .family = Square},
        {.rows = 32, .cols = 32, .regionRows = 14, .regionCols = 14,    // 32 x 32, 2 x 2 regions
         .dataCapacity = 62, .checkWords = 36, .blocks = 1, .family = Square},
        {.rows = 36, .cols = 36, .regionRows = 16, .regionCols = 16,    // 36 x 36, 2 x 2 regions
         .dataCapacity = 86, .checkWords = 42, .blocks = 1, .family = Square},
        {.rows = 40, .cols = 40, .regionRows = 18, .regionCols = 18,    // 40 x 40, 2 x 2 regions
         .dataCapacity = 114, .checkWords = 48, .blocks = 1, .family = Square},
        {.rows = 44, .cols = 44, .regionRows = 20, .regionCols = 20,    // 44 x 44, 2 x 2 regions
         .dataCapacity = 144, .checkWords = 56, .blocks = 1, .family = Square},
        {.rows = 48, .cols = 48, .regionRows = 22, .regionCols = 22,    // 48 x 48, 2 x 2 regions
         .dataCapacity = 174, .checkWords = 68, .blocks = 1, .family = Square},
        {.rows = 52, .cols = 52, .regionRows = 24, .regionCols = 24,    // 52 x 52, 2 x 2 regions
         .dataCapacity = 204, .checkWords = 84, .blocks = 2, .family = Square},
        {.rows = 64, .cols = 64, .regionRows = 14, .regionCols = 14,    // 64 x 64, 4 x 4 regions
         .dataCapacity = 280, .checkWords = 112, .blocks = 2, .family = Square},
        {.rows = 72, .cols = 72, .regionRows = 16, .regionCols = 16,    // 72 x 72, 4 x 4 regions
         .dataCapacity = 368, .checkWords = 144, .blocks = 4, .family = Square},
        {.rows = 80, .cols = 80, .regionRows = 18, .regionCols = 18,    // 80 x 80, 4 x 4 regions
         .dataCapacity = 456, .checkWords = 192, .blocks = 4, .family = Square},
        {.rows = 88, .cols = 88, .regionRows = 20, .regionCols = 20,    // 88 x 88, 4 x 4 regions
         .dataCapacity = 576, .checkWords = 224, .blocks = 4, .family = Square},
        {.rows = 96, .cols = 96, .regionRows = 22, .regionCols = 22,    // 96 x 96, 4 x 4 regions
         .dataCapacity = 696, .checkWords = 272, .blocks = 4, .family = Square},
        {.rows = 104, .cols = 104, .regionRows = 24, .regionCols = 24,  // 104 x 104, 4 x 4 regions
         .dataCapacity = 816, .checkWords = 336, .blocks = 6, .family = Square},
        {.rows = 120, .cols = 120, .regionRows = 18, .regionCols = 18,  // 120 x 120, 6 x 6 regions
         .dataCapacity = 1050, .checkWords = 408, .blocks = 6, .family = Square},
        {.rows = 132, .cols = 132, .regionRows = 20, .regionCols = 20,  // 132 x 132, 6 x 6 regions
         .dataCapacity = 1304, .checkWords = 496, .blocks = 8, .family = Square},
        {.rows = 144, .cols = 144, .regionRows = 22, .regionCols = 22,  // 144 x 144, 6 x 6 regions
         .dataCapacity = 1558, .checkWords = 620, .blocks = 10, .family = Square},
        // ISO/IEC 16022 Table 7, rectangular symbols
        {.rows = 8, .cols = 18, .regionRows = 6, .regionCols = 16,      // 8 x 18
         .dataCapacity = 5, .checkWords = 7, .blocks = 1, .family = Rectangle},
        {.rows = 8, .cols = 32, .regionRows = 6, .regionCols = 14,      // 8 x 32, 1 x 2 regions
         .dataCapacity = 10, .checkWords = 11, .blocks = 1, .family = Rectangle},
        {.rows = 12, .cols = 26, .regionRows = 10, .regionCols = 24,    // 12 x 26
         .dataCapacity = 16, .checkWords = 14, .blocks = 1, .family = Rectangle},
        {.rows = 12, .cols = 36, .regionRows = 10, .regionCols = 16,    // 12 x 36, 1 x 2 regions
         .dataCapacity = 22, .checkWords = 18, .blocks = 1, .family = Rectangle},
        {.rows = 16, .cols = 36, .regionRows = 14, .regionCols = 16,    // 16 x 36, 1 x 2 regions
         .dataCapacity = 32, .checkWords = 24, .blocks = 1, .family = Rectangle},
        {.rows = 16, .cols = 48, .regionRows = 14, .regionCols = 22,    // 16 x 48, 1 x 2 regions
         .dataCapacity = 49, .checkWords = 28, .blocks = 1, .family = Rectangle},
        // ISO/IEC 21471 (DMRE)
        {.rows = 8, .cols = 48, .regionRows = 6, .regionCols = 22,      // 8 x 48, 1 x 2 regions
         .dataCapacity = 18, .checkWords = 15, .blocks = 1, .family = Dmre},
        {.rows = 8, .cols = 64, .regionRows = 6, .regionCols = 14,      // 8 x 64, 1 x 4 regions
         .dataCapacity = 24, .checkWords = 18, .blocks = 1, .family = Dmre},
        {.rows = 8, .cols = 80, .regionRows = 6, .regionCols = 18,      // 8 x 80, 1 x 4 regions
         .dataCapacity = 32, .checkWords = 22, .blocks = 1, .family = Dmre},
        {.rows = 8, .cols = 96, .regionRows = 6, .regionCols = 22,      // 8 x 96, 1 x 4 regions
         .dataCapacity = 38, .checkWords = 28, .blocks = 1, .family = Dmre},
        {.rows = 8, .cols = 120, .regionRows = 6, .regionCols = 18,     // 8 x 120, 1 x 6 regions
         .dataCapacity = 49, .checkWords = 32, .blocks = 1, .family = Dmre},
        {.rows = 8, .cols = 144, .regionRows = 6, .regionCols = 22,     // 8 x 144, 1 x 6 regions
         .dataCapacity = 63, .checkWords = 36, .blocks = 1, .family = Dmre},
        {.rows = 12, .cols = 64, .regionRows = 10, .regionCols = 14,    // 12 x 64, 1 x 4 regions
         .dataCapacity = 43, .checkWords = 27, .blocks = 1, .family = Dmre},
        {.rows = 12, .cols = 88, .regionRows = 10, .regionCols = 20,    // 12 x 88, 1 x 4 regions
         .dataCapacity = 64, .checkWords = 36, .blocks = 1, .family = Dmre},
        {.rows = 16, .cols = 64, .regionRows = 14, .regionCols = 14,    // 16 x 64, 1 x 4 regions
         .dataCapacity = 62, .checkWords = 36, .blocks = 1, .family = Dmre},
        {.rows = 20, .cols = 36, .regionRows = 18, .regionCols = 16,    // 20 x 36, 1 x 2 regions
         .dataCapacity = 44, .checkWords = 28, .blocks = 1, .family = Dmre},
        {.rows = 20, .cols = 44, .regionRows = 18, .regionCols = 20,    // 20 x 44, 1 x 2 regions
         .dataCapacity = 56, .checkWords = 34, .blocks = 1, .family = Dmre},
        {.rows = 20, .cols = 64, .regionRows = 18, .regionCols = 14,    // 20 x 64, 1 x 4 regions
         .dataCapacity = 84, .checkWords = 42, .blocks = 1, .family = Dmre},
        {.rows = 22, .cols = 48, .regionRows = 20, .regionCols = 22,    // 22 x 48, 1 x 2 regions
         .dataCapacity = 72, .checkWords = 38, .blocks = 1, .family = Dmre},
        {.rows = 24, .cols = 48, .regionRows = 22, .regionCols = 22,    // 24 x 48, 1 x 2 regions
         .dataCapacity = 80, .checkWords = 41, .blocks = 1, .family = Dmre},
        {.rows = 24, .cols = 64, .regionRows = 22, .regionCols = 14,    // 24 x 64, 1 x 4 regions
         .dataCapacity = 108, .checkWords = 46, .blocks = 1, .family = Dmre},
        {.rows = 26, .cols = 40, .regionRows = 24, .regionCols = 18,    // 26 x 40, 1 x 2 regions
         .dataCapacity = 70, .checkWords = 38, .blocks = 1, .family = Dmre},
        {.rows = 26, .cols = 48, .regionRows = 24, .regionCols = 22,    // 26 x 48, 1 x 2 regions
         .dataCapacity = 90, .checkWords = 42, .blocks = 1, .family = Dmre},
        {.rows = 26, .cols = 64, .regionRows = 24, .regionCols = 14,    // 26 x 64, 1 x 4 regions
         .dataCapacity = 118, .checkWords = 50, .blocks = 1, .family = Dmre},
    }};
}();
// clang-format on

inline constexpr std::size_t SquareCount = 24;
// The squares alone, smallest first: what the KZPB7 functions choose among.
inline constexpr std::span<const SymbolSize, SquareCount> SquareSizes{SymbolSizeTable.data(), SquareCount};

// The pad codeword written right behind the data (ISO/IEC 16022 5.2.3).
inline constexpr std::uint8_t PadCodeword = 129;

// The multiplier of the 253-state (pad) and 255-state (Base256) randomising
// algorithms (ISO/IEC 16022 Annex B).
inline constexpr int RandomisingMultiplier = 149;

// Check words of one Reed-Solomon block of a size.
constexpr int BlockCheckWords(const SymbolSize& size)
{
    return size.checkWords / size.blocks;
}

// Largest check-word count of one Reed-Solomon block over all sizes.
inline constexpr int MaxCheckWordsPerBlock = [] {
    int most = 0;
    for (const SymbolSize& size : SymbolSizeTable)
        most = BlockCheckWords(size) > most ? BlockCheckWords(size) : most;
    return most;
}();
static_assert(MaxCheckWordsPerBlock == 68, "68 check words per block at 48 x 48 and 120 x 120");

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
} // namespace detail
static_assert(detail::TableIsSound(), "whole regions and blocks in every row; the squares first, ascending");
static_assert(SquareSizes.back().dataCapacity == MaxDataCodewords,
              "encodation may write as many codewords as the largest size holds");
static_assert(SquareSizes.front().rows == 10 && SquareSizes.back().rows == LargestSymbolSide);

// The row of the table of a size, as module maps are kept.
constexpr int SizeIndex(const SymbolSize& size)
{
    return static_cast<int>(&size - SymbolSizeTable.data());
}

// The size of exactly rows x cols modules, or null.
const SymbolSize* FindSize(int rows, int cols);

// Which sizes the choice may take. An exact size is taken whatever the shape
// (a DMRE one only when DMRE is allowed); a minimum size keeps the sizes with
// at least as many rows and at least as many columns.
struct SizeRequest {
    Shape shape = Shape::Square;
    bool dmre = false;    // the ISO/IEC 21471 rectangles too
    Dimensions size{};    // exactly this size; {0, 0} for the choice
    Dimensions minSize{}; // {0, 0} for no minimum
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
constexpr std::uint8_t Randomize253(int position)
{
    const int pseudoRandom = ((RandomisingMultiplier * position) % 253) + 1;
    const int value = PadCodeword + pseudoRandom;
    return static_cast<std::uint8_t>(value > 254 ? value - 254 : value);
}

// Pads `codewords` to `capacity` in place (room reserved by the caller);
// false, unchanged, when there are more than `capacity` or `capacity` is more
// than MaxDataCodewords. May throw std::bad_alloc.
// For a std::vector<std::uint8_t> or a CodewordBuffer, both made in symbol_sizes.cpp.
template <class Codewords> bool PadToCapacity(Codewords& codewords, int capacity);

} // namespace ecc200
