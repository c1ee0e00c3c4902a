#include "encodation/optimal/text.h"

#include "encodation/charsets/character_sets.h"
#include "encodation/message_header.h"
#include "encodation/optimal/programme.h"

#include <algorithm>
#include <memory>

namespace ecc200 {

namespace {

using optimal::Final;
using optimal::Packed;
using optimal::Programme;

// One character set's bytes of the text and its programme. The default lane
// is ISO/IEC 8859-1 without a designator, from the start only.
struct Lane {
    CharacterSet set;
    bool designated;
    // The set's bytes of the text, and one byte (never stepped) for each
    // character it lacks, so that the lane's lives before and after such a
    // character keep their links apart.
    std::vector<std::uint8_t> bytes;
    std::vector<int> at;       // the position in `bytes` of each boundary between characters
    std::vector<bool> carries; // each character's bytes are in `bytes`
    std::unique_ptr<Programme> programme;
    bool alive = false;

    int Eci() const { return designated ? InfoOf(set).eci : NoEci; }
};

Lane MakeLane(CharacterSet set, bool designated, std::span<const char32_t> codes)
{
    Lane lane{set, designated, {}, {}, {}, nullptr};
    lane.at.reserve(codes.size() + 1);
    lane.carries.reserve(codes.size());
    for (const char32_t c : codes) {
        lane.at.push_back(static_cast<int>(lane.bytes.size()));
        std::uint8_t bytes[4];
        const int n = designated || c < 0x100 ? EncodeCodePoint(set, c, bytes) : 0;
        lane.carries.push_back(n > 0);
        if (n == 0)
            bytes[0] = 0;
        lane.bytes.insert(lane.bytes.end(), bytes, bytes + std::max(n, 1));
    }
    lane.at.push_back(static_cast<int>(lane.bytes.size()));
    return lane;
}

// The default lane, then a lane for each set the encoder may choose that
// carries some character of the text beyond ASCII.
std::vector<Lane> MakeLanes(std::span<const char32_t> codes)
{
    std::vector<Lane> lanes;
    lanes.push_back(MakeLane(CharacterSet::Iso8859_1, false, codes));
    for (const CharacterSetInfo& info : CharacterSets) {
        std::uint8_t bytes[4];
        if (info.chosen && std::any_of(codes.begin(), codes.end(), [&](char32_t c) {
                return c >= 0x80 && EncodeCodePoint(info.set, c, bytes) > 0;
            }))
            lanes.push_back(MakeLane(info.set, true, codes));
    }
    return lanes;
}

struct Boundary {
    Packed ascii;
    int lane; // the lane with the cheapest ASCII state there, -1 for none
};

// Every lane character by character, the switches at each boundary.
std::vector<Boundary> Forward(std::vector<Lane>& lanes, int start, bool endOfData)
{
    const std::size_t m = lanes[0].carries.size();
    for (Lane& lane : lanes) {
        lane.programme = std::make_unique<Programme>(Characters{lane.bytes}, Forced::None, lane.designated ? 0 : start,
                                                     endOfData, OptimalKernel::Portable);
        lane.alive = !lane.designated;
        if (lane.designated)
            lane.programme->Reset(0);
    }
    std::vector<Boundary> boundaries(m + 1, Boundary{optimal::Unreached, -1});
    for (std::size_t k = 0;; ++k) {
        Boundary& b = boundaries[k];
        for (std::size_t l = 0; l < lanes.size(); ++l)
            if (lanes[l].alive && lanes[l].programme->Ascii() < b.ascii)
                b = {lanes[l].programme->Ascii(), static_cast<int>(l)};
        if (k == m)
            break;
        for (Lane& lane : lanes) {
            if (!lane.designated || !lane.carries[k] || b.lane < 0)
                continue;
            if (!lane.alive)
                lane.programme->Reset(lane.at[k]);
            lane.alive = true;
            lane.programme->Inject(b.ascii, EciCodewords(lane.Eci()));
        }
        for (Lane& lane : lanes) {
            if (lane.alive && lane.carries[k])
                lane.programme->Advance(lane.at[k], lane.at[k + 1]);
            else if (lane.alive)
                lane.programme->Stop(lane.at[k]);
            lane.alive = lane.alive && lane.carries[k];
        }
    }
    for (Lane& lane : lanes)
        if (lane.alive)
            lane.programme->Finish();
    return boundaries;
}

// One stretch of the path: a lane's plan, copied out of its programme.
struct Stretch {
    std::size_t lane;
    std::vector<PlannedSegment> plan;
};

// The path back from the lane and ending chosen, stretch by stretch.
std::vector<Stretch> Back(std::vector<Lane>& lanes, const std::vector<Boundary>& boundaries, std::size_t lane, Final f)
{
    std::vector<Stretch> stretches;
    for (;;) {
        int entered = -1;
        const std::span<const PlannedSegment> plan = lanes[lane].programme->Plan(f, &entered);
        stretches.push_back({lane, {plan.begin(), plan.end()}});
        if (entered < 0)
            break;
        // The boundary of the switch.
        const Lane& l = lanes[lane];
        const auto k = static_cast<std::size_t>(std::lower_bound(l.at.begin(), l.at.end(), entered) - l.at.begin());
        lane = static_cast<std::size_t>(boundaries[k].lane);
        f = Final{optimal::CostOf(boundaries[k].ascii), 0, optimal::Ending::InState, lanes[lane].at[k],
                  optimal::AsciiState};
    }
    std::reverse(stretches.begin(), stretches.end());
    return stretches;
}

// The offset in the text's UTF-8 of the character holding byte `position` of a lane.
std::uint32_t OffsetOf(const Lane& lane, const TextCharacters& text, int position, bool end)
{
    const auto it = std::upper_bound(lane.at.begin(), lane.at.end(), end ? position - 1 : position);
    const auto k = static_cast<std::size_t>(it - lane.at.begin()) - 1;
    return text.offsets[end ? k + 1 : k];
}

bool Write(const std::vector<Lane>& lanes, const std::vector<Stretch>& stretches, const TextCharacters& text,
           int capacity, bool endOfData, std::vector<std::uint8_t>& out, std::vector<Segment>* segments)
{
    for (const Stretch& s : stretches) {
        const Lane& lane = lanes[s.lane];
        if (lane.designated)
            AppendEci(lane.Eci(), out);
        const std::size_t first = segments ? segments->size() : 0;
        if (!WritePlan({lane.bytes}, s.plan, capacity, endOfData && &s == &stretches.back(), out, segments))
            return false;
        for (std::size_t i = first; segments && i < segments->size(); ++i) {
            Segment& segment = (*segments)[i];
            segment.inputBegin = static_cast<int>(OffsetOf(lane, text, segment.inputBegin, false));
            segment.inputEnd = static_cast<int>(OffsetOf(lane, text, segment.inputEnd, true));
            segment.eci = lane.Eci();
        }
    }
    return true;
}

} // namespace

OptimalResult AppendOptimalText(const TextCharacters& text, std::span<const int> capacities,
                                std::vector<std::uint8_t>& out, std::vector<Segment>* segments, bool endOfData)
{
    std::vector<Lane> lanes = MakeLanes(text.codes);
    const std::vector<Boundary> boundaries = Forward(lanes, static_cast<int>(out.size()), endOfData);
    const std::size_t prefix = out.size();
    const std::size_t firstSegment = segments ? segments->size() : 0;
    for (std::size_t index = 0; index < capacities.size(); ++index) {
        const int capacity = capacities[index];
        Final best;
        std::size_t lane = 0;
        for (std::size_t l = 0; l < lanes.size(); ++l)
            if (lanes[l].alive)
                if (const Final f = lanes[l].programme->Best(capacity); f.cost < best.cost) {
                    best = f;
                    lane = l;
                }
        if (best.cost >= optimal::Reach)
            continue;
        out.resize(prefix);
        if (segments)
            segments->resize(firstSegment);
        if (Write(lanes, Back(lanes, boundaries, lane, best), text, capacity, endOfData, out, segments))
            return {static_cast<int>(index), static_cast<int>(out.size())};
    }
    out.resize(prefix);
    if (segments)
        segments->resize(firstSegment);
    return {};
}

} // namespace ecc200
