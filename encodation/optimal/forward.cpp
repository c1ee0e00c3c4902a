// The forward pass of the optimal encoder's programme (programme.h).
#include "encodation/optimal/programme.h"

#include <algorithm>

namespace ecc200::optimal {

namespace {

constexpr int TripletAdd(int p, int v) // codewords v values add to a triplet with p pending
{
    return 2 * ((p + v) / 3);
}

constexpr TripletStep TripletStepOf(int v)
{
    return {{static_cast<std::uint16_t>(Pack(TripletAdd(0, v))), static_cast<std::uint16_t>(Pack(TripletAdd(1, v))),
             static_cast<std::uint16_t>(Pack(TripletAdd(2, v)))},
            static_cast<std::uint8_t>(v % 3)};
}

constexpr CharacterClass ClassOf(int c, bool fnc1)
{
    // The vector class: ASCII codewords 2 (and C40 and Text values 3 or 4), or
    // 1 (values 1 or 2), then the C40 and the Text values; times 9 phases.
    const auto vectorSteps = [](int ascii, int c40, int text) {
        const int low = ascii == 2 ? 3 : 1;
        return static_cast<std::uint8_t>(((ascii - 1) * 4 + (c40 - low) * 2 + (text - low)) * 9);
    };
    if (fnc1) // Shift 2 27 in C40 and Text, ASCII 232
        return {TripletStepOf(2), TripletStepOf(2), 1, false, false, false, false, true, vectorSteps(1, 2, 2), 0};
    const auto byte = static_cast<std::uint8_t>(c);
    const int low = c & 0x7F;
    const bool digit = low >= '0' && low <= '9';
    const bool extended = c > 127;
    const auto values = [&](bool text) {
        const bool letter = text ? (low >= 'a' && low <= 'z') : (low >= 'A' && low <= 'Z');
        const int basic = low == ' ' || digit || letter ? 1 : 2;
        return extended ? basic + 2 : basic;
    };
    const int ascii = extended ? 2 : 1;
    return {TripletStepOf(values(false)),
            TripletStepOf(values(true)),
            static_cast<std::uint8_t>(ascii),
            X12Value(byte) >= 0,
            EdifactValue(byte) >= 0,
            !extended && digit,
            extended,
            false,
            vectorSteps(ascii, values(false), values(true)),
            static_cast<std::uint8_t>(((X12Value(byte) >= 0) + 2 * (EdifactValue(byte) >= 0)) * 12)};
}

constexpr std::array<CharacterClass, 256> ClassesOf(bool gs1)
{
    std::array<CharacterClass, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = ClassOf(c, gs1 && c == GroupSeparator);
    return table;
}

constexpr Packed Untagged(Packed p)
{
    return p & ~((Packed{1} << TagBits) - 1);
}

// `yes` ? a : b without a branch on data.
inline Packed Select(bool yes, Packed a, Packed b)
{
    return b ^ ((a ^ b) & -static_cast<Packed>(yes));
}

// A character's codewords to a triplet scheme's states by values pending,
// each then moved to its count after the character's values.
inline void StepTriplets(Packed* states, const TripletStep& step)
{
    const Packed o0 = states[0] + step.add[0], o1 = states[1] + step.add[1], o2 = states[2] + step.add[2];
    const bool one = step.shift == 1, two = step.shift == 2;
    states[0] = Select(two, o1, Select(one, o2, o0));
    states[1] = Select(two, o2, Select(one, o0, o1));
    states[2] = Select(two, o0, Select(one, o1, o2));
}

} // namespace

const std::array<CharacterClass, 256> ByteClasses = ClassesOf(false);
const std::array<CharacterClass, 256> Gs1ByteClasses = ClassesOf(true);

Value Programme::ForcedPenalty(int i) const
{
    const CharacterClass& k = ClassAt(i);
    const bool carries = forced_ == Forced::C40 || forced_ == Forced::Text || (forced_ == Forced::X12 && k.x12) ||
                         (forced_ == Forced::Edifact && k.edifact) || (forced_ == Forced::Base256 && !k.fnc1);
    return carries ? Penalty + LatePenalty * (n_ - i) : 0;
}

// The ASCII state at j: the arrivals (a digit pair from j - 2, a step from
// j - 1, a Base256 run, only after a byte 128..255), then every unlatch at j
// from the states before its latches: C40, Text, X12 at a triplet boundary;
// C40 and Text with two values pending, Shift 1 completing the triplet;
// EDIFACT with 0..3 values pending (1 and 2 only for forced EDIFACT:
// otherwise the unlatch with none pending and those characters in ASCII cost
// as much).
template <bool Plain> inline void Programme::Arrive(States& s, int j, bool afterExtended)
{
    auto& at = s.at;
    Packed a = std::min(s.pairIn, s.stepIn);
    if (afterExtended && base256_)
        a = std::min(a, Base256Arrival(j));
    a = std::min(a, at[C40State] + Pack(1, FromC40));
    a = std::min(a, at[TextState] + Pack(1, FromText));
    a = std::min(a, at[X12State] + Pack(1, FromX12));
    a = std::min(a, at[C40State + 2] + Pack(3, FromC40Pad));
    a = std::min(a, at[TextState + 2] + Pack(3, FromTextPad));
    a = std::min(a, at[EdifactState] + Pack(EdifactUnlatchCodewords(0), FromEdifact));
    if constexpr (!Plain) {
        a = std::min(a, at[EdifactState + 1] + Pack(EdifactUnlatchCodewords(1), FromEdifact + 1));
        a = std::min(a, at[EdifactState + 2] + Pack(EdifactUnlatchCodewords(2), FromEdifact + 2));
    }
    a = std::min(a, at[EdifactState + 3] + Pack(EdifactUnlatchCodewords(3), FromEdifact + 3));
    at[AsciiState] = a;
}

// Position i after its ASCII state: the latches (X12 and EDIFACT ones before
// a character they cannot carry die with the step), the links, a Base256 start.
template <bool Plain> inline void Programme::Latch(States& s, int i)
{
    auto& at = s.at;
    const Packed a = at[AsciiState];
    const Packed latch = Untagged(a) + Pack(1);
    unsigned latches = 0;
    const auto enter = [&](int state, int scheme) {
        const Packed cost = latch + (Plain ? 0 : notAllowed_[static_cast<std::size_t>(scheme)]);
        latches |= static_cast<unsigned>(cost < at[static_cast<std::size_t>(state)]) << (4 + scheme);
        at[static_cast<std::size_t>(state)] = std::min(at[static_cast<std::size_t>(state)], cost);
    };
    enter(C40State, 0);
    enter(TextState, 1);
    enter(X12State, 2);
    enter(EdifactState, 3);
    links_[i] = static_cast<std::uint8_t>((a & 15) | latches);
    if (base256_)
        Base256Start(i, CostOf(a), ClassAt(i));
}

// The step over character i.
template <bool Plain> inline void Programme::Step(States& s, int i)
{
    auto& at = s.at;
    const CharacterClass& k = ClassAt(i);
    const Packed a = at[AsciiState];
    StepTriplets(&at[C40State], k.c40);
    StepTriplets(&at[TextState], k.text);
    // One value each: the state with a group all but full completes it; a
    // character the scheme cannot carry ends every state (far past Unreached, clamped).
    const Packed x12Bar = k.x12 ? 0 : Unreached, edifactBar = k.edifact ? 0 : Unreached;
    const Packed x0 = at[X12State + 2] + Pack(2), x1 = at[X12State], x2 = at[X12State + 1];
    at[X12State] = std::min(x0 + x12Bar, Unreached);
    at[X12State + 1] = std::min(x1 + x12Bar, Unreached);
    at[X12State + 2] = std::min(x2 + x12Bar, Unreached);
    const Packed e0 = at[EdifactState + 3] + Pack(EdifactQuadrupletCodewords), e1 = at[EdifactState],
                 e2 = at[EdifactState + 1], e3 = at[EdifactState + 2];
    at[EdifactState] = std::min(e0 + edifactBar, Unreached);
    at[EdifactState + 1] = std::min(e1 + edifactBar, Unreached);
    at[EdifactState + 2] = std::min(e2 + edifactBar, Unreached);
    at[EdifactState + 3] = std::min(e3 + edifactBar, Unreached);

    const Value penalty = Plain ? 0 : AsciiPenalty(i);
    s.stepIn = Untagged(a) + Pack(k.ascii + penalty, FromStep);
    s.pairIn = s.pairNext;
    const std::uint8_t next = i + 1 < n_ ? in_[i + 1] : 0;
    s.pairNext = k.digit && classes_[next].digit
                     ? Untagged(a) + Pack(1 + penalty + (Plain ? 0 : AsciiPenalty(i + 1)), FromPair)
                     : Unreached;
}

// Long runs stepped over (programme.h). Inside a run of digits, more than
// RunMargin from its ends:
// - C40, Text or X12 across k >= RunMargin digits has triplet boundaries b1,
//   b2 within two digits of the stretch's ends; unlatching at b1, digit pairs
//   to b2 and the latch again there turn 2m/3 codewords (m = b2 - b1 >= 30)
//   into at most m/2 + 3: at least 2 fewer.
// - EDIFACT likewise at quadruplet boundaries within three digits: 3m/4 into
//   m/2 + 3 for m >= 28: at least 3 fewer.
// - Base256 across k digits: split into the run before, the digits in pairs
//   and a new run after (latch and at most two length codewords, one more for
//   the first run's length): k into k/2 + 5, at least 2 fewer for k >= 14.
// Two codewords fewer leave room for any end of data that the room gained
// changes (an unlatch, or a length no longer 0): one codeword. So some
// smallest encodation has every digit inside in ASCII pairs, entered by no
// latch and left by no unlatch or run: only the ASCII state goes through.
// Inside a run of bytes 128..255 the same holds for the one Base256 run that
// covers them: ASCII takes two codewords a byte and C40 or Text at least
// three values, two codewords, where Base256 takes one; two runs with only
// such bytes between them join with the second's latch and length saved, and
// a run reaching fewer than RunMargin bytes past an end of the stretch extends
// for less than it saves. So only Base256 runs begun at most RunMargin bytes
// into the stretch reach its last RunMargin bytes, and no state lives inside.
// An input of digits alone, of any length from two, is stepped over to its
// end: no codeword carries more than two digits (a C40, Text or X12 triplet
// three in two, an EDIFACT quadruplet four in three, Base256 one), so the
// ASCII pairs' ceil(n / 2) codewords are the fewest, whatever the room.
struct Programme::Skip {
    int at, to;
    bool digits;
};

// Positions from .. to - 1, their states in registers; the last
// TailLength + 1 positions' states kept after their latches for the ends of data.
template <bool Plain> int Programme::Stretch(int from, int to)
{
    States s = states_;
    for (int i = from; i < to; ++i) {
        Latch<Plain>(s, i);
        if (i >= n_ - TailLength)
            Snapshot(s.at, i);
        Step<Plain>(s, i);
        Arrive<Plain>(s, i + 1, ClassAt(i).extended || anyRun_);
    }
    states_ = s;
    return to;
}

template <bool Plain> void Programme::Forward()
{
    for (int i = 0; i < n_;) {
        const Skip skip = Plain ? NextSkip(i) : Skip{n_, n_, false};
#ifdef ECC200_OPTIMAL_VECTORS
        if (Plain && vectors_ && i < skip.at)
            i = VectorStretch(i, skip.at);
        else
#endif
            i = Stretch<Plain>(i, skip.at);
        if (i < n_)
            i = skip.digits ? StepOverDigits(skip.at, skip.to) : StepOverBytes(skip.at, skip.to);
    }
    links_[n_] = static_cast<std::uint8_t>(states_.at[AsciiState] & 15);
    runs_.Retire(n_); // for the run to the end of the symbol, whatever its last byte
    Snapshot(states_.at, n_);
}

void Programme::KillSchemes()
{
    std::fill(states_.at.begin() + 1, states_.at.end(), Unreached);
}

// The costs at i, after its latches.
void Programme::Snapshot(const std::array<Packed, StateCount>& at, int i)
{
    auto& last = last_[static_cast<std::size_t>(i - n_ + TailLength)];
    for (int state = 0; state < StateCount; ++state)
        last[static_cast<std::size_t>(state)] = CostOf(at[static_cast<std::size_t>(state)]);
}

Programme::Skip Programme::NextSkip(int from) const
{
    // 1 for a digit, 2 for a byte 128..255 (GS, FNC1 or not, is neither).
    static constexpr std::array<std::uint8_t, 256> Kinds = [] {
        std::array<std::uint8_t, 256> kinds{};
        for (int c = 0; c < 256; ++c)
            kinds[static_cast<std::size_t>(c)] = c >= '0' && c <= '9' ? 1 : c > 127 ? 2 : 0;
        return kinds;
    }();
    // A run of LongRun or more covers two probes Probe apart: only there is one looked for.
    constexpr int Probe = LongRun / 2;
    const std::uint8_t* bytes = in_.bytes.data();
    if (from == 0 && n_ >= 2 && Kinds[bytes[0]] == 1 && Kinds[bytes[n_ - 1]] == 1) {
        int end = 0;
        while (end < n_ && Kinds[bytes[end]] == 1)
            ++end;
        if (end == n_)
            return {0, n_, true};
    }
    for (int p = from; p + Probe < n_; p += Probe) {
        const std::uint8_t k = Kinds[bytes[p]];
        if (k == 0 || Kinds[bytes[p + Probe]] != k)
            continue;
        int begin = p, end = p + 1;
        while (begin > from && Kinds[bytes[begin - 1]] == k)
            --begin;
        while (end < n_ && Kinds[bytes[end]] == k)
            ++end;
        if (end - begin >= LongRun)
            return {begin + RunMargin, end - RunMargin, k == 1};
        p = end - 1; // no run through here: the next probe after it (the loop adds Probe)
    }
    return {n_, n_, false};
}

// Inside, every ASCII state from the second on is reached by a pair (with
// A(p) = a and A(p + 1) = b, from p + 2 on A(j) is a + (j - p) / 2 at even
// offsets and b + (j - p - 1) / 2 at odd ones, a pair never dearer than a
// step): the links say so, naming p for the path back, which need not walk
// the pairs one by one (the segment writer pairs the digits of an ASCII
// segment itself, as cheaply).
int Programme::StepOverDigits(int p, int q)
{
    const Packed a = Untagged(states_.at[AsciiState]);
    links_[p] = static_cast<std::uint8_t>(states_.at[AsciiState] & 15);
    KillSchemes();
    runs_.head = runs_.tail;
    runs_.longKey = Infinite;
    runs_.longStart = -1;
    const Packed b = std::min(states_.pairNext, a + Pack(1, FromStep));
    links_[p + 1] = static_cast<std::uint8_t>(b & 15);
    std::fill(links_ + p + 2, links_ + q, FromDigits);
    std::fill(starts_ + p + 2, starts_ + q, static_cast<std::uint16_t>(p));
    const auto at = [&](int j) {
        return (j - p) % 2 == 0 ? a + Pack((j - p) / 2) : Untagged(b) + Pack((j - p - 1) / 2);
    };
    states_.stepIn = at(q - 1) + Pack(1, FromStep);
    states_.pairIn = at(q - 2) + Pack(1, FromPair);
    states_.pairNext = at(q - 1) + Pack(1, FromPair);
    Arrive<true>(states_, q, false);
    ClearEnds(p, q);
    return q;
}

int Programme::StepOverBytes(int p, int q)
{
    const Packed a = states_.at[AsciiState];
    links_[p] = static_cast<std::uint8_t>(a & 15);
    Base256Start(p, CostOf(a), ClassAt(p));
    KillSchemes();
    states_.stepIn = states_.pairIn = states_.pairNext = Unreached;
    Arrive<true>(states_, q, true);
    return q;
}

Programme::Programme(const Characters& in, Forced forced, int start, bool endOfData, OptimalKernel kernel)
    : in_(in), classes_(in.fnc1 ? Gs1ByteClasses.data() : ByteClasses.data()), n_(in.size()), forced_(forced),
      start_(start), endOfData_(endOfData), vectors_(kernel == OptimalKernel::Fastest && VectorsRun())
{
    static_assert(sizeof(PlannedSegment) == 6);
    const auto cells = static_cast<std::size_t>(n_ + 1);
    std::byte* work = shortWork_.data();
    if (n_ > ShortInput) {
        longWork_.reset(new std::byte[cells * WorkPerPosition]); // left unset, as it is written before it is read
        work = longWork_.get();
    }
    plan_ = reinterpret_cast<PlannedSegment*>(work);
    starts_ = reinterpret_cast<std::uint16_t*>(work + cells * sizeof(PlannedSegment));
    links_ = reinterpret_cast<std::uint8_t*>(starts_ + cells);
    base256_ = forced == Forced::None || forced == Forced::Base256;
    anyRun_ = forced == Forced::Base256;
    const auto bar = [&](Forced scheme) { return forced == Forced::None || forced == scheme ? 0 : Unreached; };
    notAllowed_ = {bar(Forced::C40), bar(Forced::Text), bar(Forced::X12), bar(Forced::Edifact)};
    states_.at.fill(Unreached);
    states_.at[AsciiState] = Pack(start_, FromNone);
    states_.stepIn = states_.pairIn = states_.pairNext = Unreached;
}

void Programme::ClearEnds(int from, int to)
{
    for (int i = std::max(from, n_ - TailLength); i < to; ++i)
        last_[static_cast<std::size_t>(i - n_ + TailLength)].fill(Infinite);
}

void Programme::Reset(int position)
{
    states_.at.fill(Unreached);
    states_.stepIn = states_.pairIn = states_.pairNext = Unreached;
    runs_.head = runs_.tail;
    runs_.longKey = Infinite;
    runs_.longStart = -1;
    ClearEnds(0, std::min(position, n_) + 1); // the ends of data start no earlier than here
}

void Programme::Inject(Packed ascii, int codewords)
{
    states_.at[AsciiState] = std::min(states_.at[AsciiState], Untagged(ascii) + Pack(codewords, FromSwitch));
}

void Programme::Advance(int from, int to)
{
    Stretch<true>(from, to);
}

void Programme::Finish()
{
    links_[n_] = static_cast<std::uint8_t>(states_.at[AsciiState] & 15);
    runs_.Retire(n_);
    Snapshot(states_.at, n_);
    Conclude();
}

void Programme::Run()
{
    if (forced_ == Forced::None)
        Forward<true>();
    else
        Forward<false>();
    Conclude();
}

} // namespace ecc200::optimal
