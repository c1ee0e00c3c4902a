// The optimal encoder's plain stretches by vectors (programme.h): the same
// programme as Stretch<true> in forward.cpp, the states in two registers of
// eight 32-bit lanes, for CPUs with AVX2 (asked once, at run time).
//
// In the registers the triplet and quadruplet states are held by phase, not
// by pending count: a C40 state entered where the running count of C40
// values is v keeps lane v mod 3 while it lasts (Text likewise; X12 and
// EDIFACT by the position entered, mod 3 and mod 4). A character then adds
// to every lane in place, and which lane has how many values pending, so
// what a latch, a step or an unlatch adds to each, depends only on the
// phases: one table vector each. Lanes: ASCII, C40 by phase, Text by phase, -;
// X12 by phase, EDIFACT by phase, -. The tags of the unlatches are in the
// tables, so one horizontal minimum gives the ASCII state with its tag.
#include "encodation/optimal/programme.h"

#include <algorithm>
#include <array>
#include <cstddef>

#ifdef ECC200_OPTIMAL_VECTORS
#include <immintrin.h>
#endif

namespace ecc200::optimal {

#ifdef ECC200_OPTIMAL_VECTORS

namespace {

using Lanes = std::array<std::int32_t, 8>;
constexpr std::int32_t Pack32(int cost, int tag = 0)
{
    return cost << TagBits | tag;
}
constexpr std::int32_t Unreached32 = 1 << 28; // past any cost of the plain programme
constexpr std::int32_t Never32 = 1 << 29;     // added: the lane takes nothing from it
constexpr int PhaseCount = 9;                 // C40 phase * 3 + Text phase
constexpr int PositionCount = 12;             // the position mod 12: X12's phase mod 3, EDIFACT's mod 4

constexpr int Mod(int a, int m)
{
    return (a % m + m) % m;
}

// The rows of lanes first, each 32 bytes from an aligned start, for the
// aligned vector loads; then the bytes.
struct Tables {
    std::array<Lanes, 8 * PhaseCount> step0; // by vector class and phases
    std::array<Lanes, PhaseCount> unlatch0, latch0;
    std::array<Lanes, 4 * PositionCount> step1; // by X12 + 2 EDIFACT carried, and position
    std::array<Lanes, PositionCount> unlatch1, latch1;
    std::array<std::uint8_t, 8 * PhaseCount> nextPhases;  // by vector class and phases
    std::array<std::uint8_t, 256> latchBits0, latchBits1; // by the mask of lanes latched
};
static_assert(offsetof(Tables, nextPhases) % 32 == 0 && sizeof(Lanes) == 32);

// The first register: a triplet scheme's three lanes from `first`, at `phase`.
constexpr void TripletLanes(Lanes& step, Lanes& unlatch, Lanes& latch, int first, int phase, int v, int tag, int padTag)
{
    for (int lane = 0; lane < 3; ++lane) {
        const int pending = Mod(phase - lane, 3);
        const auto l = static_cast<std::size_t>(first + lane);
        step[l] = Pack32(2 * ((pending + v) / 3));
        unlatch[l] = pending == 0 ? Pack32(1, tag) : pending == 2 ? Pack32(3, padTag) : Never32;
        latch[l] = pending == 0 ? 0 : Never32;
    }
}

constexpr Tables MakeTables()
{
    Tables t{};
    for (int phases = 0; phases < PhaseCount; ++phases) {
        Lanes unused{};
        for (int vc = 0; vc < 8; ++vc) {
            const int ascii = vc / 4 + 1, low = ascii == 2 ? 3 : 1;
            const int c40 = low + vc % 4 / 2, text = low + vc % 2;
            Lanes& step = t.step0[static_cast<std::size_t>(vc * PhaseCount + phases)];
            step[0] = Pack32(ascii, FromStep);
            TripletLanes(step, unused, unused, 1, phases / 3, c40, 0, 0);
            TripletLanes(step, unused, unused, 4, phases % 3, text, 0, 0);
            t.nextPhases[static_cast<std::size_t>(vc * PhaseCount + phases)] =
                static_cast<std::uint8_t>((phases / 3 + c40) % 3 * 3 + (phases % 3 + text) % 3);
        }
        Lanes& unlatch = t.unlatch0[static_cast<std::size_t>(phases)];
        Lanes& latch = t.latch0[static_cast<std::size_t>(phases)];
        TripletLanes(unused, unlatch, latch, 1, phases / 3, 1, FromC40, FromC40Pad);
        TripletLanes(unused, unlatch, latch, 4, phases % 3, 1, FromText, FromTextPad);
        latch[0] = -Pack32(1); // the ASCII lane takes the ASCII state, untagged
        unlatch[7] = latch[7] = Never32;
    }
    for (int p = 0; p < PositionCount; ++p) {
        Lanes& unlatch = t.unlatch1[static_cast<std::size_t>(p)];
        Lanes& latch = t.latch1[static_cast<std::size_t>(p)];
        for (int lane = 0; lane < 3; ++lane) {
            const int pending = Mod(p % 3 - lane, 3);
            unlatch[static_cast<std::size_t>(lane)] = pending == 0 ? Pack32(1, FromX12) : Never32;
            latch[static_cast<std::size_t>(lane)] = pending == 0 ? 0 : Never32;
            for (int carried = 0; carried < 4; ++carried)
                t.step1[static_cast<std::size_t>(carried * PositionCount + p)][static_cast<std::size_t>(lane)] =
                    carried & 1 ? Pack32(pending == 2 ? 2 : 0) : Never32;
        }
        for (int lane = 0; lane < 4; ++lane) {
            const int pending = Mod(p % 4 - lane, 4);
            const auto l = static_cast<std::size_t>(3 + lane);
            unlatch[l] = pending == 0   ? Pack32(EdifactUnlatchCodewords(0), FromEdifact)
                         : pending == 3 ? Pack32(EdifactUnlatchCodewords(3), FromEdifact + 3)
                                        : Never32; // 1 and 2 pending: forward.cpp's Arrive
            latch[l] = pending == 0 ? 0 : Never32;
            for (int carried = 0; carried < 4; ++carried)
                t.step1[static_cast<std::size_t>(carried * PositionCount + p)][l] =
                    carried & 2 ? Pack32(pending == 3 ? EdifactQuadrupletCodewords : 0) : Never32;
        }
        unlatch[7] = latch[7] = Never32;
    }
    for (int m = 0; m < 256; ++m) {
        t.latchBits0[static_cast<std::size_t>(m)] =
            static_cast<std::uint8_t>((m & 0x0E ? LatchBits[0] : 0) | (m & 0x70 ? LatchBits[1] : 0));
        t.latchBits1[static_cast<std::size_t>(m)] =
            static_cast<std::uint8_t>((m & 0x07 ? LatchBits[2] : 0) | (m & 0x78 ? LatchBits[3] : 0));
    }
    return t;
}

alignas(32) constexpr Tables VectorTables = MakeTables();

std::int32_t To32(Packed p)
{
    return p >= Unreached ? Unreached32 : static_cast<std::int32_t>(p);
}
Packed From32(std::int32_t p)
{
    return p >= Unreached32 ? Unreached : p;
}

__attribute__((target("avx2"))) inline __m256i Load(const Lanes& lanes)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.data()));
}

// The smallest lane, in every lane.
__attribute__((target("avx2"))) inline __m256i Smallest(__m256i a, __m256i b)
{
    __m256i m = _mm256_min_epi32(a, b);
    m = _mm256_min_epi32(m, _mm256_permute2x128_si256(m, m, 1));
    m = _mm256_min_epi32(m, _mm256_shuffle_epi32(m, 0x4E));
    return _mm256_min_epi32(m, _mm256_shuffle_epi32(m, 0xB1));
}

// Where each state (in its usual order) is in the registers, as lane
// permutations: of the first register, the ASCII state put in lane 0, then
// C40 and Text by pending count, by phases; of the second, X12 and EDIFACT by
// pending count, by position.
struct Orders {
    std::array<Lanes, PhaseCount> first;
    std::array<Lanes, PositionCount> second;
};
constexpr Orders MakeOrders()
{
    Orders o{};
    for (int phases = 0; phases < PhaseCount; ++phases)
        for (int p = 0; p < 3; ++p) {
            o.first[static_cast<std::size_t>(phases)][static_cast<std::size_t>(1 + p)] = 1 + Mod(phases / 3 - p, 3);
            o.first[static_cast<std::size_t>(phases)][static_cast<std::size_t>(4 + p)] = 4 + Mod(phases % 3 - p, 3);
        }
    for (int position = 0; position < PositionCount; ++position) {
        for (int p = 0; p < 3; ++p)
            o.second[static_cast<std::size_t>(position)][static_cast<std::size_t>(p)] = Mod(position % 3 - p, 3);
        for (int q = 0; q < 4; ++q)
            o.second[static_cast<std::size_t>(position)][static_cast<std::size_t>(3 + q)] =
                3 + Mod(position % 4 - q, 4);
    }
    return o;
}
alignas(32) constexpr Orders LaneOrders = MakeOrders();

// Eight lanes widened to 64 bits at `out`: the costs (Costs; Infinite for
// the unreached) or the packed states (Unreached for the unreached).
template <bool Costs> __attribute__((target("avx2"))) inline void Widen(__m256i r, std::int64_t* out)
{
    const __m256i unreached = _mm256_cmpgt_epi32(r, _mm256_set1_epi32(Unreached32 - 1));
    const __m256i value = Costs ? _mm256_srai_epi32(r, TagBits) : r;
    const __m256i never = _mm256_set1_epi64x(Costs ? Infinite : Unreached);
    for (int half = 0; half < 2; ++half) {
        const __m128i v = half ? _mm256_extracti128_si256(value, 1) : _mm256_castsi256_si128(value);
        const __m128i u = half ? _mm256_extracti128_si256(unreached, 1) : _mm256_castsi256_si128(unreached);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * half),
                            _mm256_blendv_epi8(_mm256_cvtepi32_epi64(v), never, _mm256_cvtepi32_epi64(u)));
    }
}

// The states in their usual order from the lanes at `phases` and
// `position`, widened, to out[0 .. StateCount - 1]; out holds PaddedStates.
template <bool Costs>
__attribute__((target("avx2"))) inline void InStateOrder(__m256i r0, __m256i r1, __m256i ascii, int phases,
                                                         int position, std::int64_t* out)
{
    const __m256i first = _mm256_permutevar8x32_epi32(_mm256_blend_epi32(r0, ascii, 1),
                                                      Load(LaneOrders.first[static_cast<std::size_t>(phases)]));
    const __m256i second = _mm256_permutevar8x32_epi32(r1, Load(LaneOrders.second[static_cast<std::size_t>(position)]));
    Widen<Costs>(first, out);
    Widen<Costs>(second, out + X12State); // over the first's last lane, which holds nothing
}

} // namespace

bool VectorsRun()
{
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

// The registers and counters of a vector stretch.
struct Programme::VectorLanes {
    __m256i r0, r1, ascii; // the ASCII state in every lane of `ascii`
    int phases = 0, position = 0;
    std::int32_t pairIn, pairNext;
    // Held apart: the stores to the links could otherwise alias them.
    const std::uint8_t* bytes;
    const CharacterClass* classes;
    std::uint8_t* links;
};

// One position: the latches, the links, a Base256 start, the snapshot of the
// last positions (`Keep`), the step, and the next position's ASCII state.
template <bool Keep>
__attribute__((target("avx2"), always_inline)) inline void Programme::VectorPosition(VectorLanes& v, int i)
{
    const Tables& t = VectorTables;
    const CharacterClass& k = v.classes[v.bytes[i]];
    const __m256i untag = _mm256_set1_epi32(~((1 << TagBits) - 1)), one = _mm256_set1_epi32(Pack32(1));
    const __m256i latch = _mm256_add_epi32(_mm256_and_si256(v.ascii, untag), one);
    const __m256i l0 = _mm256_add_epi32(latch, Load(t.latch0[static_cast<std::size_t>(v.phases)]));
    const __m256i l1 = _mm256_add_epi32(latch, Load(t.latch1[static_cast<std::size_t>(v.position)]));
    const int m0 = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(v.r0, l0)));
    const int m1 = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(v.r1, l1)));
    v.r0 = _mm256_min_epi32(v.r0, l0);
    v.r1 = _mm256_min_epi32(v.r1, l1);
    const std::int32_t a = _mm256_cvtsi256_si32(v.ascii);
    v.links[i] = static_cast<std::uint8_t>((a & 15) | t.latchBits0[static_cast<std::size_t>(m0)] |
                                           t.latchBits1[static_cast<std::size_t>(m1)]);
    if (k.extended || k.fnc1)
        Base256Start(i, a >> TagBits, k);
    if constexpr (Keep)
        InStateOrder<true>(v.r0, v.r1, v.ascii, v.phases, v.position,
                           last_[static_cast<std::size_t>(i - n_ + TailLength)].data());
    // The step over character i.
    const __m256i unreached = _mm256_set1_epi32(Unreached32);
    const auto step0 = static_cast<std::size_t>(k.vectorSteps + v.phases);
    const auto step1 = static_cast<std::size_t>(k.vectorCarried + v.position);
    v.r0 = _mm256_min_epi32(_mm256_add_epi32(v.r0, Load(t.step0[step0])), unreached);
    v.r1 = _mm256_min_epi32(_mm256_add_epi32(v.r1, Load(t.step1[step1])), unreached);
    v.phases = t.nextPhases[step0];
    v.position = v.position == PositionCount - 1 ? 0 : v.position + 1;
    // The arrivals at i + 1 beside the step in the ASCII lane, then the unlatches.
    v.pairIn = v.pairNext;
    const std::uint8_t next = Keep && i + 1 == n_ ? 0 : v.bytes[i + 1];
    // Without a branch: digits come and go as the data have them.
    const std::int32_t pair = -static_cast<std::int32_t>(k.digit & v.classes[next].digit);
    v.pairNext = (((a & ~15) + Pack32(1, FromPair)) & pair) | (Unreached32 & ~pair);
    std::int32_t arrival = v.pairIn;
    if (k.extended)
        arrival = std::min(arrival, To32(Base256Arrival(i + 1)));
    v.r0 = _mm256_min_epi32(v.r0, _mm256_blend_epi32(_mm256_set1_epi32(Never32), _mm256_set1_epi32(arrival), 1));
    v.ascii = Smallest(_mm256_add_epi32(v.r0, Load(t.unlatch0[static_cast<std::size_t>(v.phases)])),
                       _mm256_add_epi32(v.r1, Load(t.unlatch1[static_cast<std::size_t>(v.position)])));
}

__attribute__((target("avx2"))) int Programme::VectorStretch(int from, int to)
{
    // Into the lanes, the phases counted from 0 here.
    alignas(32) Lanes r0, r1;
    r0.fill(Unreached32);
    r1.fill(Unreached32);
    r0[0] = To32(states_.at[AsciiState]);
    for (int p = 0; p < 3; ++p) {
        r0[static_cast<std::size_t>(1 + Mod(-p, 3))] = To32(states_.at[static_cast<std::size_t>(C40State + p)]);
        r0[static_cast<std::size_t>(4 + Mod(-p, 3))] = To32(states_.at[static_cast<std::size_t>(TextState + p)]);
        r1[static_cast<std::size_t>(Mod(-p, 3))] = To32(states_.at[static_cast<std::size_t>(X12State + p)]);
    }
    for (int q = 0; q < 4; ++q)
        r1[static_cast<std::size_t>(3 + Mod(-q, 4))] = To32(states_.at[static_cast<std::size_t>(EdifactState + q)]);
    VectorLanes v{Load(r0),
                  Load(r1),
                  _mm256_set1_epi32(r0[0]),
                  0,
                  0,
                  To32(states_.pairIn),
                  To32(states_.pairNext),
                  in_.bytes.data(),
                  classes_,
                  links_};
    const int kept = std::max(from, std::min(to, n_ - TailLength));
    for (int i = from; i < kept; ++i)
        VectorPosition<false>(v, i);
    for (int i = kept; i < to; ++i)
        VectorPosition<true>(v, i);
    std::array<Packed, PaddedStates> at;
    InStateOrder<false>(v.r0, v.r1, v.ascii, v.phases, v.position, at.data());
    std::copy_n(at.begin(), StateCount, states_.at.begin());
    states_.pairIn = From32(v.pairIn);
    states_.pairNext = From32(v.pairNext);
    return to;
}

#else

bool VectorsRun()
{
    return false;
}

#endif

} // namespace ecc200::optimal
