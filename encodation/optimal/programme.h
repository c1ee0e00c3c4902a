// The optimal encoder's programme (encodation/optimal/optimal.h), private to
// forward.cpp (the forward pass; forward_avx2.cpp its vector stretches,
// base256_runs.cpp its Base256 runs) and endings.cpp (the ends of data for
// one capacity, and the path back).
//
// The states at a position: ASCII; C40, Text and X12 with 0..2 values
// pending in their triplet; EDIFACT with 0..3 in its quadruplet; Base256 as
// runs from earlier ASCII states. Only the current position's states are
// kept; of the past, one byte a position says how its ASCII state was
// reached (a step, a digit pair, a Base256 run, or an unlatch from which
// state) and which schemes a latch entered there, two bytes a run's start.
// The path back is walked from these and the input alone: inside a scheme,
// character by character, counting the values pending back to the latch.
//
// Each cost is packed with a tag below it (Packed): a state's tag says how
// it was reached, so that one comparison chooses both and the forward pass
// takes no branch that depends on the data; the tags are ordered as the
// choices are preferred when their costs tie.
//
// Long runs of digits or of bytes 128..255 are stepped over: inside such a
// run, more than RunMargin characters from its ends, an encodation that puts
// a digit anywhere but in ASCII digit pairs, or a byte 128..255 anywhere but
// in the one Base256 run across it, can be rewritten with at least two
// codewords fewer (forward.cpp shows it, scheme by scheme), which covers any
// end of data the extra room changes. There the programme keeps only that
// state, at the cost of a few instructions a character. So is an input of
// digits alone, which ASCII pairs carry in the fewest codewords.
#pragma once

#include "encodation/optimal/optimal.h"
#include "encodation/x12_edifact.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#if defined(__GNUC__) && defined(__x86_64__)
#define ECC200_OPTIMAL_VECTORS 1
#endif

namespace ecc200::optimal {

// Whether this CPU runs VectorStretch (AVX2); asked once.
bool VectorsRun();

// A cost is the codewords written so far in the low 16 bits and, for a
// forced scheme, above them the characters it could carry that went to
// ASCII, then (to prefer ASCII late) the sum of their distances from the end.
using Value = std::int64_t;
constexpr int PenaltyShift = 16;
constexpr Value UsedMask = (Value{1} << PenaltyShift) - 1;
constexpr Value Penalty = Value{1} << (PenaltyShift + 24);
constexpr Value LatePenalty = Value{1} << PenaltyShift;
// Unreached: costs only grow from it, and stay above Reach.
constexpr Value Infinite = Value{1} << 54;
constexpr Value Reach = Value{1} << 53;
constexpr int TailLength = 4; // characters that one or two ASCII codewords can hold
inline int Used(Value cost)
{
    return static_cast<int>(cost & UsedMask);
}

// The states in their order: ASCII, then C40, Text and X12 with 0..2 values
// pending, then EDIFACT with 0..3.
constexpr int AsciiState = 0;
constexpr int C40State = 1;
constexpr int TextState = 4;
constexpr int X12State = 7;
constexpr int EdifactState = 10;
constexpr int StateCount = 14;
constexpr int PaddedStates = 16; // room for the vector stores (forward_avx2.cpp)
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

// A packed cost: the cost above TagBits bits of tag. The tag of an ASCII
// state says how it was reached: its arrival (a digit pair, a step, a
// Base256 run), else the state an unlatch came from; other states have none.
constexpr int TagBits = 4;
using Packed = std::int64_t;
enum Tag : std::uint8_t {
    FromNone,
    FromPair,
    FromStep,
    FromRun,
    FromC40, // an unlatch at a triplet boundary
    FromText,
    FromX12,
    FromC40Pad, // two values pending, Shift 1 completing the triplet
    FromTextPad,
    FromEdifact,                  // + the values pending, 0..3
    FromDigits = FromEdifact + 4, // digit pairs from a run stepped over (programme.h)
    FromSwitch,                   // an ECI designator from another lane (encodation/optimal/text.h)
};
constexpr Packed Pack(Value cost, int tag = 0)
{
    return cost << TagBits | tag;
}
constexpr Value CostOf(Packed p)
{
    return p >> TagBits;
}
constexpr Packed Unreached = Pack(Infinite);
// Latches made at a position, the high bits of its link byte.
constexpr std::array<std::uint8_t, 4> LatchBits{0x10, 0x20, 0x40, 0x80}; // C40, Text, X12, EDIFACT

// What a character does to a triplet scheme's states: the codewords (packed)
// it adds to a state with 0, 1 or 2 values pending, and its values mod 3.
struct TripletStep {
    std::array<std::uint16_t, 3> add;
    std::uint8_t shift;
};
// What each scheme makes of one character, looked up once per character.
struct CharacterClass {
    TripletStep c40, text; // values 1..4 (Upper Shift included; FNC1 is Shift 2 27)
    std::uint8_t ascii;    // ASCII codewords: 1, or 2 with Upper Shift
    bool x12, edifact, digit;
    bool extended; // 128..255: Base256 runs begin and end at these (below)
    bool fnc1;
    // The vector tables' rows (forward_avx2.cpp): by C40 and Text values and
    // ASCII codewords (one of 8) times 9 phases, and by X12 and EDIFACT
    // carried (one of 4) times 12 positions.
    std::uint8_t vectorSteps, vectorCarried;
};
// The classes of the bytes: GS as itself, and GS as FNC1 (GS1 data).
extern const std::array<CharacterClass, 256> ByteClasses;
extern const std::array<CharacterClass, 256> Gs1ByteClasses;

// A Base256 run pays only from and to a byte 128..255: a byte below 128 at
// either end takes one codeword in ASCII as in the run, whose length the
// trimming never lengthens (the run to the end of the symbol is weighed apart;
// forced Base256, which weighs ASCII otherwise, runs from and to any byte).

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

// An ending the states at the last positions allow, and the rule that weighs
// it against a capacity (endings.cpp).
enum class Rule : std::uint8_t { InAscii, InTriplets, InEdifact, TripletsThenAscii, EdifactThenAscii, Base256ToEnd };
struct Candidate {
    Value cost;
    std::int16_t position;
    std::uint8_t state;
    Rule rule;
    std::uint8_t tail; // for the rules with an ASCII tail: which of the last positions' tails
};
// At most: ASCII, 5 triplet and 4 EDIFACT ends, 6 from each of the last positions, a run.
struct Candidates {
    std::array<Candidate, 1 + 5 + 4 + 6 * 4 + 1> items;
    std::size_t count = 0;
    void clear() { count = 0; }
    void push_back(const Candidate& c) { items[count++] = c; }
    const Candidate* begin() const { return items.data(); }
    const Candidate* end() const { return items.data() + count; }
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

// The states at one position, packed, and the ASCII arrivals under way: at
// this position by a step and by a digit pair, at the next by a pair.
struct States {
    std::array<Packed, StateCount> at;
    Packed stepIn, pairIn, pairNext;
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
    Programme(const Characters& in, Forced forced, int start, bool endOfData, OptimalKernel kernel);

    void Run();
    Final Best(int capacity) const;
    // The segments of the path to `f`, in order; back to the input's start,
    // or (`entered` given) to an ASCII state reached by a switch, whose
    // position goes to `entered` (-1 for the start).
    std::span<const PlannedSegment> Plan(const Final& f, int* entered = nullptr);

    // A lane of the text programme (encodation/optimal/text.h), stepped with
    // the others by hand in place of Run: Reset leaves no state at
    // `position` (a character the lane's set lacks comes before it); Inject
    // offers an ASCII state reached by a switch from another lane (`ascii`
    // its cost, tagged; the designator adds `codewords`); Advance steps
    // positions from .. to - 1, the ASCII state at `from` being final;
    // Finish ends the input, for Best and Plan; Stop ends the lane at
    // `position` (its links there kept for the path back).
    void Reset(int position);
    void Stop(int position) { links_[position] = static_cast<std::uint8_t>(states_.at[AsciiState] & 15); }
    void Inject(Packed ascii, int codewords);
    void Advance(int from, int to);
    void Finish();
    Packed Ascii() const { return states_.at[AsciiState]; }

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
    // `Plain`: no forced scheme.
    template <bool Plain> inline void Arrive(States& s, int j, bool afterExtended);
    template <bool Plain> inline void Latch(States& s, int i);
    template <bool Plain> inline void Step(States& s, int i);
    template <bool Plain> int Stretch(int from, int to);
#ifdef ECC200_OPTIMAL_VECTORS
    struct VectorLanes;
    int VectorStretch(int from, int to); // Stretch<true> by vectors (forward_avx2.cpp)
    template <bool Keep> inline void VectorPosition(VectorLanes& v, int i);
#endif
    template <bool Plain> void Forward();
    Packed Base256Arrival(int j);
    void Base256Start(int i, Value ascii, const CharacterClass& k);
    void Snapshot(const std::array<Packed, StateCount>& at, int i);
    Skip NextSkip(int from) const;
    int StepOverDigits(int p, int q);
    int StepOverBytes(int p, int q);
    void KillSchemes();
    void ClearEnds(int from, int to); // no end of data at positions from .. to - 1
    void Conclude();
    int Latched(int scheme, int pending, int position) const;
    void AsciiTails();
    void Consider(Final& best, int capacity, Value cost, int used, Ending ending, int position, int state) const;

    Characters in_;
    const CharacterClass* classes_;
    int n_;
    Forced forced_;
    int start_;
    bool endOfData_;
    bool base256_;
    bool anyRun_;                        // forced Base256: runs from and to any byte but FNC1
    bool vectors_;                       // plain stretches by VectorStretch
    std::array<Packed, 4> notAllowed_{}; // C40, Text, X12, EDIFACT: 0, or past Reach for a forced scheme

    States states_; // at the position Run has reached
    Runs runs_;

    // By position: the link byte (the ASCII state's tag, the latches), the
    // start of the run that arrives there (or of the digits stepped over);
    // and the plan. (n + 1) of each.
    std::uint8_t* links_ = nullptr;
    std::uint16_t* starts_ = nullptr;
    PlannedSegment* plan_ = nullptr;
    std::unique_ptr<std::byte[]> longWork_;
    static constexpr std::size_t WorkPerPosition = 1 + 2 + sizeof(PlannedSegment);
    alignas(PlannedSegment) std::array<std::byte, (ShortInput + 1) * WorkPerPosition> shortWork_;

    // After Run: the costs of the states at the last TailLength + 1
    // positions, the endings they allow, the fewest codewords of those, and
    // the ASCII tails of the last TailLength positions.
    std::array<std::array<Value, PaddedStates>, TailLength + 1> last_;
    Candidates endings_;
    int floor_ = 0;
    std::array<int, TailLength> tails_;
    std::array<Value, TailLength> tailCosts_;
};

} // namespace ecc200::optimal
