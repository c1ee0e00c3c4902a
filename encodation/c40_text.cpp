#include "encodation/c40_text.h"

#include "encodation/fnc1.h"

namespace ecc200 {

namespace {

enum ShiftCode : std::uint8_t { Shift1 = 0, Shift2 = 1, Shift3 = 2 };
constexpr std::uint8_t NoCharacter = 0; // the basic values of the shift codes
constexpr int FirstBasicCharacter = 3;
constexpr int AsciiLimit = 128;

constexpr CharacterSets MakeCharacterSets(std::uint8_t basicLetterA, std::uint8_t shift3LetterA)
{
    CharacterSets sets{};
    sets.basic[0] = sets.basic[1] = sets.basic[2] = NoCharacter;
    sets.basic[3] = ' ';
    for (int i = 0; i < 10; ++i)
        sets.basic[4 + i] = static_cast<std::uint8_t>('0' + i);
    for (int i = 0; i < 26; ++i)
        sets.basic[14 + i] = static_cast<std::uint8_t>(basicLetterA + i);
    for (int i = 0; i < 32; ++i)
        sets.shift1[i] = static_cast<std::uint8_t>(i);
    int value = 0;
    for (int c = '!'; c <= '/'; ++c)
        sets.shift2[value++] = static_cast<std::uint8_t>(c);
    for (int c = ':'; c <= '@'; ++c)
        sets.shift2[value++] = static_cast<std::uint8_t>(c);
    for (int c = '['; c <= '_'; ++c)
        sets.shift2[value++] = static_cast<std::uint8_t>(c);
    sets.shift3[0] = '`';
    for (int i = 0; i < 26; ++i)
        sets.shift3[1 + i] = static_cast<std::uint8_t>(shift3LetterA + i);
    for (int i = 0; i < 5; ++i)
        sets.shift3[27 + i] = static_cast<std::uint8_t>('{' + i);
    return sets;
}

constexpr CharacterSets C40Sets = MakeCharacterSets('A', 'a');
constexpr CharacterSets TextSets = MakeCharacterSets('a', 'A');

// The values of one character: the basic index alone, or a shift code and index.
struct CharacterValues {
    std::uint8_t count;
    std::uint8_t values[2];
};

using ValueTable = std::array<CharacterValues, AsciiLimit>;

// Reverse of the four tables, looked up basic set first, then Shift 1, 2, 3.
constexpr ValueTable MakeValueTable(const CharacterSets& sets)
{
    ValueTable table{};
    std::array<bool, AsciiLimit> done{};
    auto enter = [&](auto const& set, int firstValue, int shift) {
        for (int v = firstValue; v < static_cast<int>(set.size()); ++v) {
            const std::uint8_t c = set[static_cast<std::size_t>(v)];
            if (done[c])
                continue;
            done[c] = true;
            table[c] = shift < 0 ? CharacterValues{1, {static_cast<std::uint8_t>(v), 0}}
                                 : CharacterValues{2, {static_cast<std::uint8_t>(shift), static_cast<std::uint8_t>(v)}};
        }
    };
    enter(sets.basic, FirstBasicCharacter, -1);
    enter(sets.shift1, 0, Shift1);
    enter(sets.shift2, 0, Shift2);
    enter(sets.shift3, 0, Shift3);
    return table;
}

constexpr ValueTable C40Values = MakeValueTable(C40Sets);
constexpr ValueTable TextValues = MakeValueTable(TextSets);

// The same with GS standing for FNC1.
constexpr ValueTable WithFnc1(ValueTable table)
{
    table[GroupSeparator] = CharacterValues{2, {Shift2, Fnc1Shift2Value}};
    return table;
}
constexpr ValueTable C40ValuesFnc1 = WithFnc1(C40Values);
constexpr ValueTable TextValuesFnc1 = WithFnc1(TextValues);

constexpr bool CoversAscii(const ValueTable& table)
{
    for (const CharacterValues& v : table)
        if (v.count == 0)
            return false;
    return true;
}
static_assert(CoversAscii(C40Values) && CoversAscii(TextValues),
              "every byte 0..127 has values in each scheme, from the first set that holds it");

// A value waiting to be packed, with the character it belongs to.
struct PendingValue {
    std::uint8_t value;
    bool isShift;
    std::size_t character;
};

template <class Codewords>
void EncodeSegment(const ValueTable& table, std::span<const std::uint8_t> segment, Codewords& codewords, bool fnc1)
{
    PendingValue pending[4];
    int pendingCount = 0;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const CharacterValues& cv = table[segment[i] & 0x7F];
        for (int v = 0; v < cv.count; ++v)
            pending[pendingCount++] = {cv.values[v], cv.count == 2 && v == 0, i};
        if (pendingCount < 3)
            continue;
        int z = pending[2].value;
        if (i + 1 == segment.size() && pending[2].isShift && pending[2].character == i)
            z = Shift1; // pads the last triplet; the character follows in ASCII
        const int packed = 1600 * pending[0].value + 40 * pending[1].value + z + 1;
        codewords.push_back(static_cast<std::uint8_t>(packed / 256));
        codewords.push_back(static_cast<std::uint8_t>(packed % 256));
        for (int k = 3; k < pendingCount; ++k)
            pending[k - 3] = pending[k];
        pendingCount -= 3;
    }
    codewords.push_back(Unlatch);
    // What is left belongs to the last one or two characters; each is written
    // once in ASCII, in input order.
    for (int k = 0; k < pendingCount; ++k) {
        if (k > 0 && pending[k].character == pending[k - 1].character)
            continue;
        const std::uint8_t c = segment[pending[k].character];
        codewords.push_back(fnc1 && c == GroupSeparator ? Fnc1 : static_cast<std::uint8_t>(c + 1));
    }
}

} // namespace

const CharacterSets C40CharacterSets = C40Sets;
const CharacterSets TextCharacterSets = TextSets;

void EncodeC40Segment(std::span<const std::uint8_t> segment, std::vector<std::uint8_t>& codewords, bool fnc1)
{
    EncodeSegment(fnc1 ? C40ValuesFnc1 : C40Values, segment, codewords, fnc1);
}

void EncodeTextSegment(std::span<const std::uint8_t> segment, std::vector<std::uint8_t>& codewords, bool fnc1)
{
    EncodeSegment(fnc1 ? TextValuesFnc1 : TextValues, segment, codewords, fnc1);
}

void EncodeC40Segment(std::span<const std::uint8_t> segment, CodewordBuffer& codewords, bool fnc1)
{
    EncodeSegment(fnc1 ? C40ValuesFnc1 : C40Values, segment, codewords, fnc1);
}

void EncodeTextSegment(std::span<const std::uint8_t> segment, CodewordBuffer& codewords, bool fnc1)
{
    EncodeSegment(fnc1 ? TextValuesFnc1 : TextValues, segment, codewords, fnc1);
}

namespace {

constexpr std::array<ByteValues, 256> MakeByteValues(const ValueTable& table)
{
    std::array<ByteValues, 256> all{};
    for (int byte = 0; byte < 256; ++byte) {
        ByteValues& b = all[static_cast<std::size_t>(byte)];
        const auto add = [&](std::uint32_t value) { b.packed |= value << (6 * b.count++); };
        if (byte >= AsciiLimit) {
            add(Shift2Code);
            add(Shift2UpperShift);
        }
        const CharacterValues& cv = table[static_cast<std::size_t>(byte & 0x7F)];
        for (int v = 0; v < cv.count; ++v)
            add(cv.values[v]);
    }
    return all;
}

} // namespace

const std::array<ByteValues, 256> C40ByteValues = MakeByteValues(C40Values);
const std::array<ByteValues, 256> TextByteValues = MakeByteValues(TextValues);

} // namespace ecc200
