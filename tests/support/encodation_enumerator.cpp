#include "support/encodation_enumerator.h"

#include "support/codeword_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <unordered_set>
#include <vector>

namespace ecc200::test {

namespace {

// ASCII codewords (ISO/IEC 16022 Table 2).
constexpr int LatchC40 = 230, LatchBase256 = 231, UpperShift = 235, LatchX12 = 238, LatchText = 239, LatchEdifact = 240,
              Unlatch = 254, Pad = 129;
constexpr int EdifactUnlatch = 31;

enum class Mode : std::uint8_t { Ascii, C40, Text, X12, Edifact };

bool Digit(int c)
{
    return c >= '0' && c <= '9';
}

// C40 / Text values of one byte (Table 5 and 6), Upper Shift included.
void TripletValues(int c, bool text, std::vector<int>& v)
{
    if (c >= 128) {
        v.push_back(1);
        v.push_back(30);
        c -= 128;
    }
    const bool capital = c >= 'A' && c <= 'Z', small = c >= 'a' && c <= 'z';
    if (c == ' ') {
        v.push_back(3);
    } else if (Digit(c)) {
        v.push_back(c - '0' + 4);
    } else if (text ? small : capital) {
        v.push_back(c - (text ? 'a' : 'A') + 14);
    } else if (c < 32) {
        v.insert(v.end(), {0, c});
    } else if (c <= '/') {
        v.insert(v.end(), {1, c - '!'});
    } else if (c <= '@') {
        v.insert(v.end(), {1, c - ':' + 15});
    } else if (c >= '[' && c <= '_') {
        v.insert(v.end(), {1, c - '[' + 22});
    } else if (c == '`') {
        v.insert(v.end(), {2, 0});
    } else if (text ? capital : small) {
        v.insert(v.end(), {2, c - (text ? 'A' : 'a') + 1});
    } else {
        v.insert(v.end(), {2, c - '{' + 27});
    }
}

int X12Of(int c)
{
    if (c == '\r' || c == '*' || c == '>' || c == ' ')
        return c == '\r' ? 0 : c == '*' ? 1 : c == '>' ? 2 : 3;
    if (Digit(c))
        return c - '0' + 4;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 14;
    return -1;
}

int Random255(int value, int position)
{
    const int t = value + (149 * position) % 255 + 1;
    return t <= 255 ? t : t - 256;
}

constexpr int EciCodeword = 241;

struct Search {
    std::span<const std::uint8_t> in;
    int capacity;
    std::vector<std::uint8_t> words;
    std::unordered_set<std::uint64_t> seen;
    int best = INT_MAX;
    int unreadable = 0;
    // The pieces of a message: where each begins in `in`, and its ECI (-1: none).
    std::vector<int> starts{0};
    std::vector<int> ecis{-1};

    int n() const { return static_cast<int>(in.size()); }
    // The piece beginning at pos, -1 for none; where the piece holding pos ends.
    int PieceAt(int pos) const
    {
        const auto it = std::find(starts.begin(), starts.end(), pos);
        return it == starts.end() || pos == n() ? -1 : static_cast<int>(it - starts.begin());
    }
    bool Boundary(int pos) const { return PieceAt(pos) >= 1; }
    int End(int pos) const
    {
        const auto it = std::upper_bound(starts.begin(), starts.end(), pos);
        return it == starts.end() ? n() : *it;
    }
    int size() const { return static_cast<int>(words.size()); }
    int room() const { return capacity - size(); }

    bool Seen(int pos, Mode mode, const std::vector<int>& pending, int flags)
    {
        std::uint64_t key = static_cast<std::uint64_t>(pos);
        key = key << 3 | static_cast<std::uint64_t>(mode);
        key = key << 3 | pending.size();
        for (const int v : pending)
            key = key << 6 | static_cast<std::uint64_t>(v);
        key = key << 12 | static_cast<std::uint64_t>(size());
        key = key << 2 | static_cast<std::uint64_t>(flags);
        return !seen.insert(key).second;
    }

    template <class F> void With(std::initializer_list<int> codewords, F next)
    {
        const std::size_t mark = words.size();
        for (const int c : codewords)
            words.push_back(static_cast<std::uint8_t>(c));
        next();
        words.resize(mark);
    }

    // Every designator where its piece begins, and nowhere else.
    bool EcisRead(const DecodedData& decoded) const
    {
        std::vector<std::pair<std::size_t, int>> expected, read;
        for (std::size_t p = 0; p < starts.size(); ++p)
            if (ecis[p] >= 0)
                expected.emplace_back(static_cast<std::size_t>(starts[p]), ecis[p]);
        for (const Eci& e : decoded.ecis)
            read.emplace_back(e.at, e.value);
        return expected == read;
    }

    void Finish()
    {
        std::vector<std::uint8_t> padded = words;
        for (int p = size() + 1; p <= capacity; ++p) {
            const int r = Pad + (149 * p) % 253 + 1;
            padded.push_back(static_cast<std::uint8_t>(p == size() + 1 ? Pad : r <= 254 ? r : r - 254));
        }
        const bool designated = std::any_of(ecis.begin(), ecis.end(), [](int e) { return e >= 0; });
        const auto decoded = designated ? DecodeMessageCodewords(padded) : DecodeDataCodewords(padded);
        if (decoded && std::equal(decoded->bytes.begin(), decoded->bytes.end(), in.begin(), in.end()) &&
            decoded->dataCodewords == size() && (!designated || EcisRead(*decoded)))
            best = std::min(best, size());
        else
            ++unreadable;
    }

    // `designated`: the designator of a piece beginning at pos is written
    // (a scheme latched there and left with no character taken keeps it).
    void Ascii(int pos, bool silent, bool designated = false);
    void Base256(int pos);
    void Triplets(int pos, Mode mode, std::vector<int> pending, bool padded, bool designated = false);
    void Edifact(int pos, std::vector<int> pending, bool designated = false);
};

void Search::Ascii(int pos, bool silent, bool designated)
{
    if (room() < 0 || Seen(pos, Mode::Ascii, {}, (silent ? 1 : 0) | (designated ? 2 : 0)))
        return;
    if (const int p = PieceAt(pos); p >= 0 && ecis[static_cast<std::size_t>(p)] >= 0 && !designated) {
        With({EciCodeword, ecis[static_cast<std::size_t>(p)] + 1}, [&] { Ascii(pos, silent, true); });
        return; // a piece's designator first (values 0..126, one codeword)
    }
    if (pos == n()) {
        Finish();
        return;
    }
    const int c = in[pos];
    if (c < 128)
        With({c + 1}, [&] { Ascii(pos + 1, silent); });
    else
        With({UpperShift, c - 127}, [&] { Ascii(pos + 1, silent); });
    if (pos + 1 < End(pos) && Digit(c) && Digit(in[pos + 1]))
        With({130 + (c - '0') * 10 + (in[pos + 1] - '0')}, [&] { Ascii(pos + 2, silent); });
    if (silent)
        return; // the symbol is all but full
    With({LatchC40}, [&] { Triplets(pos, Mode::C40, {}, false, designated); });
    With({LatchText}, [&] { Triplets(pos, Mode::Text, {}, false, designated); });
    With({LatchX12}, [&] { Triplets(pos, Mode::X12, {}, false, designated); });
    With({LatchEdifact}, [&] { Edifact(pos, {}, designated); });
    Base256(pos);
}

void Search::Base256(int pos)
{
    const std::size_t mark = words.size();
    for (int length = 1; pos + length <= End(pos) && size() + length + 1 <= capacity; ++length) {
        for (int form = 0; form < 3; ++form) { // short length, long length, length 0 to the end
            if ((form == 0 && length > 249) || (form == 1 && length < 250) || (form == 2 && pos + length != n()))
                continue;
            words.push_back(LatchBase256);
            if (form == 0) {
                words.push_back(static_cast<std::uint8_t>(Random255(length, size() + 1)));
            } else if (form == 1) {
                words.push_back(static_cast<std::uint8_t>(Random255(length / 250 + 249, size() + 1)));
                words.push_back(static_cast<std::uint8_t>(Random255(length % 250, size() + 1)));
            } else {
                words.push_back(static_cast<std::uint8_t>(Random255(0, size() + 1)));
            }
            for (int i = 0; i < length; ++i)
                words.push_back(static_cast<std::uint8_t>(Random255(in[pos + i], size() + 1)));
            if (form != 2 || size() == capacity)
                Ascii(pos + length, form == 2);
            words.resize(mark);
        }
    }
}

void Search::Triplets(int pos, Mode mode, std::vector<int> pending, bool padded, bool designated)
{
    if (room() < 0 || Seen(pos, mode, pending, (padded ? 1 : 0) | (designated ? 2 : 0)))
        return;
    if (pending.empty()) {
        With({Unlatch}, [&] { Ascii(pos, false, designated); });
        if (room() <= 1)
            Ascii(pos, true, designated); // one codeword left is read as ASCII
    }
    if (padded || pos == n() || Boundary(pos))
        return;
    if (pending.size() == 2 && mode != Mode::X12) {
        const int packed = 1600 * pending[0] + 40 * pending[1] + 1;
        With({packed / 256, packed % 256}, [&] { Triplets(pos, mode, {}, true); });
    }
    std::vector<int> values = pending;
    if (mode == Mode::X12) {
        if (X12Of(in[pos]) < 0)
            return;
        values.push_back(X12Of(in[pos]));
    } else {
        TripletValues(in[pos], mode == Mode::Text, values);
    }
    const std::size_t mark = words.size();
    std::size_t v = 0;
    for (; values.size() - v >= 3; v += 3) {
        const int packed = 1600 * values[v] + 40 * values[v + 1] + values[v + 2] + 1;
        words.push_back(static_cast<std::uint8_t>(packed / 256));
        words.push_back(static_cast<std::uint8_t>(packed % 256));
    }
    Triplets(pos + 1, mode, std::vector<int>(values.begin() + static_cast<std::ptrdiff_t>(v), values.end()), false);
    words.resize(mark);
}

void Search::Edifact(int pos, std::vector<int> pending, bool designated)
{
    if (room() < 0 || Seen(pos, Mode::Edifact, pending, designated ? 2 : 0))
        return;
    if (room() >= 3) { // the unlatch value, then zero bits to the end of its codeword
        std::vector<int> values = pending;
        values.push_back(EdifactUnlatch);
        std::uint32_t bits = 0;
        for (const int v : values)
            bits = bits << 6 | static_cast<std::uint32_t>(v);
        const int bitCount = 6 * static_cast<int>(values.size());
        bits <<= 24 - bitCount;
        const std::size_t mark = words.size();
        for (int b = 0; b < (bitCount + 7) / 8; ++b)
            words.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * b)));
        Ascii(pos, false, designated);
        words.resize(mark);
    }
    if (pending.empty() && room() <= 2)
        Ascii(pos, true, designated); // fewer than three codewords left are read as ASCII
    if (pos == n() || Boundary(pos) || in[pos] < 32 || in[pos] > 94)
        return;
    pending.push_back(in[pos] & 0x3F);
    if (pending.size() < 4) {
        Edifact(pos + 1, pending);
        return;
    }
    const std::uint32_t bits =
        static_cast<std::uint32_t>(pending[0] << 18 | pending[1] << 12 | pending[2] << 6 | pending[3]);
    With({static_cast<int>(bits >> 16), static_cast<int>(bits >> 8 & 0xFF), static_cast<int>(bits & 0xFF)},
         [&] { Edifact(pos + 1, {}); });
}

} // namespace

Smallest SmallestEncodation(std::span<const std::uint8_t> bytes, std::span<const int> capacities)
{
    const MessagePiece whole[] = {{-1, bytes}};
    return SmallestMessageEncodation(whole, capacities);
}

Smallest SmallestMessageEncodation(std::span<const MessagePiece> pieces, std::span<const int> capacities)
{
    std::vector<std::uint8_t> bytes;
    std::vector<int> starts, ecis;
    for (const MessagePiece& piece : pieces) {
        starts.push_back(static_cast<int>(bytes.size()));
        ecis.push_back(piece.eci);
        bytes.insert(bytes.end(), piece.bytes.begin(), piece.bytes.end());
    }
    Smallest result;
    for (std::size_t i = 0; i < capacities.size(); ++i) {
        Search search{.in = bytes, .capacity = capacities[i], .words = {}, .seen = {}, .starts = starts, .ecis = ecis};
        search.Ascii(0, false);
        result.unreadable += search.unreadable;
        if (search.best != INT_MAX) {
            result.capacityIndex = static_cast<int>(i);
            result.codewords = search.best;
            return result;
        }
    }
    return result;
}

} // namespace ecc200::test
