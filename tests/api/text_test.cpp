// Text encoded as text (EncodeOptions::text): ISO/IEC 8859-1 without a
// designator, else the set that needs the fewest codewords (several, where
// switching part-way needs fewer), an ECI's set when one is given and a
// clear refusal of what it lacks; text segments; segments that say their ECI
// and their stretch of the UTF-8. zxing-cpp reads every symbol back to the
// text (it applies the ECI); libdmtx those without an ECI to their bytes.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ecc200 {
namespace {

std::string Utf8Read(const Symbol& symbol)
{
    const auto r = test::ReadWithZxingFully(test::RenderModules(symbol.bitPattern(), symbol.rows, symbol.cols));
    return r ? r->text : "(nothing)";
}

std::set<int> EcisOf(const Symbol& symbol)
{
    std::set<int> ecis;
    for (const Segment& s : symbol.segments)
        ecis.insert(s.eci);
    return ecis;
}

TEST(Text, IsoLatin1WithoutADesignator)
{
    for (const Encodation e : {Encodation::Optimal, Encodation::Standard}) {
        const auto symbol = encode("café crème", {.encodation = e, .text = true});
        ASSERT_TRUE(symbol);
        EXPECT_EQ(EcisOf(*symbol), std::set<int>{NoEci});
        EXPECT_EQ(std::count(symbol->codewords.begin(), symbol->codewords.end() - symbol->blocks, 241), 0);
        EXPECT_EQ(Utf8Read(*symbol), "café crème");
        EXPECT_EQ(test::ReadWithDmtx(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols)),
                  "caf\xE9 cr\xE8me");
    }
}

TEST(Text, BeyondIsoLatin1InTheSetOfFewestCodewords)
{
    struct Case {
        const char* name;
        std::string text;
        int eci; // of the first stretch, by both encodations
    };
    const Case cases[] = {
        {"Cyrillic", "Жизнь прекрасна", 7}, {"Greek", "Ελληνικά κείμενο", 9}, {"Hebrew", "שלום עולם", 10},
        {"Arabic", "مرحبا بالعالم", 8},     {"Thai", "สวัสดีครับ", 13},          {"Japanese", "日本語のテキスト", 20},
        {"Chinese", "中文文本测试", 29},    {"Korean", "한국어 텍스트", 30},  {"Latin-2", "Zażółć gęślą jaźń", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Encodation e : {Encodation::Optimal, Encodation::Standard}) {
            const auto symbol = encode(c.text, {.encodation = e, .text = true});
            ASSERT_TRUE(symbol);
            ASSERT_FALSE(symbol->segments.empty());
            EXPECT_EQ(symbol->segments.front().eci, c.eci);
            EXPECT_EQ(Utf8Read(*symbol), c.text);
        }
    }
}

// Cyrillic in ISO/IEC 8859-5 (a byte each), then kana in Shift JIS (two
// each): smaller than any one set for the whole.
TEST(Text, SwitchesSetsWherePartWayNeedsFewer)
{
    const std::string text =
        "Съешь же ещё этих мягких французских булок, да выпей чаю. いろはにほへと ちりぬるを わかよたれそ";
    const auto optimal = encode(text, {.encodation = Encodation::Optimal, .text = true});
    const auto one = encode(text, {.encodation = Encodation::Standard, .text = true});
    ASSERT_TRUE(optimal && one);
    EXPECT_EQ(EcisOf(*optimal), (std::set<int>{7, 20}));
    EXPECT_LT(optimal->usedDataCodewords, one->usedDataCodewords);
    EXPECT_EQ(Utf8Read(*optimal), text);
}

TEST(Text, AnEciConvertsOrRefusesNamingTheCharacter)
{
    struct Case {
        const char* name;
        std::string text;
        int eci;
        std::string error; // "" for a symbol
    };
    const Case cases[] = {
        {"IntoItsSet", "Жизнь", 7, ""},
        {"IntoUtf8", "Жизнь 日本", 26, ""},
        {"FirstCharacterLacking", "Жизнь", 3,
         "the text cannot be written so: U+0416 at character 1 (byte 1) is not in "
         "ISO-8859-1 (ECI 3)"},
        {"LaterCharacterLacking", "abc中", 7,
         "the text cannot be written so: U+4E2D at character 4 (byte 4) is not in "
         "ISO-8859-5 (ECI 7)"},
        {"NoSetOfThatEci", "abc", 899, "ECI 899 names no character set text can be converted to"},
        {"NotUtf8", "ab\xC3(", NoEci, "the text is not UTF-8: no character begins at byte 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.text, {.encodation = Encodation::Optimal, .eci = c.eci, .text = true});
        if (!c.error.empty()) {
            ASSERT_FALSE(symbol);
            EXPECT_EQ(symbol.error().code, ErrorCode::InvalidOption);
            EXPECT_EQ(symbol.error().message, c.error);
            continue;
        }
        ASSERT_TRUE(symbol);
        EXPECT_EQ(EcisOf(*symbol), std::set<int>{c.eci});
        EXPECT_EQ(Utf8Read(*symbol), c.text);
    }
}

// Bytes behind an ECI go as they stand: UTF-8 said to be ISO/IEC 8859-1
// reads as two characters.
TEST(Text, BytesBehindAnEciAsTheyStand)
{
    const auto symbol = encode("caf\xC3\xA9", {.eci = 3});
    ASSERT_TRUE(symbol);
    EXPECT_EQ(Utf8Read(*symbol), "caf\xC3\x83\xC2\xA9");
}

TEST(Text, SegmentsOfTextAndTheirStretches)
{
    const EciSegment segments[] = {{7, "Жизнь", true}, {20, "日本", true}};
    const auto symbol = encode(segments, {.encodation = Encodation::Optimal});
    ASSERT_TRUE(symbol);
    EXPECT_EQ(Utf8Read(*symbol), "Жизнь日本");
    ASSERT_FALSE(symbol->segments.empty());
    EXPECT_EQ(symbol->segments.front().eci, 7);
    EXPECT_EQ(symbol->segments.front().inputBegin, 0);
    EXPECT_EQ(symbol->segments.back().eci, 20);
    EXPECT_EQ(symbol->segments.back().inputEnd, 16); // 10 bytes of Cyrillic, 6 of kanji in the UTF-8
    EXPECT_EQ(characterSetName(symbol->segments.front().eci), "ISO-8859-5");
    EXPECT_EQ(characterSetName(symbol->segments.back().eci), "Shift_JIS");

    const auto one = encode("aЖb", {.encodation = Encodation::Optimal, .text = true});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->segments.front().inputBegin, 0);
    EXPECT_EQ(one->segments.back().inputEnd, 4);
}

TEST(Text, CharacterSetNames)
{
    const std::pair<int, std::string_view> cases[] = {
        {NoEci, "ISO-8859-1"},
        {1, "ISO-8859-1"},
        {3, "ISO-8859-1"},
        {18, "ISO-8859-16"},
        {21, "windows-1250"},
        {24, "windows-1256"},
        {26, "UTF-8"},
        {28, "Big5"},
        {32, "GB18030"},
        {14, ""}, // no 8859-12
        {25, ""},
        {899, ""},
        {MaxEci, ""},
    };
    for (const auto& [eci, name] : cases)
        EXPECT_EQ(characterSetName(eci), name) << "ECI " << eci;
}

// What the tool and the C API take for text: valid UTF-8 beyond ASCII.
TEST(Text, TextBeyondAsciiIsValidUtf8WithANonAsciiCharacter)
{
    const std::pair<std::string_view, bool> cases[] = {
        {"", false},
        {"plain ASCII", false},
        {"caf\xc3\xa9", true},
        {"\xe6\x97\xa5\xe6\x9c\xac", true},         // two characters of three bytes
        {"\xf0\x9f\x98\x80", true},                 // four bytes
        {"caf\xe9", false},                         // ISO-8859-1 bytes, not UTF-8
        {"\xc3", false},                            // cut short
        {"\xc0\xaf", false},                        // overlong
        {"\xed\xa0\x80", false},                    // a surrogate
        {std::string_view("A\0\xc3\xa9", 4), true}, // a NUL is ASCII
    };
    for (const auto& [data, text] : cases)
        EXPECT_EQ(isTextBeyondAscii(data), text) << test::Decimals(test::Bytes(data));
}

TEST(Text, Gs1DataKeepTheirOwnRules)
{
    const auto plain = encode("[01]09506000134352[10]ABC", {.gs1 = true});
    const auto text = encode("[01]09506000134352[10]ABC", {.gs1 = true, .text = true});
    ASSERT_TRUE(plain && text);
    EXPECT_EQ(text->codewords, plain->codewords);
}

TEST(Text, StructuredAppendInOneSet)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "Съешь же ещё этих мягких французских булок. ";
    const auto symbols = encodeStructuredAppend(text, {.text = true}, {.symbols = 2});
    ASSERT_TRUE(symbols);
    std::string read;
    for (const Symbol& s : *symbols) {
        EXPECT_EQ(EcisOf(s), std::set<int>{7});
        const auto r = test::ReadWithZxingFully(test::RenderModules(s.bitPattern(), s.rows, s.cols));
        ASSERT_TRUE(r);
        read += r->text;
    }
    EXPECT_EQ(read, text);
}

} // namespace
} // namespace ecc200
