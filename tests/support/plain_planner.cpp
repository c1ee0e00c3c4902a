#include "support/plain_planner.h"

#include "encodation/c40_text.h"
#include "encodation/fnc1.h"
#include "encodation/planner.h"

namespace ecc200::test {

namespace {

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
    return c >= 128;
}

struct PlainPlanner {
    std::span<const std::uint8_t> in;
    std::vector<std::uint8_t>& out;
    std::vector<Segment>* segments;
    bool fnc1;
    std::size_t p = 0;
    EncodationMode mode = EncodationMode::Ascii;

    std::size_t Run(std::size_t at, bool (*is)(std::uint8_t)) const
    {
        std::size_t n = 0;
        while (at + n < in.size() && is(in[at + n]))
            ++n;
        return n;
    }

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

    void Randomized(int value) { out.push_back(Randomize255(value, static_cast<int>(out.size()) + 1)); }

    void AsciiStep()
    {
        const std::size_t inBegin = p, cwBegin = out.size();
        Scheme scheme = Scheme::Ascii;
        const std::size_t digits = Run(p, IsDigit), extended = Run(p, IsExtended);
        if (digits >= 2) {
            for (std::size_t pair = 0; pair < digits / 2; ++pair, p += 2)
                out.push_back(static_cast<std::uint8_t>(DigitPairBase + (in[p] - '0') * 10 + (in[p + 1] - '0')));
        } else if (extended >= 4) {
            const int length = static_cast<int>(extended);
            out.push_back(LatchToBase256);
            if (length <= 249) {
                Randomized(length);
            } else {
                Randomized(length / 250 + 249);
                Randomized(length % 250);
            }
            for (int i = 0; i < length; ++i)
                Randomized(in[p++]);
            scheme = Scheme::Base256;
        } else if (extended > 0) {
            for (std::size_t i = 0; i < extended; ++i) {
                out.push_back(UpperShift);
                out.push_back(static_cast<std::uint8_t>(in[p++] - 127));
            }
        } else if (Run(p, IsUpper) >= 5) {
            out.push_back(LatchToC40);
            mode = EncodationMode::C40;
            return;
        } else if (Run(p, IsLower) >= 5) {
            out.push_back(LatchToText);
            mode = EncodationMode::Text;
            return;
        } else if (fnc1 && in[p] == GroupSeparator) {
            out.push_back(Fnc1);
            ++p;
        } else {
            out.push_back(static_cast<std::uint8_t>(in[p++] + 1));
        }
        Record(scheme, inBegin, cwBegin);
    }

    bool Ends(std::size_t at, bool c40) const
    {
        return IsExtended(in[at]) || Run(at, IsDigit) >= 5 || Run(at, c40 ? IsLower : IsUpper) >= 5;
    }

    void SegmentStep()
    {
        const bool c40 = mode == EncodationMode::C40;
        if (Ends(p, c40)) {
            mode = EncodationMode::Ascii;
            AsciiStep();
            return;
        }
        const std::size_t begin = p++;
        // Once in Text, capitals no longer end the segment.
        while (p < in.size() && !(IsExtended(in[p]) || Run(p, IsDigit) >= 5 || (c40 && Run(p, IsLower) >= 5)))
            ++p;
        const std::size_t cwBegin = out.size() - 1;
        if (c40)
            EncodeC40Segment(in.subspan(begin, p - begin), out, fnc1);
        else
            EncodeTextSegment(in.subspan(begin, p - begin), out, fnc1);
        Record(c40 ? Scheme::C40 : Scheme::Text, begin, cwBegin);
    }
};

} // namespace

std::vector<std::uint8_t> PlainPlannerCodewords(std::span<const std::uint8_t> input, std::vector<Segment>* segments,
                                                bool fnc1)
{
    std::vector<std::uint8_t> out;
    PlainPlanner planner{input, out, segments, fnc1};
    while (planner.p < input.size()) {
        if (planner.mode == EncodationMode::Ascii)
            planner.AsciiStep();
        else
            planner.SegmentStep();
    }
    return out;
}

} // namespace ecc200::test
