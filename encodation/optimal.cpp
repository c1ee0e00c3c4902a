#include "encodation/optimal.h"

#include "encodation/segment_writer.h"
#include "encodation/x12_edifact.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace ecc200 {

namespace {

// A cost is the codewords written so far in the low 16 bits and, for a
// forced scheme, above them the characters it could carry that went to
// ASCII, then (to prefer ASCII late) the sum of their distances from the end.
using Value = std::int64_t;
constexpr int PenaltyShift = 16;
constexpr Value UsedMask = (Value{1} << PenaltyShift) - 1;
constexpr Value Penalty = Value{1} << (PenaltyShift + 24);
constexpr Value LatePenalty = Value{1} << PenaltyShift;
constexpr Value Infinite = Value{1} << 62;
constexpr int Base256ShortLength = 249;
constexpr int EdifactQuadrupletCodewords = 3;
constexpr int TailLength = 4;  // characters that one or two ASCII codewords can hold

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
int PadOf(int state) { return state == C40State + 2 || state == TextState + 2 ? 2 : 0; }

int Used(Value cost) { return static_cast<int>(cost & UsedMask); }
constexpr bool IsDigit(Character c) { return c >= '0' && c <= '9'; }
constexpr bool IsExtended(Character c) { return c != Fnc1Character && c > 127; }
int AsciiCodewords(Character c) { return IsExtended(c) ? 2 : 1; }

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
int EdifactUnlatchCodewords(int k) { return (EdifactValueBits * (k + 1) + 7) / 8; }

bool Carries(Forced forced, Character c)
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
    std::int32_t from;  // position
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
        table[static_cast<std::size_t>(b)] = {static_cast<std::uint8_t>(TripletValues(static_cast<Character>(b), false)),
                                              static_cast<std::uint8_t>(TripletValues(static_cast<Character>(b), true)),
                                              X12Value(static_cast<std::uint8_t>(b)) >= 0,
                                              EdifactValue(static_cast<std::uint8_t>(b)) >= 0};
    return table;
}
constexpr std::array<ByteClass, 256> ByteClasses = MakeByteClasses();
// FNC1: Shift 2 27 in C40 and Text, nothing in X12 and EDIFACT.
constexpr ByteClass Fnc1Class{2, 2, false, false};
const ByteClass& Classify(Character c) { return c == Fnc1Character ? Fnc1Class : ByteClasses[c]; }

Scheme SchemeOf(int state)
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
    Programme(std::span<const Character> in, Forced forced) : in_(in), n_(static_cast<int>(in.size())), forced_(forced)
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

    Value AsciiPenalty(int i) const
    {
        return Carries(forced_, in_[i]) ? Penalty + LatePenalty * (n_ - i) : 0;
    }
    void Base256Arrivals(int j);
    void Switches(int i);
    void Steps(int i);
    int AsciiTail(int i, Value& cost) const;
    void Consider(Final& best, int capacity, Value cost, int used, Ending ending, int position, int state) const;

    std::span<const Character> in_;
    int n_;
    Forced forced_;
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

void Programme::Base256Arrivals(int j)
{
    if (!base256_ || j == 0)
        return;
    const int s = j - 1;
    if (in_[s] == Fnc1Character) {  // no run holds FNC1
        head_ = tail_ = 0;
        firstStart_ = j;
        longBest_ = Infinite;
        longStart_ = -1;
        return;
    }
    const auto key = [&](int start) { return Cost(start, AsciiState) - start; };
    if (Cost(s, AsciiState) < Infinite) {
        while (tail_ > head_ && key(window_[tail_ - 1]) >= key(s))
            --tail_;
        window_[tail_++] = s;
    }
    const int longest = j - Base256ShortLength - 1;  // the newest start of a run of 250
    if (longest >= firstStart_ && Cost(longest, AsciiState) < Infinite && key(longest) < longBest_) {
        longBest_ = key(longest);
        longStart_ = longest;
    }
    while (tail_ > head_ && window_[head_] <= longest)
        ++head_;
    if (tail_ > head_)
        Relax(j, AsciiState, key(window_[head_]) + j + 2, window_[head_], AsciiState, Edge::Base256Run);
    if (longStart_ >= 0)
        Relax(j, AsciiState, longBest_ + j + 3, longStart_, AsciiState, Edge::Base256Run);
}

void Programme::Switches(int i)
{
    for (const int m : {C40State, TextState, X12State})
        Relax(i, AsciiState, Cost(i, m) + 1, i, m, Edge::Switch);
    for (const int m : {C40State, TextState})  // Shift 1 completes a triplet of two values, then unlatch
        Relax(i, AsciiState, Cost(i, m + 2) + 3, i, m + 2, Edge::Switch);
    for (int k = 0; k < 4; ++k)
        Relax(i, AsciiState, Cost(i, EdifactState + k) + EdifactUnlatchCodewords(k), i, EdifactState + k,
              Edge::Switch);
    // A latch pays only before a character the scheme carries.
    const Value ascii = Cost(i, AsciiState);
    if (ascii >= Infinite || i == n_)
        return;
    const ByteClass& k = Classify(in_[i]);
    const bool carries[] = {true, true, k.x12, k.edifact};
    const int schemes[] = {C40State, TextState, X12State, EdifactState};
    for (int m = 0; m < 4; ++m)
        if (allowed_[schemes[m]] && carries[m])
            Relax(i, schemes[m], ascii + 1, i, AsciiState, Edge::Switch);
}

void Programme::Steps(int i)
{
    const Character c = in_[i];
    if (const Value ascii = Cost(i, AsciiState); ascii < Infinite) {
        Relax(i + 1, AsciiState, ascii + AsciiCodewords(c) + AsciiPenalty(i), i, AsciiState, Edge::Step);
        if (i + 1 < n_ && IsDigit(c) && IsDigit(in_[i + 1]))
            Relax(i + 2, AsciiState, ascii + 1 + AsciiPenalty(i) + AsciiPenalty(i + 1), i, AsciiState,
                  Edge::Step);
    }
    const ByteClass& k = Classify(c);
    for (const int m : {C40State, TextState}) {
        const int v = m == TextState ? k.textValues : k.c40Values;
        for (int p = 0; p < 3; ++p)
            if (const Value cost = Cost(i, m + p); cost < Infinite)
                Relax(i + 1, m + (p + v) % 3, cost + 2 * ((p + v) / 3), i, m + p, Edge::Step);
    }
    if (k.x12)
        for (int p = 0; p < 3; ++p)
            if (const Value cost = Cost(i, X12State + p); cost < Infinite)
                Relax(i + 1, X12State + (p + 1) % 3, cost + (p == 2 ? 2 : 0), i, X12State + p, Edge::Step);
    if (k.edifact)
        for (int q = 0; q < 4; ++q)
            if (const Value cost = Cost(i, EdifactState + q); cost < Infinite)
                Relax(i + 1, EdifactState + (q + 1) % 4, cost + (q == 3 ? EdifactQuadrupletCodewords : 0), i,
                      EdifactState + q, Edge::Step);
}

void Programme::Run()
{
    At(0, AsciiState).cost = 0;
    for (int i = 0; i <= n_; ++i) {
        Base256Arrivals(i);
        Switches(i);
        if (i < n_)
            Steps(i);
    }
    // Every ending starts from a state at most TailLength from the end (or a
    // Base256 run, which costs more than its bytes): no capacity below the
    // fewest codewords there can hold the data.
    floor_ = std::numeric_limits<int>::max();
    for (int i = std::max(0, n_ - TailLength); i <= n_; ++i) {
        for (int state = 0; state < StateCount; ++state)
            if (Cost(i, state) < Infinite)
                floor_ = std::min(floor_, Used(Cost(i, state)));
        if (i < n_)
            tails_[static_cast<std::size_t>(i - (n_ - TailLength))] = AsciiTail(i, tailCosts_[static_cast<std::size_t>(i - (n_ - TailLength))]);
    }
    if (longStart_ >= 0)
        floor_ = std::min(floor_, Used(Cost(longStart_, AsciiState)));
}

// Fewest ASCII codewords of the characters from i to the end when they are
// at most two; `cost` receives them with the penalties of a forced scheme.
int Programme::AsciiTail(int i, Value& cost) const
{
    Value penalty = 0;
    for (int j = i; j < n_; ++j)
        penalty += AsciiPenalty(j);
    int codewords = 0;
    for (int j = i; j < n_; ++j, ++codewords)
        if (j + 1 < n_ && IsDigit(in_[j]) && IsDigit(in_[j + 1]))
            ++j;
        else if (IsExtended(in_[j]))
            ++codewords;
    cost = codewords + penalty;
    return codewords <= 2 ? codewords : std::numeric_limits<int>::max();
}

void Programme::Consider(Final& best, int capacity, Value cost, int used, Ending ending, int position,
                         int state) const
{
    if (used <= capacity && cost < best.cost)
        best = {cost, used, ending, position, state};
}

Final Programme::Best(int capacity) const
{
    Final best;
    if (capacity < floor_)
        return best;
    Consider(best, capacity, Cost(n_, AsciiState), Used(Cost(n_, AsciiState)), Ending::InState, n_, AsciiState);
    for (const int m : TripletEnds) {
        const Value cost = Cost(n_, m);
        if (cost >= Infinite)
            continue;
        const int pad = PadOf(m);
        const int used = Used(cost) + pad;
        const int unlatch = capacity - used >= 2 ? 1 : 0;  // one codeword of room: pad 129, not 254
        Consider(best, capacity, cost + pad + unlatch, used + unlatch, Ending::InState, n_, m);
    }
    for (int k = 0; k < 4; ++k) {
        const Value cost = Cost(n_, EdifactState + k);
        if (cost >= Infinite)
            continue;
        const int used = Used(cost), room = capacity - used;
        if (k == 0) {  // with one or two codewords of room a reader returns to ASCII by itself
            const int unlatch = room >= EdifactQuadrupletCodewords ? 1 : 0;
            Consider(best, capacity, cost + unlatch, used + unlatch, Ending::InState, n_, EdifactState);
        } else if (room >= EdifactQuadrupletCodewords) {
            const int unlatch = EdifactUnlatchCodewords(k);
            Consider(best, capacity, cost + unlatch, used + unlatch, Ending::InState, n_, EdifactState + k);
        }
    }
    for (int i = std::max(0, n_ - TailLength); i < n_; ++i) {
        const Value tailCost = tailCosts_[static_cast<std::size_t>(i - (n_ - TailLength))];
        const int tail = tails_[static_cast<std::size_t>(i - (n_ - TailLength))];
        if (tail > 2)
            continue;
        // C40 / Text / X12 at a triplet boundary, one codeword of room, the last data in it (as libdmtx writes).
        for (const int m : TripletEnds) {
            const Value cost = Cost(i, m);
            const int pad = PadOf(m);
            if (cost < Infinite && tail == 1 && Used(cost) + pad + 1 == capacity)
                Consider(best, capacity, cost + pad + tailCost, capacity, Ending::AsciiTail, i, m);
        }
        // EDIFACT at a quadruplet boundary, one or two codewords of room: whatever ASCII fits (as zint writes).
        const Value cost = Cost(i, EdifactState);
        if (cost >= Infinite)
            continue;
        const int room = capacity - Used(cost);
        if (room >= 1 && room <= 2 && tail <= room)
            Consider(best, capacity, cost + tailCost, Used(cost) + tail, Ending::AsciiTail, i, EdifactState);
    }
    // Base256 to the end of a symbol it fills exactly: length 0, one length codeword saved.
    if (longStart_ >= 0) {
        const Value cost = Cost(longStart_, AsciiState) + 2 + (n_ - longStart_);
        if (Used(cost) == capacity)
            Consider(best, capacity, cost, capacity, Ending::Base256ToEnd, longStart_, AsciiState);
    }
    return best;
}

// The segments of the path to `f`, found walking back from its end.
std::vector<PlannedSegment> Programme::Plan(const Final& f) const
{
    std::vector<PlannedSegment> plan;
    if (f.ending == Ending::AsciiTail)
        plan.push_back({Scheme::Ascii, f.position, n_});
    else if (f.ending == Ending::Base256ToEnd)
        plan.push_back({Scheme::Base256, f.position, n_});
    bool boundary = true;  // between the segment at plan.back() and the hop before it
    for (int position = f.position, state = f.state;;) {
        const Cell& link = At(position, state);
        if (link.edge == Edge::None)
            break;
        if (link.edge == Edge::Switch) {
            boundary = true;
        } else if (link.edge == Edge::Base256Run) {
            plan.push_back({Scheme::Base256, link.from, position});
            boundary = true;
        } else if (!boundary && plan.back().scheme == SchemeOf(link.state)) {
            plan.back().begin = link.from;
        } else {
            plan.push_back({SchemeOf(link.state), link.from, position});
            boundary = false;
        }
        position = link.from;
        state = link.state;
    }
    std::reverse(plan.begin(), plan.end());
    return plan;
}

}  // namespace

OptimalResult EncodeOptimal(std::span<const Character> input, std::span<const int> capacities, Forced forced,
                            std::vector<std::uint8_t>& out, std::vector<Segment>* segments)
{
    Programme programme(input, forced);
    programme.Run();
    for (std::size_t index = 0; index < capacities.size(); ++index) {
        const int capacity = capacities[index];
        const Final best = programme.Best(capacity);
        if (best.cost >= Infinite)
            continue;
        out.clear();
        if (segments)
            segments->clear();
        // A forced scheme's path may end where its room does not allow; a larger size then.
        if (!WritePlan(input, programme.Plan(best), capacity, out, segments))
            continue;
        const int used = static_cast<int>(out.size());
        PadToCapacity(out, capacity);
        return {static_cast<int>(index), used};
    }
    out.clear();
    if (segments)
        segments->clear();
    return {};
}

}  // namespace ecc200
