// The ends of data of the optimal encoder's programme for one capacity, and
// the path back from the chosen one (programme.h).
#include "encodation/optimal/programme.h"

#include <algorithm>
#include <limits>

namespace ecc200::optimal {

Value Programme::Cost(int position, int state) const
{
    return last_[static_cast<std::size_t>(position - n_ + TailLength)][static_cast<std::size_t>(state)];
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
        if (j + 1 < n_ && ClassAt(j).digit && ClassAt(j + 1).digit)
            ++j;
        else if (ClassAt(j).extended)
            ++codewords;
    cost = codewords + penalty;
    return codewords <= 2 ? codewords : std::numeric_limits<int>::max();
}

// Every ending starts from a state at most TailLength from the end (or a
// Base256 run, which costs more than its bytes): no capacity below the
// fewest codewords there can hold the data.
void Programme::Conclude()
{
    // Without a forced scheme's penalties a cost is its codewords: the least of them.
    Value least = Infinite;
    floor_ = std::numeric_limits<int>::max();
    for (int i = std::max(0, n_ - TailLength); i <= n_; ++i) {
        const auto& last = last_[static_cast<std::size_t>(i - n_ + TailLength)];
        if (forced_ == Forced::None)
            least = std::min(least, *std::min_element(last.begin(), last.end()));
        else
            for (const Value cost : last)
                if (cost < Reach)
                    floor_ = std::min(floor_, Used(cost));
        if (i < n_) {
            const auto t = static_cast<std::size_t>(i - (n_ - TailLength));
            tails_[t] = AsciiTail(i, tailCosts_[t]);
        }
    }
    if (least < Reach)
        floor_ = static_cast<int>(least);
    if (runs_.longStart >= 0)
        floor_ = std::min(floor_, Used(runs_.longKey + runs_.longStart));
}

void Programme::Consider(Final& best, int capacity, Value cost, int used, Ending ending, int position, int state) const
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
    if (!endOfData_) // an ECI designator follows: ASCII at the end, whatever the room
        return best;
    for (const int m : TripletEnds) {
        const Value cost = Cost(n_, m);
        if (cost >= Reach)
            continue;
        const int pad = PadOf(m);
        const int used = Used(cost) + pad;
        const int unlatch = capacity - used >= 2 ? 1 : 0; // one codeword of room: pad 129, not 254
        Consider(best, capacity, cost + pad + unlatch, used + unlatch, Ending::InState, n_, m);
    }
    for (int k = 0; k < 4; ++k) {
        const Value cost = Cost(n_, EdifactState + k);
        if (cost >= Reach)
            continue;
        const int used = Used(cost), room = capacity - used;
        if (k == 0) { // with one or two codewords of room a reader returns to ASCII by itself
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
            if (cost < Reach && tail == 1 && Used(cost) + pad + 1 == capacity)
                Consider(best, capacity, cost + pad + tailCost, capacity, Ending::AsciiTail, i, m);
        }
        // EDIFACT at a quadruplet boundary, one or two codewords of room: whatever ASCII fits (as zint writes).
        const Value cost = Cost(i, EdifactState);
        if (cost >= Reach)
            continue;
        const int room = capacity - Used(cost);
        if (room >= 1 && room <= 2 && tail <= room)
            Consider(best, capacity, cost + tailCost, Used(cost) + tail, Ending::AsciiTail, i, EdifactState);
    }
    // Base256 to the end of a symbol it fills exactly: length 0, one length codeword saved.
    if (runs_.longStart >= 0) {
        const Value cost = runs_.longKey + runs_.longStart + 2 + (n_ - runs_.longStart);
        if (Used(cost) == capacity)
            Consider(best, capacity, cost, capacity, Ending::Base256ToEnd, runs_.longStart, AsciiState);
    }
    return best;
}

namespace {

constexpr std::array<Scheme, 4> Schemes{Scheme::C40, Scheme::Text, Scheme::X12, Scheme::Edifact};

// The scheme (0..3: C40, Text, X12, EDIFACT) and values pending of a state
// other than ASCII.
std::pair<int, int> SchemeAndPending(int state)
{
    if (state < TextState)
        return {0, state - C40State};
    if (state < X12State)
        return {1, state - TextState};
    if (state < EdifactState)
        return {2, state - X12State};
    return {3, state - EdifactState};
}

// The state an unlatch came from, by its tag.
int UnlatchedFrom(int tag)
{
    switch (tag) {
    case FromC40:
        return C40State;
    case FromText:
        return TextState;
    case FromX12:
        return X12State;
    case FromC40Pad:
        return C40State + 2;
    case FromTextPad:
        return TextState + 2;
    default:
        return EdifactState + (tag - FromEdifact);
    }
}

// The values pending before a character, by those after it and the
// character's values mod 3.
constexpr std::array<std::array<std::uint8_t, 3>, 3> Retreat3{{{0, 2, 1}, {1, 0, 2}, {2, 1, 0}}};

} // namespace

// Where the state of `scheme` with `pending` values at `position` was
// entered: back character by character, the values pending counted back, to
// the latch with none pending.
int Programme::Latched(int scheme, int pending, int position) const
{
    const std::uint8_t latch = LatchBits[static_cast<std::size_t>(scheme)];
    const std::uint8_t* bytes = in_.bytes.data();
    const auto back = [&](auto valuesOf) {
        while (pending != 0 || !(links_[position] & latch))
            pending = Retreat3[static_cast<std::size_t>(pending)][valuesOf(classes_[bytes[--position]])];
        return position;
    };
    switch (scheme) {
    case 0:
        return back([](const CharacterClass& k) { return k.c40.shift; });
    case 1:
        return back([](const CharacterClass& k) { return k.text.shift; });
    case 2:
        return back([](const CharacterClass&) { return 1; });
    default: // four values a group
        while (pending != 0 || !(links_[position] & latch)) {
            pending = (pending + 3) & 3;
            --position;
        }
        return position;
    }
}

// The path back from `f`: in ASCII by the links' steps, pairs, runs and
// unlatches; in a scheme, character by character, the values pending counted
// back, to the latch that entered it with none pending.
std::span<const PlannedSegment> Programme::Plan(const Final& f)
{
    int count = 0;
    const auto emit = [&](Scheme scheme, int begin, int end) {
        if (begin < end)
            plan_[count++] = {scheme, static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end)};
    };
    if (f.ending != Ending::InState)
        emit(f.ending == Ending::AsciiTail ? Scheme::Ascii : Scheme::Base256, f.position, n_);
    int position = f.position, state = f.state, asciiEnd = position;
    for (;;) {
        if (state != AsciiState) {
            auto [scheme, pending] = SchemeAndPending(state);
            const int end = position;
            position = Latched(scheme, pending, position);
            emit(Schemes[static_cast<std::size_t>(scheme)], position, end);
            state = AsciiState;
            asciiEnd = position;
            continue;
        }
        const int tag = links_[position] & 15;
        if (tag == FromNone)
            break;
        if (tag == FromPair || tag == FromStep) {
            position -= tag == FromPair ? 2 : 1;
            continue;
        }
        if (tag == FromDigits) { // by pairs back to p or p + 1 of the run stepped over
            const int p = starts_[position];
            position = p + (position - p) % 2;
            continue;
        }
        emit(Scheme::Ascii, position, asciiEnd);
        if (tag == FromRun) {
            const int start = starts_[position];
            emit(Scheme::Base256, start, position);
            position = asciiEnd = start;
            continue;
        }
        state = UnlatchedFrom(tag);
    }
    emit(Scheme::Ascii, position, asciiEnd);
    std::reverse(plan_, plan_ + count);
    return {plan_, static_cast<std::size_t>(count)};
}

} // namespace ecc200::optimal
