// SmallestTextEncodation (support/encodation_enumerator.h): every split of
// the text into stretches, every set for each, every encodation of each.
#include "encodation/charsets/character_sets.h"
#include "support/encodation_enumerator.h"

#include <algorithm>
#include <vector>

namespace ecc200::test {

namespace {

struct Way {
    int eci; // -1: ISO/IEC 8859-1 without a designator
    std::vector<std::uint8_t> bytes;
};

// The ways to write text[begin, end): without a designator (the first
// stretch, every character below 0x100), and in each set that carries it;
// sets that give the same bytes are one way (every designator here is two
// codewords).
std::vector<Way> WaysOf(std::span<const char32_t> text, std::size_t begin, std::size_t end)
{
    std::vector<Way> ways;
    const auto bytesIn = [&](CharacterSet set, bool designated, std::vector<std::uint8_t>& bytes) {
        for (std::size_t k = begin; k < end; ++k) {
            std::uint8_t out[4];
            const int n = designated || text[k] < 0x100 ? EncodeCodePoint(set, text[k], out) : 0;
            if (n == 0)
                return false;
            bytes.insert(bytes.end(), out, out + n);
        }
        return true;
    };
    if (std::vector<std::uint8_t> bytes; begin == 0 && bytesIn(CharacterSet::Iso8859_1, false, bytes))
        ways.push_back({-1, bytes});
    for (const CharacterSetInfo& info : CharacterSets) {
        std::vector<std::uint8_t> bytes;
        if (!info.chosen || !bytesIn(info.set, true, bytes))
            continue;
        if (std::none_of(ways.begin(), ways.end(), [&](const Way& w) { return w.eci >= 0 && w.bytes == bytes; }))
            ways.push_back({info.eci, bytes});
    }
    return ways;
}

struct Enumeration {
    std::span<const char32_t> text;
    std::span<const int> capacities;
    std::vector<Way> chosen;
    Smallest best;

    void From(std::size_t begin)
    {
        if (begin == text.size()) {
            std::vector<MessagePiece> pieces;
            for (const Way& w : chosen)
                pieces.push_back({w.eci, w.bytes});
            const Smallest s = SmallestMessageEncodation(pieces, capacities);
            best.unreadable += s.unreadable;
            if (s.capacityIndex >= 0 && (best.capacityIndex < 0 || s.capacityIndex < best.capacityIndex ||
                                         (s.capacityIndex == best.capacityIndex && s.codewords < best.codewords))) {
                best.capacityIndex = s.capacityIndex;
                best.codewords = s.codewords;
            }
            return;
        }
        for (std::size_t end = begin + 1; end <= text.size(); ++end)
            for (Way& way : WaysOf(text, begin, end)) {
                chosen.push_back(std::move(way));
                From(end);
                chosen.pop_back();
            }
    }
};

} // namespace

Smallest SmallestTextEncodation(std::span<const char32_t> text, std::span<const int> capacities)
{
    Enumeration e{text, capacities, {}, {}};
    e.From(0);
    return e.best;
}

} // namespace ecc200::test
