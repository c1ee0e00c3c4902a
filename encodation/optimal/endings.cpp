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

// The ASCII codewords of the characters from each of the last TailLength
// positions to the end, digit pairs from the left (to each the pair at its
// start, then the tail after it), and the same as costs, with the penalties
// of a forced scheme; tails of more than two codewords are not kept.
void Programme::AsciiTails()
{
    std::array<int, TailLength + 2> codewords{};
    std::array<Value, TailLength + 2> costs{};
    for (int i = n_ - 1; i >= std::max(0, n_ - TailLength); --i) {
        const auto t = static_cast<std::size_t>(i - (n_ - TailLength));
        const CharacterClass& k = ClassAt(i);
        const bool pair = i + 1 < n_ && k.digit && ClassAt(i + 1).digit;
        const auto after = t + (pair ? 2 : 1);
        codewords[t] = (pair ? 1 : k.ascii) + codewords[after];
        costs[t] = (pair ? 1 : k.ascii) + AsciiPenalty(i) + (pair ? AsciiPenalty(i + 1) : 0) + costs[after];
        tails_[t] = codewords[t] <= 2 ? codewords[t] : std::numeric_limits<int>::max();
        tailCosts_[t] = costs[t];
    }
}

// The endings that the states at the last positions allow, gathered once in
// the order Best weighs them (the first of equal costs is taken): ASCII at
// the end; C40, Text, X12 and EDIFACT at the end; from each of the last
// positions, a triplet scheme at a boundary or EDIFACT at a quadruplet
// boundary with the rest in ASCII; Base256 to the end. No capacity below the
// fewest codewords of any of them can hold the data. Without a forced
// scheme a cost is its codewords, and an ending from a cost no lower than
// ASCII's at the end is never cheaper, nor fits where that does not: left out.
void Programme::Conclude()
{
    AsciiTails();
    endings_.clear();
    const Value bar = forced_ == Forced::None ? Cost(n_, AsciiState) : Reach;
    const auto add = [&](Rule rule, int position, int state, Value cost, std::size_t tail = 0) {
        if (cost < (rule == Rule::InAscii ? Reach : bar))
            endings_.push_back({cost, static_cast<std::int16_t>(position), static_cast<std::uint8_t>(state), rule,
                                static_cast<std::uint8_t>(tail)});
    };
    add(Rule::InAscii, n_, AsciiState, Cost(n_, AsciiState));
    if (endOfData_) {
        for (const int m : TripletEnds)
            add(Rule::InTriplets, n_, m, Cost(n_, m));
        for (int k = 0; k < 4; ++k)
            add(Rule::InEdifact, n_, EdifactState + k, Cost(n_, EdifactState + k));
        for (int i = std::max(0, n_ - TailLength); i < n_; ++i) {
            const auto t = static_cast<std::size_t>(i - (n_ - TailLength));
            if (tails_[t] == 1)
                for (const int m : TripletEnds)
                    add(Rule::TripletsThenAscii, i, m, Cost(i, m), t);
            if (tails_[t] <= 2)
                add(Rule::EdifactThenAscii, i, EdifactState, Cost(i, EdifactState), t);
        }
        if (runs_.longStart >= 0)
            add(Rule::Base256ToEnd, runs_.longStart, AsciiState,
                runs_.longKey + runs_.longStart + 2 + (n_ - runs_.longStart));
    }
    floor_ = std::numeric_limits<int>::max();
    for (const Candidate& e : endings_)
        floor_ = std::min(floor_, Used(e.cost));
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
    for (const Candidate& e : endings_) {
        const int used = Used(e.cost), room = capacity - used;
        const Value tailCost = tailCosts_[e.tail];
        switch (e.rule) {
        case Rule::InAscii:
            Consider(best, capacity, e.cost, used, Ending::InState, e.position, e.state);
            break;
        case Rule::InTriplets: { // one codeword of room: pad 129, not 254
            const int pad = PadOf(e.state);
            const int unlatch = room - pad >= 2 ? 1 : 0;
            Consider(best, capacity, e.cost + pad + unlatch, used + pad + unlatch, Ending::InState, e.position,
                     e.state);
            break;
        }
        case Rule::InEdifact: { // none pending: with one or two codewords of room a reader returns to ASCII by itself
            const int k = e.state - EdifactState;
            const int unlatch = k == 0 ? (room >= EdifactQuadrupletCodewords ? 1 : 0) : EdifactUnlatchCodewords(k);
            if (k == 0 || room >= EdifactQuadrupletCodewords)
                Consider(best, capacity, e.cost + unlatch, used + unlatch, Ending::InState, e.position, e.state);
            break;
        }
        case Rule::TripletsThenAscii: // one codeword of room, the last data in it (as libdmtx writes)
            if (used + PadOf(e.state) + 1 == capacity)
                Consider(best, capacity, e.cost + PadOf(e.state) + tailCost, capacity, Ending::AsciiTail, e.position,
                         e.state);
            break;
        case Rule::EdifactThenAscii: // one or two codewords of room: whatever ASCII fits (as zint writes)
            if (room >= 1 && room <= 2 && tails_[e.tail] <= room)
                Consider(best, capacity, e.cost + tailCost, used + tails_[e.tail], Ending::AsciiTail, e.position,
                         e.state);
            break;
        case Rule::Base256ToEnd: // filling the symbol exactly: length 0, one length codeword saved
            if (used == capacity)
                Consider(best, capacity, e.cost, capacity, Ending::Base256ToEnd, e.position, e.state);
            break;
        }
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
std::span<const PlannedSegment> Programme::Plan(const Final& f, int* entered)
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
        if (tag == FromNone || tag == FromSwitch) {
            if (entered)
                *entered = tag == FromSwitch ? position : -1;
            break;
        }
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
