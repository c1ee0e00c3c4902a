// The forward pass of the optimal encoder's programme (programme.h).
#include "encodation/optimal/programme.h"

#include "encodation/c40_text.h"

#include <algorithm>

namespace ecc200::optimal {

namespace {

constexpr int TripletAdd(int p, int v) // codewords v values add to a triplet with p pending
{
    return 2 * ((p + v) / 3);
}

constexpr TripletStep TripletStepOf(int v)
{
    return {{static_cast<std::uint8_t>(TripletAdd(0, v)), static_cast<std::uint8_t>(TripletAdd(1, v)),
             static_cast<std::uint8_t>(TripletAdd(2, v))},
            static_cast<std::uint8_t>(v % 3)};
}

constexpr CharacterClass ClassOf(int c, bool fnc1)
{
    if (fnc1) // Shift 2 27 in C40 and Text, ASCII 232
        return {TripletStepOf(2), TripletStepOf(2), 1, false, false, false, false, true};
    const auto byte = static_cast<std::uint8_t>(c);
    const int low = c & 0x7F;
    const bool digit = low >= '0' && low <= '9';
    const bool extended = c > 127;
    const auto values = [&](bool text) {
        const bool letter = text ? (low >= 'a' && low <= 'z') : (low >= 'A' && low <= 'Z');
        const int basic = low == ' ' || digit || letter ? 1 : 2;
        return TripletStepOf(extended ? basic + 2 : basic);
    };
    return {values(false),
            values(true),
            static_cast<std::uint8_t>(extended ? 2 : 1),
            X12Value(byte) >= 0,
            EdifactValue(byte) >= 0,
            !extended && digit,
            extended,
            false};
}

constexpr std::array<CharacterClass, 256> ClassesOf(bool gs1)
{
    std::array<CharacterClass, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = ClassOf(c, gs1 && c == GroupSeparator);
    return table;
}

constexpr int Next3(int phase)
{
    return phase == 2 ? 0 : phase + 1;
}
constexpr int Previous3(int phase)
{
    return phase == 0 ? 2 : phase - 1;
}

// A character's codewords to the three lanes from `first` of a triplet
// scheme whose running count is `phase` (mod 3): the lane of that phase has
// nothing pending.
inline void StepTriplets(Value* lanes, int& phase, const TripletStep& step)
{
    lanes[phase] += step.add[0];
    lanes[Previous3(phase)] += step.add[1];
    lanes[Next3(phase)] += step.add[2];
    phase += step.shift;
    if (phase >= 3)
        phase -= 3;
}

inline void Relax(Value& best, std::uint8_t& link, Value cost, int lane)
{
    if (cost < best) {
        best = cost;
        link = static_cast<std::uint8_t>(lane);
    }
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

// The ASCII state's arrivals at j: a digit pair from j - 2 first, a step from
// j - 1, then the Base256 runs ending at j (only after a byte 128..255),
// then the unlatches. Ties keep the first.
inline void Programme::Arrive(int j, bool afterExtended)
{
    Value& ascii = lanes_[AsciiLane];
    ascii = pairIn_;
    link_ = Link(AsciiLane, Arrival::Pair);
    if (stepIn_ < ascii) {
        ascii = stepIn_;
        link_ = Link(AsciiLane, Arrival::Step);
    }
    if (afterExtended && base256_)
        Base256Arrival(j);
    Unlatch();
}

void Runs::Retire(int j)
{
    const int longest = j - Base256ShortLength - 1;
    for (; tail != head && starts[head & 255] <= longest; ++head)
        if (keys[head & 255] < longKey) {
            longKey = keys[head & 255];
            longStart = starts[head & 255];
        }
}

inline void Programme::Base256Arrival(int j)
{
    Runs& r = runs_;
    Value& ascii = lanes_[AsciiLane];
    r.Retire(j);
    if (r.tail != r.head && r.keys[r.head & 255] + j + 2 < ascii) {
        ascii = r.keys[r.head & 255] + j + 2;
        link_ = Link(AsciiLane, Arrival::Run);
        runStart_ = r.starts[r.head & 255];
    }
    if (r.longStart >= 0 && r.longKey + j + 3 < ascii) {
        ascii = r.longKey + j + 3;
        link_ = Link(AsciiLane, Arrival::Run);
        runStart_ = static_cast<std::uint16_t>(r.longStart);
    }
}

// Every scheme back to ASCII at the position, from the states before its
// latches: C40, Text, X12 at a triplet boundary; C40 and Text with two values
// pending, Shift 1 completing the triplet; EDIFACT with 0..3 values pending.
inline void Programme::Unlatch()
{
    Value& ascii = lanes_[AsciiLane];
    const auto unlatch = [&](int lane, int codewords) {
        Relax(ascii, link_, lanes_[static_cast<std::size_t>(lane)] + codewords, lane);
    };
    unlatch(C40Lane + c40Phase_, 1);
    unlatch(TextLane + textPhase_, 1);
    if (x12Alive_)
        unlatch(X12Lane + x12Phase_, 1);
    unlatch(C40Lane + Next3(c40Phase_), 3);
    unlatch(TextLane + Next3(textPhase_), 3);
    if (edifactAlive_)
        for (int k = 0; k < 4; ++k)
            unlatch(EdifactLane + ((edifactPhase_ - k) & 3), EdifactUnlatchCodewords(k));
}

// A latch pays only before a character the scheme carries. Records the links.
inline void Programme::Latch(int i, const CharacterClass& k)
{
    const Value cost = lanes_[AsciiLane] + 1;
    unsigned latched = 0;
    const auto latch = [&](int lane) {
        Value& state = lanes_[static_cast<std::size_t>(lane)];
        if (cost < state) {
            state = cost;
            latched |= 1U << lane;
        }
    };
    if (allowed_[0])
        latch(C40Lane + c40Phase_);
    if (allowed_[1])
        latch(TextLane + textPhase_);
    if (k.x12 && allowed_[2]) {
        latch(X12Lane + x12Phase_);
        x12Alive_ = true;
    }
    if (k.edifact && allowed_[3]) {
        latch(EdifactLane + edifactPhase_);
        edifactAlive_ = true;
    }
    links_[i] = link_;
    latches_[i] = static_cast<std::uint16_t>(latched);
    starts_[i] = runStart_;
}

// A Base256 run may start at i, once its ASCII state is final; none holds FNC1.
inline void Programme::Base256Start(int i, const CharacterClass& k)
{
    Runs& r = runs_;
    if (k.fnc1) {
        r.head = r.tail;
        r.longKey = Infinite;
        r.longStart = -1;
    }
    const Value ascii = lanes_[AsciiLane];
    if (k.fnc1 || !(k.extended || anyRun_) || ascii >= Reach)
        return;
    const Value key = ascii - i;
    while (r.tail != r.head && r.keys[(r.tail - 1) & 255] >= key)
        --r.tail;
    r.keys[r.tail & 255] = key;
    r.starts[r.tail++ & 255] = static_cast<std::uint16_t>(i);
}

inline void Programme::Step(int i, const CharacterClass& k)
{
    StepTriplets(&lanes_[C40Lane], c40Phase_, k.c40);
    StepTriplets(&lanes_[TextLane], textPhase_, k.text);
    // The lane completing its group: two values pending in X12, three in EDIFACT.
    if (!k.x12) {
        if (x12Alive_)
            std::fill_n(&lanes_[X12Lane], 3, Infinite);
        x12Alive_ = false;
    } else if (x12Alive_) {
        lanes_[static_cast<std::size_t>(X12Lane + Next3(x12Phase_))] += 2;
    }
    x12Phase_ = Next3(x12Phase_);
    if (!k.edifact) {
        if (edifactAlive_)
            std::fill_n(&lanes_[EdifactLane], 4, Infinite);
        edifactAlive_ = false;
    } else if (edifactAlive_) {
        lanes_[static_cast<std::size_t>(EdifactLane + ((edifactPhase_ + 1) & 3))] += EdifactQuadrupletCodewords;
    }
    edifactPhase_ = (edifactPhase_ + 1) & 3;
    const Value ascii = lanes_[AsciiLane];
    const Value penalty = AsciiPenalty(i);
    stepIn_ = ascii + k.ascii + penalty;
    pairIn_ = pairNext_;
    pairNext_ = k.digit && i + 1 < n_ && ClassAt(i + 1).digit ? ascii + 1 + penalty + AsciiPenalty(i + 1) : Infinite;
}

void Programme::KillSchemes()
{
    std::fill(lanes_.begin() + 1, lanes_.end(), Infinite);
    x12Alive_ = edifactAlive_ = false;
}

// The states at i in the usual order, after its latches, and their lanes.
void Programme::Snapshot(int i)
{
    const auto at = static_cast<std::size_t>(i - n_ + TailLength);
    auto& lanes = lastLanes_[at];
    lanes[AsciiState] = AsciiLane;
    for (int p = 0; p < 3; ++p) {
        lanes[static_cast<std::size_t>(C40State + p)] = static_cast<std::uint8_t>(C40Lane + (c40Phase_ - p + 3) % 3);
        lanes[static_cast<std::size_t>(TextState + p)] = static_cast<std::uint8_t>(TextLane + (textPhase_ - p + 3) % 3);
        lanes[static_cast<std::size_t>(X12State + p)] = static_cast<std::uint8_t>(X12Lane + (x12Phase_ - p + 3) % 3);
    }
    for (int q = 0; q < 4; ++q)
        lanes[static_cast<std::size_t>(EdifactState + q)] =
            static_cast<std::uint8_t>(EdifactLane + ((edifactPhase_ - q) & 3));
    for (int state = 0; state < StateCount; ++state)
        last_[at][static_cast<std::size_t>(state)] = lanes_[lanes[static_cast<std::size_t>(state)]];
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
struct Programme::Skip {
    int at, to;
    bool digits;
};

Programme::Skip Programme::NextSkip(int from) const
{
    if (forced_ != Forced::None)
        return {n_, n_, false};
    // 1 for a digit, 2 for a byte 128..255 (GS, FNC1 or not, is neither).
    static constexpr std::array<std::uint8_t, 256> Kinds = [] {
        std::array<std::uint8_t, 256> kinds{};
        for (int c = 0; c < 256; ++c)
            kinds[static_cast<std::size_t>(c)] = c >= '0' && c <= '9' ? 1 : c > 127 ? 2 : 0;
        return kinds;
    }();
    const std::uint8_t* bytes = in_.bytes.data();
    for (int i = from; i < n_;) {
        const std::uint8_t k = Kinds[bytes[i]];
        int j = i + 1;
        while (j < n_ && Kinds[bytes[j]] == k)
            ++j;
        if (k != 0 && j - i >= LongRun)
            return {i + RunMargin, j - RunMargin, k == 1};
        i = j;
    }
    return {n_, n_, false};
}

int Programme::StepOverDigits(int p, int q)
{
    links_[p] = link_;
    latches_[p] = 0;
    KillSchemes();
    runs_.head = runs_.tail;
    runs_.longKey = Infinite;
    runs_.longStart = -1;
    // ASCII alone: each position from a pair two before or a step one before.
    Value before = lanes_[AsciiLane], pairIn = pairNext_;
    for (int j = p + 1; j < q; ++j) {
        Value a = pairIn;
        std::uint8_t link = Link(AsciiLane, Arrival::Pair);
        if (before + 1 < a) {
            a = before + 1;
            link = Link(AsciiLane, Arrival::Step);
        }
        links_[j] = link;
        pairIn = before + 1;
        before = a;
    }
    stepIn_ = before + 1;
    pairIn_ = pairIn;
    pairNext_ = before + 1;
    c40Phase_ = (c40Phase_ + q - p) % 3;
    textPhase_ = (textPhase_ + q - p) % 3;
    x12Phase_ = (x12Phase_ + q - p) % 3;
    edifactPhase_ = (edifactPhase_ + q - p) & 3;
    Arrive(q, false);
    return q;
}

int Programme::StepOverBytes(int p, int q)
{
    links_[p] = link_;
    latches_[p] = 0;
    starts_[p] = runStart_;
    Base256Start(p, ClassAt(p));
    KillSchemes();
    for (int j = p; j < q; ++j) {
        const CharacterClass& k = ClassAt(j);
        c40Phase_ = (c40Phase_ + k.c40.shift) % 3;
        textPhase_ = (textPhase_ + k.text.shift) % 3;
    }
    x12Phase_ = (x12Phase_ + q - p) % 3;
    edifactPhase_ = (edifactPhase_ + q - p) & 3;
    stepIn_ = pairIn_ = pairNext_ = Infinite;
    Arrive(q, true);
    return q;
}

Programme::Programme(const Characters& in, Forced forced, int start, bool endOfData)
    : in_(in), classes_(in.fnc1 ? Gs1ByteClasses.data() : ByteClasses.data()), n_(in.size()), forced_(forced),
      start_(start), endOfData_(endOfData)
{
    static_assert(sizeof(PlannedSegment) == 6);
    const auto cells = static_cast<std::size_t>(n_ + 1);
    std::byte* work = shortWork_.data();
    if (n_ > ShortInput) {
        longWork_ = std::make_unique_for_overwrite<std::byte[]>(cells * WorkPerPosition);
        work = longWork_.get();
    }
    plan_ = reinterpret_cast<PlannedSegment*>(work);
    latches_ = reinterpret_cast<std::uint16_t*>(work + cells * sizeof(PlannedSegment));
    starts_ = latches_ + cells;
    links_ = reinterpret_cast<std::uint8_t*>(starts_ + cells);
    base256_ = forced == Forced::None || forced == Forced::Base256;
    anyRun_ = forced == Forced::Base256;
    allowed_ = {forced == Forced::None || forced == Forced::C40, forced == Forced::None || forced == Forced::Text,
                forced == Forced::None || forced == Forced::X12, forced == Forced::None || forced == Forced::Edifact};
    KillSchemes();
}

void Programme::Run()
{
    stepIn_ = start_;
    Arrive(0, false);
    link_ = Link(AsciiLane, Arrival::None);
    const int tail = std::max(0, n_ - TailLength);
    int i = 0;
    while (i < tail) {
        const Skip skip = NextSkip(i);
        for (const int stop = std::min(skip.at, tail); i < stop;) {
            const CharacterClass& k = ClassAt(i);
            Latch(i, k);
            if (base256_)
                Base256Start(i, k);
            Step(i, k);
            Arrive(++i, k.extended || anyRun_);
        }
        if (i == skip.at)
            i = skip.digits ? StepOverDigits(skip.at, skip.to) : StepOverBytes(skip.at, skip.to);
    }
    for (; i < n_;) {
        const CharacterClass& k = ClassAt(i);
        Latch(i, k);
        Snapshot(i);
        if (base256_)
            Base256Start(i, k);
        Step(i, k);
        Arrive(++i, k.extended || anyRun_);
    }
    links_[n_] = link_;
    latches_[n_] = 0;
    starts_[n_] = runStart_;
    runs_.Retire(n_); // for the run to the end of the symbol, whatever its last byte
    Snapshot(n_);
    Conclude();
}

} // namespace ecc200::optimal
