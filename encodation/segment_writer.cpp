#include "encodation/segment_writer.h"

#include "encodation/c40_text.h"
#include "encodation/planner.h"
#include "encodation/x12_edifact.h"
#include "sizes/symbol_sizes.h"

#include <algorithm>

namespace ecc200 {

namespace {

constexpr std::uint8_t Fnc1Codeword = 232;
constexpr int UpperShiftOffset = 127;
constexpr int Base256LongestRun = 6 * Base256LengthStep + Base256ShortLength;

bool IsDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

struct Writer {
    const Characters& in;
    std::span<const PlannedSegment> plan;
    int capacity;
    bool endOfData;
    std::vector<std::uint8_t>& out;

    int used() const { return static_cast<int>(out.size()); }
    int room() const { return capacity - used(); }

    // Codewords of an ASCII segment, digit pairs taken from the left.
    int AsciiCodewords(const PlannedSegment& s) const
    {
        int count = 0;
        for (int i = s.begin; i < s.end; ++i, ++count) {
            if (i + 1 < s.end && IsDigit(in[i]) && IsDigit(in[i + 1]))
                ++i;
            else if (in[i] > 127)
                ++count;
        }
        return count;
    }

    // Room for `most` more codewords, written through the pointer returned;
    // Done(end) then keeps those written.
    std::uint8_t* Room(int most)
    {
        const std::size_t size = out.size();
        out.resize(size + static_cast<std::size_t>(most));
        return out.data() + size;
    }
    void Done(const std::uint8_t* end) { out.resize(static_cast<std::size_t>(end - out.data())); }

    // Room for an ASCII segment: one codeword a byte and two a byte 128..255
    // where `out` holds that many already (the pairs' room then left over),
    // else its codewords counted.
    int AsciiRoom(const PlannedSegment& s) const
    {
        int most = s.end - s.begin;
        for (int i = s.begin; i < s.end; ++i)
            most += in[i] >> 7;
        return out.capacity() - out.size() >= static_cast<std::size_t>(most) ? most : AsciiCodewords(s);
    }

    void Ascii(const PlannedSegment& s)
    {
        std::uint8_t* w = Room(AsciiRoom(s));
        const std::uint8_t* bytes = in.bytes.data();
        for (int i = s.begin; i < s.end; ++i) {
            const std::uint8_t c = bytes[i];
            if (IsDigit(c) && i + 1 < s.end && IsDigit(bytes[i + 1])) {
                *w++ = static_cast<std::uint8_t>(DigitPairBase + (c - '0') * 10 + (bytes[i + 1] - '0'));
                ++i;
            } else if (in.IsFnc1(i)) {
                *w++ = Fnc1Codeword;
            } else if (c > 127) {
                *w++ = UpperShift;
                *w++ = static_cast<std::uint8_t>(c - UpperShiftOffset);
            } else {
                *w++ = static_cast<std::uint8_t>(c + 1);
            }
        }
        Done(w);
    }

    // Whether segment `index` is followed only by one last ASCII segment of
    // 1 .. `most` codewords.
    bool AsciiTailFollows(std::size_t index, int most) const
    {
        if (!endOfData || index + 2 != plan.size() || plan[index + 1].scheme != Scheme::Ascii)
            return false;
        const int tail = AsciiCodewords(plan[index + 1]);
        return tail >= 1 && tail <= most;
    }

    bool Triplets(std::size_t index)
    {
        const PlannedSegment& s = plan[index];
        const bool x12 = s.scheme == Scheme::X12;
        const std::array<ByteValues, 256>& values = s.scheme == Scheme::Text ? TextByteValues : C40ByteValues;
        out.push_back(x12 ? LatchToX12 : s.scheme == Scheme::C40 ? LatchToC40 : LatchToText);
        // The values pending, six bits each, the first lowest.
        std::uint64_t pending = 0;
        int count = 0;
        int total = 0; // of values; Shift 1 completes two left over
        for (int i = s.begin; i < s.end; ++i)
            total += x12 ? 1 : in.IsFnc1(i) ? 2 : values[in[i]].count;
        std::uint8_t* w = Room(2 * ((total + 2) / 3));
        const auto put = [&](std::uint32_t packed, int n) {
            pending |= std::uint64_t{packed} << (6 * count);
            for (count += n; count >= 3; count -= 3, pending >>= 18) {
                const auto v = static_cast<int>(pending & 0x3FFFF);
                const int triplet = 1600 * (v & 63) + 40 * (v >> 6 & 63) + (v >> 12) + 1;
                *w++ = static_cast<std::uint8_t>(triplet / 256);
                *w++ = static_cast<std::uint8_t>(triplet % 256);
            }
        };
        for (int i = s.begin; i < s.end; ++i) {
            if (x12) {
                const int v = in.IsFnc1(i) ? -1 : X12Value(in[i]);
                if (v < 0)
                    return false;
                put(static_cast<std::uint32_t>(v), 1);
            } else if (in.IsFnc1(i)) {
                put(Shift2Code | Shift2Fnc1 << 6, 2);
            } else {
                const ByteValues& v = values[in[i]];
                put(v.packed, v.count);
            }
        }
        if (count == 2 && !x12) // Shift 1 (0) completes the last triplet and stands for nothing
            put(0, 1);
        Done(w);
        if (count != 0 || room() < 0)
            return false;
        const bool last = endOfData && index + 1 == plan.size();
        // One codeword of room is read as ASCII: the pad, or the last data.
        if ((last && room() < 2) ||
            (room() >= 1 && AsciiTailFollows(index, 1) && AsciiCodewords(plan[index + 1]) == room()))
            return true;
        out.push_back(Unlatch);
        return true;
    }

    bool Edifact(std::size_t index)
    {
        const PlannedSegment& s = plan[index];
        out.push_back(LatchToEdifact);
        std::uint32_t bits = 0;
        int values = 0;
        int quadrupletStart = used();
        auto put = [&](int value) {
            bits = bits << EdifactValueBits | static_cast<std::uint32_t>(value);
            if (++values == 4) {
                out.push_back(static_cast<std::uint8_t>(bits >> 16));
                out.push_back(static_cast<std::uint8_t>(bits >> 8));
                out.push_back(static_cast<std::uint8_t>(bits));
                bits = 0;
                values = 0;
                quadrupletStart = used();
            }
        };
        for (int i = s.begin; i < s.end; ++i) {
            const int v = in.IsFnc1(i) ? -1 : EdifactValue(in[i]);
            if (v < 0)
                return false;
            put(v);
        }
        const int roomAtStart = capacity - quadrupletStart;
        const bool last = endOfData && index + 1 == plan.size();
        // With one or two codewords left a reader returns to ASCII by itself.
        if (values == 0 && roomAtStart >= 0 && roomAtStart <= 2 && (last || AsciiTailFollows(index, roomAtStart)))
            return true;
        if (roomAtStart < EdifactQuadrupletCodewords)
            return false;
        const int filled = values + 1;
        put(EdifactUnlatchValue);
        if (values != 0) { // flush the partial quadruplet, zero bits to the codeword's end
            const int bitCount = filled * EdifactValueBits;
            bits <<= 24 - bitCount;
            for (int b = 0; b < (bitCount + 7) / 8; ++b)
                out.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * b)));
        }
        return true;
    }

    bool Base256(const PlannedSegment& s)
    {
        const int length = s.end - s.begin;
        if (length > Base256LongestRun)
            return false;
        out.push_back(LatchToBase256);
        const bool fills = endOfData && s.end == in.size() && used() + 1 + length == capacity;
        if (length <= Base256ShortLength) {
            out.push_back(Randomize255(length, used() + 1));
        } else if (fills) {
            out.push_back(Randomize255(0, used() + 1)); // to the end of the symbol
        } else {
            out.push_back(Randomize255(length / Base256LengthStep + Base256ShortLength, used() + 1));
            out.push_back(Randomize255(length % Base256LengthStep, used() + 1));
        }
        const int first = used() + 1;
        std::uint8_t* w = Room(length);
        for (int i = s.begin; i < s.end; ++i) {
            if (in.IsFnc1(i))
                return false;
            *w++ = Randomize255(in[i], first + (i - s.begin));
        }
        return true;
    }

    bool Write(std::size_t index)
    {
        const PlannedSegment& s = plan[index];
        switch (s.scheme) {
        case Scheme::Ascii:
            Ascii(s);
            return true;
        case Scheme::C40:
        case Scheme::Text:
        case Scheme::X12:
            return Triplets(index);
        case Scheme::Edifact:
            return Edifact(index);
        case Scheme::Base256:
            return Base256(s);
        }
        return false;
    }
};

} // namespace

bool WritePlan(const Characters& input, std::span<const PlannedSegment> plan, int capacity, bool endOfData,
               std::vector<std::uint8_t>& out, std::vector<Segment>* segments)
{
    Writer writer{input, plan, capacity, endOfData, out};
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const int begin = writer.used();
        if (!writer.Write(i) || writer.used() > capacity)
            return false;
        if (segments)
            segments->push_back({plan[i].scheme, plan[i].begin, plan[i].end, begin, writer.used()});
    }
    return true;
}

} // namespace ecc200
