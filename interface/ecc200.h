// ecc200: Data Matrix ECC 200 symbols (ISO/IEC 16022) from bytes, C++ API.
//
// encode(data) runs the whole road: tilde escapes ("~ddd" writes byte ddd,
// 0..127), encodation (ASCII, C40, Text, Base256), the smallest of the 24
// square sizes 10 x 10 .. 144 x 144, randomised padding, Reed-Solomon check
// words and module placement. It returns the symbol, or no value when the
// input is longer than MaxInputBytes, needs more than MaxDataCodewords data
// codewords, or memory runs out. It never throws and shares no mutable state:
// any number of threads may call it at once.
//
// The process-wide KZPB7 functions of <ecc200/kzpb7.h> are a thin layer over
// this API for existing hosts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200 {

inline constexpr int MaxInputBytes = 4095;
inline constexpr int MaxDataCodewords = 1558;

// Order of the ten blocks' check words in a 144 x 144 symbol, the one size
// on which readers disagree. Iso (the default, and what the KZPB7 functions
// always write) is the order of ISO/IEC 16022; Industry starts the check-word
// stream with block 8, as many readers in the field expect. Other sizes are
// the same in both.
enum class Dm144Order : std::uint8_t { Iso, Industry };

struct EncodeOptions {
    Dm144Order dm144Order = Dm144Order::Iso;
};

// How one stretch of the (escaped) input was encoded.
enum class Scheme : std::uint8_t { Ascii, C40, Text, Base256 };
struct Segment {
    Scheme scheme;
    int inputBegin, inputEnd;        // byte offsets into the escaped input
    int codewordBegin, codewordEnd;  // offsets into the data codewords, latch included
};

struct Symbol {
    int rows = 0;  // modules; rows == cols, one of the 24 square sizes
    int cols = 0;
    // rows x cols bytes, '1' dark / '0' light, row-major from the top left;
    // no quiet zone (leave one of at least one module, better two, around it).
    std::vector<std::uint8_t> modules;
    // The codeword sequence the symbol carries: the padded data codewords,
    // then the interleaved check words.
    std::vector<std::uint8_t> codewords;
    int dataCodewords = 0;      // data capacity of the size (codewords before the check words)
    int usedDataCodewords = 0;  // of which the encoded data itself, before padding
    int blocks = 0;             // interleaved Reed-Solomon blocks
    std::vector<Segment> segments;

    bool dark(int row, int column) const
    {
        return modules[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                       static_cast<std::size_t>(column)] == '1';
    }
    std::string_view bitPattern() const
    {
        return {reinterpret_cast<const char*>(modules.data()), modules.size()};
    }
};

std::optional<Symbol> encode(std::span<const std::uint8_t> data, const EncodeOptions& options = {}) noexcept;
std::optional<Symbol> encode(std::string_view data, const EncodeOptions& options = {}) noexcept;

// Data codewords the input needs, with no upper limit (for messages such as
// "needs 1702; the largest symbol holds 1558"). No value when the input is
// longer than MaxInputBytes or memory runs out.
std::optional<int> dataCodewordsNeeded(std::span<const std::uint8_t> data) noexcept;

// The escaped form of raw bytes: every '~' written as "~126", so that the
// bytes reach the symbol exactly as they stand.
std::string escapeTildes(std::string_view raw);

}  // namespace ecc200
