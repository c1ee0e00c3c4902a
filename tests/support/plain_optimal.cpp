#include "support/plain_optimal.h"

#include "sizes/symbol_sizes.h"
#include "support/plain_programme.h"

#include <algorithm>
#include <limits>

namespace ecc200::test {

namespace plain {

inline void Programme::Base256Arrivals(int j)
{
    if (!base256_ || j == 0)
        return;
    const int s = j - 1;
    if (in_[s] == Fnc1Character) { // no run holds FNC1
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
    const int longest = j - Base256ShortLength - 1; // the newest start of a run of 250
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

inline void Programme::Switches(int i)
{
    for (const int m : {C40State, TextState, X12State})
        Relax(i, AsciiState, Cost(i, m) + 1, i, m, Edge::Switch);
    for (const int m : {C40State, TextState}) // Shift 1 completes a triplet of two values, then unlatch
        Relax(i, AsciiState, Cost(i, m + 2) + 3, i, m + 2, Edge::Switch);
    for (int k = 0; k < 4; ++k)
        Relax(i, AsciiState, Cost(i, EdifactState + k) + EdifactUnlatchCodewords(k), i, EdifactState + k, Edge::Switch);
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

inline void Programme::Steps(int i)
{
    const Character c = in_[i];
    if (const Value ascii = Cost(i, AsciiState); ascii < Infinite) {
        Relax(i + 1, AsciiState, ascii + AsciiCodewords(c) + AsciiPenalty(i), i, AsciiState, Edge::Step);
        if (i + 1 < n_ && IsDigit(c) && IsDigit(in_[i + 1]))
            Relax(i + 2, AsciiState, ascii + 1 + AsciiPenalty(i) + AsciiPenalty(i + 1), i, AsciiState, Edge::Step);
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
    At(0, AsciiState).cost = start_;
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
            tails_[static_cast<std::size_t>(i - (n_ - TailLength))] =
                AsciiTail(i, tailCosts_[static_cast<std::size_t>(i - (n_ - TailLength))]);
    }
    if (longStart_ >= 0)
        floor_ = std::min(floor_, Used(Cost(longStart_, AsciiState)));
}

} // namespace plain

using plain::Final;
using plain::Infinite;
using plain::Programme;

OptimalResult PlainAppendOptimal(const Characters& characters, std::span<const int> capacities, Forced forced,
                                 std::vector<std::uint8_t>& out, std::vector<Segment>* segments, bool endOfData)
{
    std::vector<plain::Character> input(characters.bytes.begin(), characters.bytes.end());
    for (int i = 0; i < characters.size(); ++i)
        if (characters.IsFnc1(i))
            input[static_cast<std::size_t>(i)] = plain::Fnc1Character;
    const std::size_t prefix = out.size();
    const std::size_t firstSegment = segments ? segments->size() : 0;
    const auto restore = [&] {
        out.resize(prefix);
        if (segments)
            segments->erase(segments->begin() + static_cast<std::ptrdiff_t>(firstSegment), segments->end());
    };
    Programme programme(input, forced, static_cast<int>(prefix), endOfData);
    programme.Run();
    for (std::size_t index = 0; index < capacities.size(); ++index) {
        const int capacity = capacities[index];
        const Final best = programme.Best(capacity);
        if (best.cost >= Infinite)
            continue;
        restore();
        // A forced scheme's path may end where its room does not allow; a larger size then.
        if (!WritePlan(characters, programme.Plan(best), capacity, endOfData, out, segments))
            continue;
        return {static_cast<int>(index), static_cast<int>(out.size())};
    }
    restore();
    return {};
}

OptimalResult PlainEncodeOptimal(const Characters& input, std::span<const int> capacities, Forced forced,
                                 std::vector<std::uint8_t>& out, std::vector<Segment>* segments)
{
    const OptimalResult result = PlainAppendOptimal(input, capacities, forced, out, segments, true);
    if (result.capacityIndex >= 0)
        PadToCapacity(out, capacities[static_cast<std::size_t>(result.capacityIndex)]);
    return result;
}

} // namespace ecc200::test
