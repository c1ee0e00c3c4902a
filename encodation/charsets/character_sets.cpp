#include "encodation/charsets/character_sets.h"

#include "encodation/charsets/tables.h"

#include <algorithm>
#include <bit>

namespace ecc200 {

using namespace charsets;

const std::array<CharacterSetInfo, CharacterSetCount> CharacterSets{{
    {CharacterSet::Iso8859_1, 3, "ISO-8859-1"},
    {CharacterSet::Iso8859_2, 4, "ISO-8859-2"},
    {CharacterSet::Iso8859_3, 5, "ISO-8859-3"},
    {CharacterSet::Iso8859_4, 6, "ISO-8859-4"},
    {CharacterSet::Iso8859_5, 7, "ISO-8859-5"},
    {CharacterSet::Iso8859_6, 8, "ISO-8859-6"},
    {CharacterSet::Iso8859_7, 9, "ISO-8859-7"},
    {CharacterSet::Iso8859_8, 10, "ISO-8859-8"},
    {CharacterSet::Iso8859_9, 11, "ISO-8859-9"},
    {CharacterSet::Iso8859_10, 12, "ISO-8859-10"},
    {CharacterSet::Iso8859_11, 13, "ISO-8859-11"},
    {CharacterSet::Iso8859_13, 15, "ISO-8859-13"},
    {CharacterSet::Iso8859_14, 16, "ISO-8859-14"},
    {CharacterSet::Iso8859_15, 17, "ISO-8859-15"},
    {CharacterSet::Iso8859_16, 18, "ISO-8859-16"},
    {CharacterSet::Windows1250, 21, "windows-1250"},
    {CharacterSet::Windows1251, 22, "windows-1251"},
    {CharacterSet::Windows1252, 23, "windows-1252"},
    {CharacterSet::Windows1256, 24, "windows-1256"},
    {CharacterSet::Utf8, 26, "UTF-8"},
    {CharacterSet::ShiftJis, 20, "Shift_JIS"},
    {CharacterSet::Big5, 28, "Big5"},
    {CharacterSet::Gb2312, 29, "GB2312"},
    {CharacterSet::EucKr, 30, "EUC-KR"},
    {CharacterSet::Gb18030, 32, "GB18030", false},
}};

namespace {

const std::array<const CodeTable*, CharacterSetCount> Tables{
    &Iso8859_1Table,   &Iso8859_2Table,   &Iso8859_3Table,   &Iso8859_4Table,   &Iso8859_5Table,
    &Iso8859_6Table,   &Iso8859_7Table,   &Iso8859_8Table,   &Iso8859_9Table,   &Iso8859_10Table,
    &Iso8859_11Table,  &Iso8859_13Table,  &Iso8859_14Table,  &Iso8859_15Table,  &Iso8859_16Table,
    &Windows1250Table, &Windows1251Table, &Windows1252Table, &Windows1256Table, nullptr,
    &ShiftJisTable,    &Big5Table,        &Gb2312Table,      &EucKrTable,       &Gb18030Table,
};

// The set's one- or two-byte code of c (0x80..0xFFFF), or 0.
unsigned TableCode(const CodeTable& t, char32_t c)
{
    const unsigned number = t.blockOf[c >> 8];
    if (number == 0)
        return 0;
    const CodeBlock& block = t.blocks[number - 1];
    const unsigned low = c & 0xFF, word = low >> 6;
    const std::uint64_t bits = block.present[word];
    if (!(bits >> (low & 63) & 1))
        return 0;
    unsigned index = block.first;
    for (unsigned w = 0; w < word; ++w)
        index += static_cast<unsigned>(std::popcount(block.present[w]));
    index += static_cast<unsigned>(std::popcount(bits & ((std::uint64_t{1} << (low & 63)) - 1)));
    return t.codes[index];
}

int Utf8Bytes(char32_t c, std::uint8_t out[4])
{
    if (c < 0x800) {
        out[0] = static_cast<std::uint8_t>(0xC0 | c >> 6);
        out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<std::uint8_t>(0xE0 | c >> 12);
        out[1] = static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<std::uint8_t>(0xF0 | c >> 18);
    out[1] = static_cast<std::uint8_t>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 4;
}

// GB 18030's four-byte code of c, which its two-byte table lacks.
int Gb18030FourBytes(char32_t c, std::uint8_t out[4])
{
    std::uint32_t linear;
    if (c >= 0x10000) {
        linear = 189000 + (c - 0x10000); // from 0x90308130
    } else {
        const auto after = std::upper_bound(Gb18030Ranges.begin(), Gb18030Ranges.end(), c,
                                            [](char32_t v, const FourByteRange& r) { return v < r.first; });
        if (after == Gb18030Ranges.begin())
            return 0;
        linear = (after - 1)->linear + (c - (after - 1)->first);
    }
    out[3] = static_cast<std::uint8_t>(0x30 + linear % 10);
    linear /= 10;
    out[2] = static_cast<std::uint8_t>(0x81 + linear % 126);
    linear /= 126;
    out[1] = static_cast<std::uint8_t>(0x30 + linear % 10);
    out[0] = static_cast<std::uint8_t>(0x81 + linear / 10);
    return 4;
}

} // namespace

const CharacterSetInfo* CharacterSetOfEci(int eci)
{
    if (eci == 1)
        eci = 3;
    const auto it = std::find_if(CharacterSets.begin(), CharacterSets.end(),
                                 [&](const CharacterSetInfo& info) { return info.eci == eci; });
    return it == CharacterSets.end() ? nullptr : &*it;
}

int EncodeCodePoint(CharacterSet set, char32_t c, std::uint8_t out[4])
{
    if (c < 0x80) {
        out[0] = static_cast<std::uint8_t>(c);
        return 1;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return 0;
    if (set == CharacterSet::Utf8)
        return Utf8Bytes(c, out);
    if (const unsigned code = c < 0x10000 ? TableCode(*Tables[static_cast<std::size_t>(set)], c) : 0; code != 0) {
        if (code < 0x100) {
            out[0] = static_cast<std::uint8_t>(code);
            return 1;
        }
        out[0] = static_cast<std::uint8_t>(code >> 8);
        out[1] = static_cast<std::uint8_t>(code);
        return 2;
    }
    return set == CharacterSet::Gb18030 ? Gb18030FourBytes(c, out) : 0;
}

std::optional<DecodedCodePoint> DecodeUtf8(std::span<const std::uint8_t> text, std::size_t offset)
{
    const std::uint8_t lead = text[offset];
    if (lead < 0x80)
        return DecodedCodePoint{lead, 1};
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || offset + static_cast<std::size_t>(length) > text.size())
        return std::nullopt;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = text[offset + static_cast<std::size_t>(i)];
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return std::nullopt;
    return DecodedCodePoint{c, length};
}

} // namespace ecc200
