// The plain programme of the optimal encoder (support/plain_optimal.h): a
// table of one cell per position and state, each with its cost and the
// state it came from, filled position by position; the ends of data read off
// it. Private to plain_optimal.cpp (the forward pass) and plain_endings.cpp
// (the ends of data for one capacity, and the path back).
#pragma once

#include "encodation/optimal/optimal.h"
#include "encodation/segment_writer.h"
#include "encodation/x12_edifact.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ecc200::test::plain {

// A character of the input: a byte 0..255, or Fnc1Character.
using Character = std::uint16_t;
inline constexpr Character Fnc1Character = 256;

// A cost is the codewords written so far in the low 16 bits and, for a
// forced scheme, above them the characters it could carry that went to
// ASCII, then (to prefer ASCII late) the sum of their distances from the end.
using Value = std::int64_t;
constexpr int PenaltyShift = 16;
constexpr Value UsedMask = (Value{1} << PenaltyShift) - 1;
constexpr Value Penalty = Value{1} << (PenaltyShift + 24);
constexpr Value LatePenalty = Value{1} << PenaltyShift;
constexpr Value Infinite = Value{1} << 62;
constexpr int TailLength = 4; // characters that one or two ASCII codewords can hold

// The states at one position: ASCII, then C40, Text and X12 with 0..2
// values pending in their triplet, then EDIFACT with 0..3 in its quadruplet.
constexpr int AsciiState = 0;
constexpr int C40State = 1;
constexpr int TextState = 4;
constexpr int X12State = 7;
constexpr int EdifactState = 10;
constexpr int StateCount = 14;
// The states from which a triplet scheme can end: at a boundary, or C40 /
// Text with two values pending that Shift 1 completes.
constexpr std::array<int, 5> TripletEnds{C40State, C40State + 2, TextState, TextState + 2, X12State};
inline int PadOf(int state)
{
    return state == C40State + 2 || state == TextState + 2 ? 2 : 0;
}

inline int Used(Value cost)
{
    return static_cast<int>(cost & UsedMask);
}
constexpr bool IsDigit(Character c)
{
    return c >= '0' && c <= '9';
}
constexpr bool IsExtended(Character c)
{
    return c != Fnc1Character && c > 127;
}
inline int AsciiCodewords(Character c)
{
    return IsExtended(c) ? 2 : 1;
}

// C40 / Text values of a character (Upper Shift included); FNC1 is Shift 2 27.
constexpr int TripletValues(Character c, bool text)
{
    if (c == Fnc1Character)
        return 2;
    const int b = c & 0x7F;
    const bool letter = text ? (b >= 'a' && b <= 'z') : (b >= 'A' && b <= 'Z');
    const int basic = b == ' ' || (b >= '0' && b <= '9') || letter ? 1 : 2;
    return IsExtended(c) ? basic + 2 : basic;
}

// Codewords of an EDIFACT unlatch with k values pending: k + 1 values of six
// bits, to the end of the codeword.
inline int EdifactUnlatchCodewords(int k)
{
    return (EdifactValueBits * (k + 1) + 7) / 8;
}

inline bool Carries(Forced forced, Character c)
{
    const bool byte = c != Fnc1Character;
    switch (forced) {
    case Forced::C40:
    case Forced::Text:
        return true;
    case Forced::X12:
        return byte && X12Value(static_cast<std::uint8_t>(c)) >= 0;
    case Forced::Edifact:
        return byte && EdifactValue(static_cast<std::uint8_t>(c)) >= 0;
    case Forced::Base256:
        return byte;
    default:
        return false;
    }
}

enum class Edge : std::uint8_t { None, Step, Base256Run, Switch };

// The fewest codewords found for one state, and the state it was reached from.
struct Cell {
    Value cost;
    std::int32_t from; // position
    std::uint8_t state;
    Edge edge;
};
constexpr Cell Unreached{Infinite, -1, 0, Edge::None};
// Inputs up to this many characters keep their tables on the stack.
constexpr int ShortInput = 32;

// What each scheme makes of one byte, looked up once per character.
struct ByteClass {
    std::uint8_t c40Values, textValues;
    bool x12, edifact;
};
constexpr std::array<ByteClass, 256> MakeByteClasses()
{
    std::array<ByteClass, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = {
            static_cast<std::uint8_t>(TripletValues(static_cast<Character>(b), false)),
            static_cast<std::uint8_t>(TripletValues(static_cast<Character>(b), true)),
            X12Value(static_cast<std::uint8_t>(b)) >= 0, EdifactValue(static_cast<std::uint8_t>(b)) >= 0};
    return table;
}
constexpr std::array<ByteClass, 256> ByteClasses = MakeByteClasses();
// FNC1: Shift 2 27 in C40 and Text, nothing in X12 and EDIFACT.
constexpr ByteClass Fnc1Class{2, 2, false, false};
inline const ByteClass& Classify(Character c)
{
    return c == Fnc1Character ? Fnc1Class : ByteClasses[c];
}

inline Scheme SchemeOf(int state)
{
    if (state == AsciiState)
        return Scheme::Ascii;
    if (state < TextState)
        return Scheme::C40;
    if (state < X12State)
        return Scheme::Text;
    if (state < EdifactState)
        return Scheme::X12;
    return Scheme::Edifact;
}

// How the data end for one capacity: in `state` at `position` with nothing
// else, or with the rest in ASCII (tail), or in Base256 to the symbol's end.
enum class Ending : std::uint8_t { InState, AsciiTail, Base256ToEnd };
struct Final {
    Value cost = Infinite;
    int used = 0;
    Ending ending = Ending::InState;
    int position = 0;
    int state = 0;
};

class Programme {
  public:
    // `start`: the codewords before the input; `endOfData` false: the input
    // ends in ASCII with more to follow.
    Programme(std::span<const Character> in, Forced forced, int start = 0, bool endOfData = true)
        : in_(in), n_(static_cast<int>(in.size())), forced_(forced), start_(start), endOfData_(endOfData)
    {
        const std::size_t cells = static_cast<std::size_t>(n_ + 1) * StateCount;
        if (n_ > ShortInput)
            longCells_.resize(cells);
        cells_ = n_ > ShortInput ? longCells_.data() : shortCells_.data();
        std::fill(cells_, cells_ + cells, Unreached);
        for (int s = 0; s < StateCount; ++s)
            allowed_[s] = forced == Forced::None || s == AsciiState ||
                          (forced == Forced::C40 && SchemeOf(s) == Scheme::C40) ||
                          (forced == Forced::Text && SchemeOf(s) == Scheme::Text) ||
                          (forced == Forced::X12 && SchemeOf(s) == Scheme::X12) ||
                          (forced == Forced::Edifact && SchemeOf(s) == Scheme::Edifact);
        base256_ = forced == Forced::None || forced == Forced::Base256;
        if (base256_ && n_ > ShortInput)
            longWindow_.resize(static_cast<std::size_t>(n_ + 1));
        window_ = n_ > ShortInput ? longWindow_.data() : shortWindow_.data();
    }

    void Run();
    Final Best(int capacity) const;
    std::vector<PlannedSegment> Plan(const Final& f) const;

  private:
    Cell& At(int position, int state) { return cells_[position * StateCount + state]; }
    const Cell& At(int position, int state) const { return cells_[position * StateCount + state]; }
    Value Cost(int position, int state) const { return At(position, state).cost; }

    // Only latches enter a scheme, and they check that it is allowed.
    void Relax(int position, int state, Value cost, int from, int fromState, Edge edge)
    {
        Cell& cell = At(position, state);
        if (cost < cell.cost)
            cell = {cost, from, static_cast<std::uint8_t>(fromState), edge};
    }

    Value AsciiPenalty(int i) const { return Carries(forced_, in_[i]) ? Penalty + LatePenalty * (n_ - i) : 0; }
    // Defined in optimal.cpp, the one caller, and inlined into Run there.
    inline void Base256Arrivals(int j);
    inline void Switches(int i);
    inline void Steps(int i);
    int AsciiTail(int i, Value& cost) const;
    void Consider(Final& best, int capacity, Value cost, int used, Ending ending, int position, int state) const;

    std::span<const Character> in_;
    int n_;
    Forced forced_;
    int start_;
    bool endOfData_;
    Cell* cells_ = nullptr;
    std::array<Cell, (ShortInput + 1) * StateCount> shortCells_;
    std::vector<Cell> longCells_;
    std::array<bool, StateCount> allowed_{};
    bool base256_ = false;
    // Base256 runs: starts s with ASCII cost minus s ascending in a deque
    // (runs of 1..249 bytes), and the best start of longer runs.
    int* window_ = nullptr;
    std::array<int, ShortInput + 1> shortWindow_;
    std::vector<int> longWindow_;
    int head_ = 0, tail_ = 0, firstStart_ = 0;
    Value longBest_ = Infinite;
    int longStart_ = -1;
    // After Run: the fewest codewords an ending can start from, and the ASCII
    // tails of the last TailLength positions (codewords, cost).
    int floor_ = 0;
    std::array<int, TailLength> tails_{};
    std::array<Value, TailLength> tailCosts_{};
};

} // namespace ecc200::test::plain
