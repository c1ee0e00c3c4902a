#include "support/plain_programme.h"

#include <algorithm>
#include <limits>

namespace ecc200::test::plain {

namespace {
std::uint16_t Offset(int position)
{
    return static_cast<std::uint16_t>(position);
}
} // namespace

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
        if (cost >= Infinite)
            continue;
        const int pad = PadOf(m);
        const int used = Used(cost) + pad;
        const int unlatch = capacity - used >= 2 ? 1 : 0; // one codeword of room: pad 129, not 254
        Consider(best, capacity, cost + pad + unlatch, used + unlatch, Ending::InState, n_, m);
    }
    for (int k = 0; k < 4; ++k) {
        const Value cost = Cost(n_, EdifactState + k);
        if (cost >= Infinite)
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
        plan.push_back({Scheme::Ascii, Offset(f.position), Offset(n_)});
    else if (f.ending == Ending::Base256ToEnd)
        plan.push_back({Scheme::Base256, Offset(f.position), Offset(n_)});
    bool boundary = true; // between the segment at plan.back() and the hop before it
    for (int position = f.position, state = f.state;;) {
        const Cell& link = At(position, state);
        if (link.edge == Edge::None)
            break;
        if (link.edge == Edge::Switch) {
            boundary = true;
        } else if (link.edge == Edge::Base256Run) {
            plan.push_back({Scheme::Base256, Offset(link.from), Offset(position)});
            boundary = true;
        } else if (!boundary && plan.back().scheme == SchemeOf(link.state)) {
            plan.back().begin = Offset(link.from);
        } else {
            plan.push_back({SchemeOf(link.state), Offset(link.from), Offset(position)});
            boundary = false;
        }
        position = link.from;
        state = link.state;
    }
    std::reverse(plan.begin(), plan.end());
    return plan;
}

} // namespace ecc200::test::plain
