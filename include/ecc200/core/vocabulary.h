// The words every stage of the encoder shares, below all of them: the limits
// of ECC 200, the 144 x 144 check-word order, symbol shapes and dimensions,
// the encodation schemes and the segments they cover, and the module grid that
// assembly fills and rendering draws. Standard headers only; installed with the public headers as
// <ecc200/core/vocabulary.h>, which <ecc200/ecc200.h> builds its Symbol on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ecc200 {

inline constexpr int MaxInputBytes = 4095;    // bytes the encoder takes, after tilde escapes
inline constexpr int MaxDataCodewords = 1558; // data capacity of the largest symbol
inline constexpr int LargestSymbolSide = 144; // modules per side of the largest symbol

// Order of the ten blocks' check words in a 144 x 144 symbol, the one size
// on which readers disagree. Iso (the default, and what the KZPB7 functions
// always write) is the order of ISO/IEC 16022; Industry starts the check-word
// stream with block 8, as many readers in the field expect. Other sizes are
// the same in both.
enum class Dm144Order : std::uint8_t { Iso, Industry };

// Which symbol shapes the size choice may take: the squares, the rectangles,
// or any (the smallest by area, a tie going to the square).
enum class Shape : std::uint8_t { Square, Rectangle, Any };

// A symbol size in modules, rows x columns; {0, 0} means "not given".
struct Dimensions {
    int rows = 0;
    int cols = 0;
    friend bool operator==(const Dimensions&, const Dimensions&) = default;
};

// Extended Channel Interpretation: the ECI designator names how readers are
// to interpret the bytes that follow (26: UTF-8; 3: ISO/IEC 8859-1, the
// readers' default). Values 0..999999; NoEci writes none.
inline constexpr int NoEci = -1;
inline constexpr int MaxEci = 999999;

// How one stretch of the (escaped) input was encoded.
enum class Scheme : std::uint8_t { Ascii, C40, Text, X12, Edifact, Base256 };
struct Segment {
    Scheme scheme;
    // Byte offsets into the escaped input (GS1: into the element strings as
    // encoded, GS standing for FNC1; ECI segments: counted through them all;
    // text: into its UTF-8).
    int inputBegin, inputEnd;
    int codewordBegin, codewordEnd; // offsets into the data codewords, latch included
    int eci = NoEci;                // the ECI in force: that of the designator before the stretch
    bool operator==(const Segment&) const = default;
};

inline constexpr std::uint8_t DarkModule = '1';
inline constexpr std::uint8_t LightModule = '0';

// A symbol's modules: rows x cols bytes, '1' (DarkModule) dark and '0'
// (LightModule) light, row-major from the top left; row 0 is the top clock
// track, the last row the solid finder line. No terminator, no quiet zone
// (leave one of at least one module, better two, around it when drawing).
struct ModuleGrid {
    int rows = 0;
    int cols = 0;
    std::vector<std::uint8_t> modules;

    bool dark(int row, int column) const
    {
        return modules[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                       static_cast<std::size_t>(column)] == DarkModule;
    }
    std::string_view bitPattern() const { return {reinterpret_cast<const char*>(modules.data()), modules.size()}; }
    bool operator==(const ModuleGrid&) const = default;
};

} // namespace ecc200
