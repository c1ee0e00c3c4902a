#include "encodation/planner.h"

#include "encodation/c40_text.h"
#include "encodation/fnc1.h"
#include "sizes/symbol_sizes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace ecc200 {

namespace {

constexpr std::size_t MinDigitPairRun = 2;
constexpr int MinBase256Run = 4;
constexpr int MinLatchRun = 5;    // letters that latch to C40 / Text
constexpr int MinLeaveDigits = 5; // digits that end a C40 / Text segment
constexpr int Base256ShortLength = 249;
constexpr int Base256LengthStep = 250;
constexpr int UpperShiftOffset = 127;
constexpr std::uint8_t FirstExtended = 128;

bool IsDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}
bool IsUpper(std::uint8_t c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsLower(std::uint8_t c)
{
    return c >= 'a' && c <= 'z';
}
bool IsExtended(std::uint8_t c)
{
    return c >= FirstExtended;
}

// Length of the run of `is` at p, counted up to `limit` at most (the caller
// only asks whether a threshold is reached, or for the whole run).
template <typename Class> int Run(std::span<const std::uint8_t> in, std::size_t p, Class is, int limit = 1 << 30)
{
    int run = 0;
    while (p < in.size() && run < limit && is(in[p])) {
        ++run;
        ++p;
    }
    return run;
}

// Eight bytes at a time, as one little-endian word.
constexpr std::size_t WordBytes = 8;
constexpr std::uint64_t EveryByte(std::uint8_t b)
{
    return 0x0101010101010101ULL * b;
}

std::uint64_t LoadWord(const std::uint8_t* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Length of the run of digits at p. A byte is a digit when its high half
// is 3 and adding 6 leaves it so; the first byte that is not gives the first
// nonzero byte of the word (a carry out of it only spoils the bytes after).
int DigitRun(std::span<const std::uint8_t> in, std::size_t p)
{
    const std::size_t begin = p;
    constexpr std::uint64_t High = EveryByte(0xF0), Three = EveryByte(0x30), Six = EveryByte(0x06);
    for (; p + WordBytes <= in.size(); p += WordBytes) {
        const std::uint64_t word = LoadWord(in.data() + p);
        const std::uint64_t other = ((word & High) ^ Three) | (((word + Six) & High) ^ Three);
        if (other != 0)
            return static_cast<int>(p - begin) + std::countr_zero(other) / 8;
    }
    return static_cast<int>(p - begin) + Run(in, p, IsDigit);
}

// Digit pairs from which a run's room is cleared and written in words.
constexpr std::size_t LongDigitRunPairs = 16;
// Digits from which a run is measured a word at a time, and the codewords
// of one stretch of single-codeword steps (its room is made at once).
constexpr std::size_t ShortDigitRun = 8;
constexpr std::size_t StretchCodewords = 64;

// The digit pair codewords of `pairs` pairs of digits from `digits`, four
// at a time from a word: its tens in the even bytes, units in the odd.
void WriteDigitPairs(const std::uint8_t* digits, std::size_t pairs, std::uint8_t* out)
{
    constexpr std::uint64_t Even = 0x00FF00FF00FF00FFULL, Zeros = EveryByte('0');
    constexpr std::uint64_t Base = 0x0001000100010001ULL * DigitPairBase;
    std::size_t pair = 0;
    for (; pair + WordBytes / 2 <= pairs; pair += WordBytes / 2, digits += WordBytes) {
        const std::uint64_t values = LoadWord(digits) - Zeros; // no byte borrows: each is a digit
        const std::uint64_t lanes = (values & Even) * 10 + ((values >> 8) & Even) + Base; // 16 bits a pair
        const std::uint64_t packed = lanes | (lanes >> 8);                                // pairs 0 1 in bytes 0 1, ...
        const std::uint64_t four = (packed & 0xFFFFULL) | ((packed >> 16) & 0xFFFF0000ULL);
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(four), static_cast<std::uint8_t>(four >> 8),
                                       static_cast<std::uint8_t>(four >> 16), static_cast<std::uint8_t>(four >> 24)};
        std::memcpy(out + pair, bytes, sizeof bytes);
    }
    for (; pair < pairs; ++pair, digits += 2)
        out[pair] = static_cast<std::uint8_t>(DigitPairBase + (digits[0] - '0') * 10 + (digits[1] - '0'));
}

bool RunReaches(std::span<const std::uint8_t> in, std::size_t p, bool (*is)(std::uint8_t), int n)
{
    return Run(in, p, is, n) >= n;
}

// The working state of one encoding.
template <class Codewords> struct Planner {
    std::span<const std::uint8_t> in;
    Codewords& out;
    std::vector<Segment>* segments;
    bool fnc1 = false; // GS stands for FNC1
    std::size_t p = 0;
    EncodationMode mode = EncodationMode::Ascii;

    int position() const { return static_cast<int>(out.size()) + 1; }

    void Record(Scheme scheme, std::size_t inBegin, std::size_t cwBegin)
    {
        if (!segments)
            return;
        const Segment s{scheme, static_cast<int>(inBegin), static_cast<int>(p), static_cast<int>(cwBegin),
                        static_cast<int>(out.size())};
        if (!segments->empty() && scheme == Scheme::Ascii && segments->back().scheme == Scheme::Ascii &&
            segments->back().inputEnd == s.inputBegin) {
            segments->back().inputEnd = s.inputEnd;
            segments->back().codewordEnd = s.codewordEnd;
            return;
        }
        segments->push_back(s);
    }

    void RecordAscii(std::size_t inBegin, std::size_t cwBegin)
    {
        if (p > inBegin)
            Record(Scheme::Ascii, inBegin, cwBegin);
    }

    void WriteBase256(int length)
    {
        out.push_back(LatchToBase256);
        if (length <= Base256ShortLength) {
            out.push_back(Randomize255(length, position()));
        } else {
            out.push_back(Randomize255(length / Base256LengthStep + Base256ShortLength, position()));
            out.push_back(Randomize255(length % Base256LengthStep, position()));
        }
        for (int i = 0; i < length; ++i)
            out.push_back(Randomize255(in[p++], position()));
    }

    // A run of ASCII steps, recorded as one segment: up to the end of the
    // input, a latch (C40, Text, written here), a Base256 run (written and
    // recorded apart), or past `limit` codewords. Each step is the one the
    // look-ahead takes at its character; the steps of one codeword go in
    // stretches (WriteStretch), the rest one by one.
    void AsciiRun(int limit)
    {
        const std::size_t inBegin = p, cwBegin = out.size();
        while (p < in.size() && out.size() <= static_cast<std::size_t>(limit)) {
            // No further than the codeword that passes the limit.
            if (WriteStretch(static_cast<std::size_t>(limit) + 1 - out.size()))
                continue;
            const std::uint8_t c = in[p];
            if (IsDigit(c)) {
                DigitPairs();
            } else if (IsExtended(c)) {
                const int extended = Run(in, p, IsExtended);
                if (extended >= MinBase256Run) {
                    RecordAscii(inBegin, cwBegin);
                    const std::size_t begin = p, cwAt = out.size();
                    WriteBase256(extended);
                    Record(Scheme::Base256, begin, cwAt);
                    return;
                }
                for (int i = 0; i < extended; ++i) {
                    out.push_back(UpperShift);
                    out.push_back(static_cast<std::uint8_t>(in[p++] - UpperShiftOffset));
                }
            } else { // a latch's run of capitals or small letters
                RecordAscii(inBegin, cwBegin);
                const bool upper = IsUpper(c);
                out.push_back(upper ? LatchToC40 : LatchToText);
                mode = upper ? EncodationMode::C40 : EncodationMode::Text;
                return; // the segment that follows records itself, latch included
            }
        }
        RecordAscii(inBegin, cwBegin);
    }

    // Up to `room` (and StretchCodewords) codewords from p on, of the steps
    // that write one codeword each: a byte below 128 (FNC1 for GS), digit
    // pairs of a run shorter than ShortDigitRun (an odd last digit alone),
    // capitals or small letters short of a latch's run. Written through
    // local pointers, which the codewords cannot be taken to change; stops
    // before an extended byte, a longer digit run or a latch's run. Whether
    // any was written.
    bool WriteStretch(std::size_t room)
    {
        const std::uint8_t* const data = in.data();
        const std::size_t n = in.size();
        // Every step takes at least one character.
        const std::size_t count = std::min({room, StretchCodewords, n - p});
        const std::size_t at = out.size();
        out.resize(at + count);
        std::uint8_t* const first = out.data() + at;
        std::uint8_t* w = first;
        std::uint8_t* const last = first + count;
        std::size_t q = p;
        while (w < last && q < n) {
            const std::uint8_t c = data[q];
            if (IsExtended(c))
                break;
            if (IsDigit(c)) {
                std::size_t digits = 1;
                while (q + digits < n && digits < ShortDigitRun && IsDigit(data[q + digits]))
                    ++digits;
                if (digits >= ShortDigitRun || static_cast<std::size_t>(last - w) < (digits + 1) / 2)
                    break;
                for (; digits >= MinDigitPairRun; digits -= 2, q += 2)
                    *w++ = static_cast<std::uint8_t>(DigitPairBase + (data[q] - '0') * 10 + (data[q + 1] - '0'));
                if (digits == 1)
                    *w++ = static_cast<std::uint8_t>(data[q++] + 1);
            } else if (IsUpper(c) || IsLower(c)) {
                const std::uint8_t base = IsUpper(c) ? 'A' : 'a';
                std::size_t letters = 1;
                while (q + letters < n && letters < MinLatchRun &&
                       static_cast<std::uint8_t>(data[q + letters] - base) < 26)
                    ++letters;
                if (letters >= MinLatchRun)
                    break;
                // Each is its own step: as many as there is room for.
                for (std::size_t i = 0; i < letters && w < last; ++i)
                    *w++ = static_cast<std::uint8_t>(data[q++] + 1);
            } else {
                *w++ = fnc1 && c == GroupSeparator ? Fnc1 : static_cast<std::uint8_t>(c + 1);
                ++q;
            }
        }
        out.resize(at + static_cast<std::size_t>(w - first));
        p = q;
        return w != first;
    }

    // The run of two or more digits at p: pairs from the left, an odd last
    // one alone.
    void DigitPairs()
    {
        const int digits = DigitRun(in, p);
        // A long run: its room at once, then the pairs written into it; a
        // short one pair by pair, sparing the clearing of that room.
        const auto pairs = static_cast<std::size_t>(digits / 2);
        if (pairs >= LongDigitRunPairs) {
            const std::size_t at = out.size();
            out.resize(at + pairs);
            WriteDigitPairs(in.data() + p, pairs, out.data() + at);
            p += 2 * pairs;
        } else {
            for (std::size_t pair = 0; pair < pairs; ++pair, p += 2)
                out.push_back(static_cast<std::uint8_t>(DigitPairBase + (in[p] - '0') * 10 + (in[p + 1] - '0')));
        }
        if (digits % 2 != 0) // the odd one: the next byte is no digit
            out.push_back(static_cast<std::uint8_t>(in[p++] + 1));
    }

    // A C40 segment stops before an extended byte, 5 digits or 5 small
    // letters; a Text segment only before an extended byte or 5 digits.
    bool EndsC40(std::size_t at) const
    {
        return IsExtended(in[at]) || RunReaches(in, at, IsDigit, MinLeaveDigits) ||
               RunReaches(in, at, IsLower, MinLatchRun);
    }
    bool EndsText(std::size_t at) const { return IsExtended(in[at]) || RunReaches(in, at, IsDigit, MinLeaveDigits); }

    void SegmentStep(int limit)
    {
        const bool c40 = mode == EncodationMode::C40;
        const bool leave = c40 ? EndsC40(p)
                               : IsExtended(in[p]) || RunReaches(in, p, IsDigit, MinLeaveDigits) ||
                                     RunReaches(in, p, IsUpper, MinLatchRun);
        if (leave) {
            mode = EncodationMode::Ascii;
            AsciiRun(limit);
            return;
        }
        const std::size_t begin = p;
        ++p; // the leave test has just passed on the first byte
        while (p < in.size() && !(c40 ? EndsC40(p) : EndsText(p)))
            ++p;
        const std::size_t cwBegin = out.size() - 1; // the latch written before
        const auto segment = in.subspan(begin, p - begin);
        if (c40)
            EncodeC40Segment(segment, out, fnc1);
        else
            EncodeTextSegment(segment, out, fnc1);
        Record(c40 ? Scheme::C40 : Scheme::Text, begin, cwBegin);
    }
};

} // namespace

std::uint8_t Randomize255(int value, int position)
{
    const int pseudoRandom = ((RandomisingMultiplier * position) % 255) + 1;
    const int t = value + pseudoRandom;
    return static_cast<std::uint8_t>(t <= 255 ? t : t - 256);
}

template <class Codewords>
bool AppendCodewords(std::span<const std::uint8_t> input, Codewords& out, std::vector<Segment>* segments, int limit,
                     bool fnc1)
{
    Planner<Codewords> planner{input, out, segments, fnc1};
    while (planner.p < input.size()) {
        if (planner.mode == EncodationMode::Ascii)
            planner.AsciiRun(limit);
        else
            planner.SegmentStep(limit);
        if (out.size() > static_cast<std::size_t>(limit))
            return false;
    }
    return true;
}

template bool AppendCodewords(std::span<const std::uint8_t>, std::vector<std::uint8_t>&, std::vector<Segment>*, int,
                              bool);
template bool AppendCodewords(std::span<const std::uint8_t>, CodewordBuffer&, std::vector<Segment>*, int, bool);

std::optional<std::vector<std::uint8_t>> EncodeCodewords(std::span<const std::uint8_t> input,
                                                         std::vector<Segment>* segments, int limit)
{
    try {
        std::vector<std::uint8_t> out;
        out.reserve(static_cast<std::size_t>(MaxDataCodewords));
        if (!AppendCodewords(input, out, segments, limit))
            return std::nullopt;
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace ecc200
