// The optimal encoder's programme (encodation/optimal/optimal.h), private to
// forward.cpp (the forward pass) and endings.cpp (the ends of data for one
// capacity, and the path back).
//
// The states at a position, each in a lane: ASCII; C40, Text and X12 with
// 0..2 values pending in their triplet; EDIFACT with 0..3 in its quadruplet;
// Base256 as runs from earlier ASCII states. A scheme's lanes are held by
// phase rather than by pending count: a C40 state entered where the running
// count of C40 values is v keeps lane v mod 3 for as long as it lasts, its
// pending count being (the running count now - v) mod 3 (Text likewise; X12
// and EDIFACT take one value a character, so their lane is the position
// entered mod 3 or 4). A character then adds to every lane without moving
// any. Only the costs at the current position are kept; of the past, a few
// bytes a position: how its ASCII state was reached (a step, a digit pair, a
// Base256 run and its start, or an unlatch from which lane) and which lanes
// a latch entered there. The path back is walked from these alone.
//
// Long runs of digits or of bytes 128..255 are stepped over: inside such a
// run, more than RunMargin characters from its ends, an encodation that puts
// a digit anywhere but in ASCII digit pairs, or a byte 128..255 anywhere but
// in the one Base256 run across it, can be rewritten with at least two
// codewords fewer (forward.cpp shows it, scheme by scheme), which covers any
// end of data the extra room changes. There the programme keeps only that
// state, at the cost of a few instructions a character.
#pragma once

#include "encodation/optimal/optimal.h"
#include "encodation/x12_edifact.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace ecc200::optimal {

// A cost is the codewords written so far in the low 16 bits and, for a
// forced scheme, above them the characters it could carry that went to
// ASCII, then (to prefer ASCII late) the sum of their distances from the end.
using Value = std::int64_t;
constexpr int PenaltyShift = 16;
constexpr Value UsedMask = (Value{1} << PenaltyShift) - 1;
constexpr Value Penalty = Value{1} << (PenaltyShift + 24);
constexpr Value LatePenalty = Value{1} << PenaltyShift;
// Unreached: costs only grow from it, and stay above Reach.
constexpr Value Infinite = Value{1} << 60;
constexpr Value Reach = Value{1} << 59;
constexpr int TailLength = 4; // characters that one or two ASCII codewords can hold
inline int Used(Value cost)
{
    return static_cast<int>(cost & UsedMask);
}

// The lanes: ASCII, then C40, Text and X12 by phase 0..2, EDIFACT by phase 0..3.
constexpr int AsciiLane = 0;
constexpr int C40Lane = 1;
constexpr int TextLane = 4;
constexpr int X12Lane = 7;
constexpr int EdifactLane = 10;
constexpr int LaneCount = 14;
// The scheme (0..3: C40, Text, X12, EDIFACT) of a lane other than ASCII.
constexpr int SchemeOfLane(int lane)
{
    return lane >= EdifactLane ? 3 : (lane - 1) / 3;
}

// The states in their usual order, for the ends of data: ASCII, then C40,
// Text and X12 with 0..2 values pending, then EDIFACT with 0..3.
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

// Codewords of an EDIFACT unlatch with k values pending: k + 1 values of six
// bits, to the end of the codeword.
constexpr int EdifactUnlatchCodewords(int k)
{
    return (EdifactValueBits * (k + 1) + 7) / 8;
}

// What a character does to a triplet scheme's states: the codewords it adds
// to a state with 0, 1 or 2 values pending, and its values mod 3.
struct TripletStep {
    std::array<std::uint8_t, 3> add;
    std::uint8_t shift;
};
// What each scheme makes of one character, looked up once per character.
struct CharacterClass {
    TripletStep c40, text; // values 1..4 (Upper Shift included; FNC1 is Shift 2 27)
    std::uint8_t ascii;    // ASCII codewords: 1, or 2 with Upper Shift
    bool x12, edifact, digit;
    bool extended; // 128..255: Base256 runs begin and end at these (below)
    bool fnc1;
};
// The classes of the bytes: GS as itself, and GS as FNC1 (GS1 data).
extern const std::array<CharacterClass, 256> ByteClasses;
extern const std::array<CharacterClass, 256> Gs1ByteClasses;

// A Base256 run pays only from and to a byte 128..255: a byte below 128 at
// either end takes one codeword in ASCII as in the run, whose length the
// trimming never lengthens (the run to the end of the symbol is weighed apart;
// forced Base256, which weighs ASCII otherwise, runs from and to any byte).

// A position's link: the lane its ASCII state came from (0: its own
// arrival, else an unlatch from that lane, Shift 1 first for a C40 or Text
// lane with two values pending), and how it arrived.
enum class Arrival : std::uint8_t { None, Step, Pair, Run };
constexpr std::uint8_t Link(int lane, Arrival arrival)
{
    return static_cast<std::uint8_t>(lane | static_cast<int>(arrival) << 4);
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

// The Base256 runs that may end at the next position: starts s, with their
// keys A(s) - s ascending, of runs of 1..249 bytes (a deque), and the best
// start of a run of 250 or more. A start that leaves the deque at its back is
// never better than the one that pushed it out, short or long.
struct Runs {
    std::array<Value, 256> keys;
    std::array<std::uint16_t, 256> starts;
    unsigned head = 0, tail = 0;
    Value longKey = Infinite;
    int longStart = -1;

    void Retire(int j); // the starts of runs of 250 or more to j, to the long runs
};

// Inputs up to this many characters keep their work on the stack.
constexpr int ShortInput = 64;
// Characters at each end of a long run that the programme steps through in full.
constexpr int RunMargin = 32;
constexpr int LongRun = 2 * RunMargin + 16;

class Programme {
  public:
    // `start`: the codewords before the input; `endOfData` false: the input
    // ends in ASCII with more to follow.
    Programme(const Characters& in, Forced forced, int start, bool endOfData);

    void Run();
    Final Best(int capacity) const;
    // The segments of the path to `f`, in order.
    std::span<const PlannedSegment> Plan(const Final& f);

  private:
    struct Skip;
    const CharacterClass& ClassAt(int i) const { return classes_[in_[i]]; }
    Value AsciiPenalty(int i) const
    {
        return forced_ == Forced::None || forced_ == Forced::Ascii ? 0 : ForcedPenalty(i);
    }
    Value ForcedPenalty(int i) const;
    Value Cost(int position, int state) const;
    // Defined in forward.cpp, the one caller, and inlined into Run there.
    inline void Arrive(int j, bool afterExtended);
    inline void Base256Arrival(int j);
    inline void Unlatch();
    inline void Latch(int i, const CharacterClass& k);
    inline void Base256Start(int i, const CharacterClass& k);
    inline void Step(int i, const CharacterClass& k);
    void Snapshot(int i);
    Skip NextSkip(int from) const;
    int StepOverDigits(int p, int q);
    int StepOverBytes(int p, int q);
    void KillSchemes();
    void Conclude();
    int AsciiTail(int i, Value& cost) const;
    void Consider(Final& best, int capacity, Value cost, int used, Ending ending, int position, int state) const;

    Characters in_;
    const CharacterClass* classes_;
    int n_;
    Forced forced_;
    int start_;
    bool endOfData_;
    bool base256_;
    bool anyRun_;                   // forced Base256: runs from and to any byte but FNC1
    std::array<bool, 4> allowed_{}; // C40, Text, X12, EDIFACT

    // The current position's states (ASCII after its arrivals and unlatches),
    // the schemes' phases, and whether X12 and EDIFACT have a state at all.
    std::array<Value, LaneCount> lanes_;
    int c40Phase_ = 0, textPhase_ = 0, x12Phase_ = 0, edifactPhase_ = 0;
    bool x12Alive_ = false, edifactAlive_ = false;
    std::uint8_t link_ = 0;      // of the ASCII state
    std::uint16_t runStart_ = 0; // of the run the link names
    // ASCII arrivals: at this position by a step and by a digit pair, at the next by a pair.
    Value stepIn_ = Infinite, pairIn_ = Infinite, pairNext_ = Infinite;
    Runs runs_;

    // By position: the link, the lanes latched (a bit each), the run's start;
    // and the plan. (n + 1) of each.
    std::uint8_t* links_ = nullptr;
    std::uint16_t* latches_ = nullptr;
    std::uint16_t* starts_ = nullptr;
    PlannedSegment* plan_ = nullptr;
    std::unique_ptr<std::byte[]> longWork_;
    static constexpr std::size_t WorkPerPosition = 1 + 2 + 2 + sizeof(PlannedSegment);
    alignas(PlannedSegment) std::array<std::byte, (ShortInput + 1) * WorkPerPosition> shortWork_;

    // After Run: the states of the last TailLength + 1 positions in the usual
    // order and their lanes, the fewest codewords an ending can start from,
    // and the ASCII tails of the last TailLength positions.
    std::array<std::array<Value, StateCount>, TailLength + 1> last_{};
    std::array<std::array<std::uint8_t, StateCount>, TailLength + 1> lastLanes_{};
    int floor_ = 0;
    std::array<int, TailLength> tails_{};
    std::array<Value, TailLength> tailCosts_{};
};

} // namespace ecc200::optimal
