/*
 * Turns a data-codeword stream into bytes with a single cursor, Reader::pos, that the methods of
 * Reader share and move. Both entry points call Reader::Ascii in a loop; it reads one ASCII step
 * or, on a latch, hands over to that scheme's method, which consumes its whole segment and leaves
 * pos where ASCII resumes. A false return from any of them ends the decoding without a value.
 * DecodeMessageCodewords also takes the header codewords before the loop and sets the flag that
 * lets FNC1 and ECI through.
 */
#include "support/codeword_reader.h"

namespace ecc200::test {

namespace {

// ASCII codeword values (ISO/IEC 16022 Table 2).
constexpr int FirstAsciiData = 1;
constexpr int LastAsciiData = 128;
constexpr int Pad = 129;
constexpr int FirstDigitPair = 130;
constexpr int LastDigitPair = 229;
constexpr int C40Latch = 230;
constexpr int Base256Latch = 231;
constexpr int AsciiUpperShift = 235;
constexpr int X12Latch = 238;
constexpr int TextLatch = 239;
constexpr int EdifactLatch = 240;
constexpr int SegmentUnlatch = 254;
constexpr int ExtendedOffset = 128;
constexpr int Fnc1 = 232;
constexpr int StructuredAppend = 233;
constexpr int ReaderProgramming = 234;
constexpr int Macro05 = 236;
constexpr int Macro06 = 237;
constexpr int EciDesignator = 241;
constexpr int Shift2Fnc1 = 27;
constexpr std::uint8_t GroupSeparator = 29;

// C40 / Text triplets: two codewords carry 1600 c1 + 40 c2 + c3 + 1.
constexpr int TripletLimit = 1600 * 40;
constexpr int ValuesPerSet = 40;
constexpr int ShiftCodes = 3;
constexpr int Shift2UpperShift = 30;

// 1-based position of the codeword at index i.
int Position(std::size_t index)
{
    return static_cast<int>(index) + 1;
}

// Takes off the position's number (1 to 255) and wraps a negative result by 256. Codeword 48 at
// position 2 gives 48 - 44 = 4; codeword 65 at position 3 gives 65 - 193 = -128, so 128.
int Unrandomize255(int codeword, int position)
{
    const int value = codeword - ((149 * position) % 255 + 1);
    return value < 0 ? value + 256 : value;
}

// The sum runs from 130 to 382 and is brought back to 1..254, so no pad is ever 0 or 255. Position
// 2 gives 129 + 46 = 175; position 3 gives 129 + 195 = 324, so 70.
int Randomized253Pad(int position)
{
    const int value = Pad + (149 * position) % 253 + 1;
    return value <= 254 ? value : value - 254;
}

// When messages is true, message must point to a live object, because Ascii and Eci write through
// it unchecked. DecodeDataCodewords leaves both at their defaults.
struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t pos = 0;
    std::vector<std::uint8_t> out;
    bool messages = false; // FNC1 and ECI may appear
    // Index at which FNC1 marks the message as GS1; at a later index it is a separator.
    std::size_t dataStart = 0;
    DecodedData* message = nullptr;

    // These five segment readers, Triplet apart, expect pos just past the latch or designator that
    // led to them.
    bool Eci();
    bool C40OrText(bool text);
    bool X12();
    bool Edifact();
    bool Triplet(int values[3]);
    bool Base256();
    bool Pads() const;
    bool Ascii(bool& padded);
};

// One C40 / Text value with the shift state it is read in; false when the
// value stands for nothing this library writes.
struct SetState {
    bool text;
    bool fnc1 = false;  // Shift 2 value 27 is FNC1
    int shift = 0;      // 0 basic, 1..3 the shift set the value is read in
    bool upper = false; // Upper Shift read, applies to the next character
};

// Reads a single value and may write nothing: a shift or Upper Shift just changes the state. The
// values 1, 30, 2, 1 in C40 mean Shift 2, Upper Shift, Shift 3, 'a', and write one byte, 97 + 128
// = 225.
bool ReadValue(SetState& s, int v, std::vector<std::uint8_t>& out)
{
    const int shift = s.shift;
    // Cleared before the value is read, so a shift covers exactly one value; upper stays set until
    // a character is written.
    s.shift = 0;
    int c = -1;
    if (shift == 0) {
        // Values 0, 1 and 2 choose shift sets 1, 2 and 3 for the next value.
        if (v < ShiftCodes) {
            s.shift = v + 1;
            return true;
        }
        if (v == 3)
            c = ' ';
        else if (v < 14)
            c = '0' + v - 4;
        else
            c = (s.text ? 'a' : 'A') + v - 14;
    } else if (shift == 1) {
        if (v < 32)
            c = v;
    } else if (shift == 2) {
        if (v <= 14)
            c = '!' + v;
        else if (v <= 21)
            c = ':' + v - 15;
        else if (v <= 26)
            c = '[' + v - 22;
        else if (v == Shift2UpperShift && !s.upper) {
            // A second Upper Shift before a character fails the condition above, leaves c at -1
            // and is refused.
            s.upper = true;
            return true;
        } else if (v == Shift2Fnc1 && s.fnc1 && !s.upper) {
            out.push_back(GroupSeparator);
            return true;
        }
    } else {
        // The letters here are those of the other case than the basic set: capitals in Text, small
        // letters in C40.
        if (v == 0)
            c = '`';
        else if (v <= 26)
            c = (s.text ? 'A' : 'a') + v - 1;
        else if (v <= 31)
            c = '{' + v - 27;
    }
    if (c < 0)
        return false;
    out.push_back(static_cast<std::uint8_t>(s.upper ? c + ExtendedOffset : c));
    s.upper = false;
    return true;
}

// The next two codewords as three values 0..39.
bool Reader::Triplet(int values[3])
{
    // The caller must have checked that two codewords are left. 89 233 gives 89 * 256 + 233 - 1 =
    // 23016, which splits into 14, 15, 16: "ABC" in C40.
    const int packed = in[pos] * 256 + in[pos + 1] - 1;
    pos += 2;
    // The codewords 0 0 give -1, and 250 1 gives 64000, whose first value would be 40; both are
    // refused.
    if (packed < 0 || packed >= TripletLimit)
        return false;
    values[0] = packed / (ValuesPerSet * ValuesPerSet);
    values[1] = packed / ValuesPerSet % ValuesPerSet;
    values[2] = packed % ValuesPerSet;
    return true;
}

// A triplet segment ends with the unlatch, at the end of the symbol, or with
// one codeword left, which is read as ASCII.
bool Reader::C40OrText(bool text)
{
    // Kept over the whole segment, as a shift may end one triplet and its character begin the
    // next.
    SetState state{.text = text, .fnc1 = messages};
    while (in.size() - pos >= 2 && in[pos] != SegmentUnlatch) {
        int values[3];
        if (!Triplet(values))
            return false;
        for (const int v : values)
            if (!ReadValue(state, v, out))
                return false;
    }
    // The loop also stops with one codeword left. If that is the unlatch it is consumed here;
    // otherwise it stays for Ascii.
    if (pos < in.size() && in[pos] == SegmentUnlatch)
        ++pos;
    return !state.upper; // a pending shift set stands for nothing
}

// X12 has no shifts, so each value is one character and Triplet's range 0..39 leaves none without
// a meaning. Codewords 0 43 give 42, hence the values 0, 1, 2: CR, '*', '>'.
bool Reader::X12()
{
    constexpr int Digits = 4, Capitals = 14;
    constexpr char Specials[] = {'\r', '*', '>', ' '};
    while (in.size() - pos >= 2 && in[pos] != SegmentUnlatch) {
        int values[3];
        if (!Triplet(values))
            return false;
        for (const int v : values)
            out.push_back(static_cast<std::uint8_t>(v < Digits     ? Specials[v]
                                                    : v < Capitals ? '0' + v - Digits
                                                                   : 'A' + v - Capitals));
    }
    if (pos < in.size() && in[pos] == SegmentUnlatch)
        ++pos;
    return true;
}

// Four six-bit values in three codewords; the value 31 returns to ASCII at the
// next codeword, and so does a quadruplet with fewer than three codewords left.
bool Reader::Edifact()
{
    constexpr int Unlatch = 31, Bits = 6, Top = 18;
    while (in.size() - pos >= 3) {
        const std::size_t start = pos;
        const std::uint32_t bits = static_cast<std::uint32_t>(in[pos] << 16 | in[pos + 1] << 8 | in[pos + 2]);
        pos += 3;
        for (int j = 0; j < 4; ++j) {
            const int v = static_cast<int>(bits >> (Top - Bits * j)) & 0x3F;
            if (v == Unlatch) {
                // Resumes behind the codeword that holds the last bit of the unlatch value. As
                // second value (j = 1) it ends at bit 12, so (12 + 7) / 8 = 2 codewords are used
                // and the third is read as ASCII.
                pos = start + static_cast<std::size_t>((Bits * (j + 1) + 7) / 8);
                return true;
            }
            out.push_back(static_cast<std::uint8_t>(v < 32 ? v + 64 : v));
        }
    }
    return true;
}

// The length codewords are randomised like the data, each by its own position in the whole stream,
// not in the segment.
bool Reader::Base256()
{
    constexpr int ShortLengthLimit = 249;
    constexpr int LengthStep = 250;
    if (pos >= in.size())
        return false;
    const int first = Unrandomize255(in[pos], Position(pos));
    ++pos;
    std::size_t length = 0;
    if (first == 0) {
        length = in.size() - pos; // to the end of the symbol
    } else if (first <= ShortLengthLimit) {
        length = static_cast<std::size_t>(first);
    } else {
        if (pos >= in.size())
            return false;
        // A first value of 250 followed by 0 means (250 - 249) * 250 + 0 = 250 bytes.
        length =
            static_cast<std::size_t>((first - ShortLengthLimit) * LengthStep + Unrandomize255(in[pos], Position(pos)));
        ++pos;
    }
    // Must come before the loop, which reads in[pos] without a check of its own.
    if (length > in.size() - pos)
        return false;
    for (std::size_t i = 0; i < length; ++i, ++pos)
        out.push_back(static_cast<std::uint8_t>(Unrandomize255(in[pos], Position(pos))));
    return true;
}

// Expects pos on the first pad, which is the plain 129, and checks from the codeword behind it.
bool Reader::Pads() const
{
    for (std::size_t i = pos + 1; i < in.size(); ++i)
        if (in[i] != Randomized253Pad(Position(i)))
            return false;
    return true;
}

// One ASCII step at pos; `padded` when it met the first pad.
bool Reader::Ascii(bool& padded)
{
    // pos is past the codeword from here on, which the scheme methods and the tests below rely on.
    const int c = in[pos++];
    if (c >= FirstAsciiData && c <= LastAsciiData) {
        out.push_back(static_cast<std::uint8_t>(c - 1));
    } else if (c >= FirstDigitPair && c <= LastDigitPair) {
        // Codeword 142 is the pair 12 and writes '1' and '2'.
        out.push_back(static_cast<std::uint8_t>('0' + (c - FirstDigitPair) / 10));
        out.push_back(static_cast<std::uint8_t>('0' + (c - FirstDigitPair) % 10));
    } else if (c == AsciiUpperShift) {
        // Only a character codeword may follow Upper Shift: 235 106 gives 106 - 1 + 128 = 233.
        if (pos >= in.size() || in[pos] < FirstAsciiData || in[pos] > LastAsciiData)
            return false;
        out.push_back(static_cast<std::uint8_t>(in[pos++] - 1 + ExtendedOffset));
    } else if (c == C40Latch || c == TextLatch) {
        return C40OrText(c == TextLatch);
    } else if (c == X12Latch) {
        return X12();
    } else if (c == EdifactLatch) {
        return Edifact();
    } else if (c == Base256Latch) {
        return Base256();
    } else if (c == Pad) {
        // Steps back onto the pad, so that the final pos is the count of codewords before it.
        --pos;
        padded = true;
        return Pads();
    } else if (messages && c == Fnc1) {
        if (pos - 1 == dataStart)
            message->gs1 = true;
        else
            out.push_back(GroupSeparator);
    } else if (messages && c == EciDesignator) {
        return Eci();
    } else {
        return false;
    }
    return true;
}

// The ECI value after 241 in one, two or three codewords.
bool Reader::Eci()
{
    constexpr int TwoLead = 128, ThreeLead = 192, Span = 254;
    // Refuses the end of the stream and the codewords 0 and 255, which no part of a designator may
    // hold.
    auto next = [&](int& value) {
        if (pos >= in.size() || in[pos] < 1 || in[pos] > Span)
            return false;
        value = in[pos++];
        return true;
    };
    int c1 = 0, c2 = 0, c3 = 0;
    if (!next(c1))
        return false;
    int value = c1 - 1;
    if (c1 >= ThreeLead) {
        if (!next(c2) || !next(c3) || c1 > 207)
            return false;
        // The three lengths join without a gap: 127 alone gives 126, 128 1 gives 127, 191 254
        // gives 16382 and 192 1 1 gives 16383.
        value = (c1 - ThreeLead) * Span * Span + (c2 - 1) * Span + (c3 - 1) + 16383;
    } else if (c1 >= TwoLead) {
        if (!next(c2))
            return false;
        value = (c1 - TwoLead) * Span + (c2 - 1) + 127;
    }
    message->ecis.push_back({out.size(), value});
    return true;
}

} // namespace

std::optional<DecodedData> DecodeMessageCodewords(std::span<const std::uint8_t> codewords)
{
    DecodedData message;
    Reader reader{.in = codewords, .messages = true, .message = &message};
    if (!codewords.empty() && codewords[0] == StructuredAppend) {
        if (codewords.size() < 4)
            return std::nullopt;
        const int sequence = codewords[1];
        // The high four bits hold the position less one, the low four 17 less the count: 45 (2 and
        // 13) is symbol 3 of 4.
        message.sequencePosition = (sequence >> 4) + 1;
        message.sequenceCount = 17 - (sequence & 0x0F);
        message.fileId = (codewords[2] - 1) * 254 + codewords[3];
        reader.pos = 4;
    }
    // Set before a 234 or macro codeword is skipped, so FNC1 behind one of those is read as a
    // separator, not as the GS1 mark.
    reader.dataStart = reader.pos;
    if (reader.pos < codewords.size()) {
        const int first = codewords[reader.pos];
        if (first == ReaderProgramming) {
            message.readerProgramming = true;
            ++reader.pos;
        } else if (first == Macro05 || first == Macro06) {
            message.macro = first == Macro05 ? 5 : 6;
            const char header[] = {'[', ')', '>', 30, '0', static_cast<char>('0' + message.macro), 29};
            // Written before any data, so the ECI offsets taken later count these seven bytes too.
            reader.out.assign(header, header + sizeof header);
            ++reader.pos;
        }
    }
    bool padded = false;
    while (reader.pos < codewords.size() && !padded)
        if (!reader.Ascii(padded))
            return std::nullopt;
    // The trailer can be added only after the loop, when all data is in place.
    if (message.macro != 0) {
        reader.out.push_back(30);
        reader.out.push_back(4);
    }
    message.bytes = std::move(reader.out);
    // Counts from the start of the stream, so structured append, programming and macro codewords
    // are included.
    message.dataCodewords = static_cast<int>(reader.pos);
    return message;
}

// With messages left false, FNC1 and ECI fall to the last branch of Ascii and fail, as the header
// codewords do.
std::optional<DecodedData> DecodeDataCodewords(std::span<const std::uint8_t> codewords)
{
    Reader reader{.in = codewords};
    bool padded = false;
    while (reader.pos < codewords.size() && !padded)
        if (!reader.Ascii(padded))
            return std::nullopt;
    DecodedData decoded;
    decoded.bytes = std::move(reader.out);
    decoded.dataCodewords = static_cast<int>(reader.pos);
    return decoded;
}

} // namespace ecc200::test
