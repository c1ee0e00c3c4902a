// Text through the C API: valid UTF-8 beyond ASCII is text unless the binary
// switch says bytes; an ECI converts text to its set or refuses it, naming
// the first character it lacks; ecc200_encode_segments writes ECI segments;
// each segment tells its ECI and character set. zxing-cpp reads every symbol
// back to the text (it applies the ECI).
#include <ecc200/ecc200_c.h>

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ecc200 {
namespace {

// Gives std::unique_ptr the C API's own release call. A symbol held this way is freed even when a
// fatal ASSERT_ returns from the test early.
struct SymbolDeleter {
    void operator()(ecc200_symbol* symbol) const { ecc200_symbol_free(symbol); }
};
using CSymbol = std::unique_ptr<ecc200_symbol, SymbolDeleter>;

// Copies the module bytes row by row into a string of '0' and '1', the form RenderModules takes,
// and has zxing-cpp read the drawn result. The optional may be empty, so callers assert it before
// they use the text.
std::optional<test::ZxingReading> Read(const ecc200_symbol* symbol)
{
    const int rows = ecc200_symbol_rows(symbol), cols = ecc200_symbol_cols(symbol);
    const unsigned char* modules = ecc200_symbol_modules(symbol);
    std::string pattern(static_cast<std::size_t>(rows * cols), '0');
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = modules[i] ? '1' : '0';
    return test::ReadWithZxingFully(test::RenderModules(pattern, rows, cols));
}

// Collects the distinct ECIs over the segments. As a set it drops order and repeats: {7} holds for
// one segment or several under ECI 7. A segment without a designator adds ECC200_NO_ECI.
std::set<int> Ecis(const ecc200_symbol* symbol)
{
    std::set<int> ecis;
    for (std::size_t i = 0; i < ecc200_symbol_segment_count(symbol); ++i)
        ecis.insert(ecc200_symbol_segment_eci(symbol, i));
    return ecis;
}

// Borrows the string's storage, so the string must outlive the pointer's use. The length passed
// beside it is in bytes, not characters: "Привет" is 6 characters but 12 bytes.
const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(CText, TextIsReadBackAsTyped)
{
    struct Case {
        const char* name;
        std::string data;
        int binary; // ecc200_switch
        int eci;    // ECC200_NO_ECI: none given
        std::string text;
        // Left empty, the ECIs go unchecked and just the text read back counts, as in the case
        // "Mixed".
        std::set<int> ecis;
    };
    // "EciConverts" and "BytesBehindEci" must read back alike: the first is UTF-8 converted to
    // ISO-8859-5, the second already holds that set's bytes, where 0xBF is П.
    const Case cases[] = {
        {"Latin-1", "café crème", ECC200_DEFAULT, ECC200_NO_ECI, "café crème", {ECC200_NO_ECI}},
        {"Cyrillic", "Жизнь прекрасна", ECC200_DEFAULT, ECC200_NO_ECI, "Жизнь прекрасна", {7}},
        {"Japanese", "日本語のテキスト", ECC200_DEFAULT, ECC200_NO_ECI, "日本語のテキスト", {20}},
        {"Mixed", "Größe: Жизнь, 日本", ECC200_DEFAULT, ECC200_NO_ECI, "Größe: Жизнь, 日本", {}},
        // The UTF-8 bytes as they stand (zxing-cpp guesses UTF-8 without a designator).
        {"Bytes", "café", ECC200_ON, ECC200_NO_ECI, "café", {ECC200_NO_ECI}},
        {"ASCII as text", "plain", ECC200_OFF, ECC200_NO_ECI, "plain", {ECC200_NO_ECI}},
        {"EciConverts", "Привет", ECC200_DEFAULT, 7, "Привет", {7}},
        {"BytesBehindEci", "\xBF\xE0\xD8\xD2\xD5\xE2", ECC200_DEFAULT, 7, "Привет", {7}}, // not UTF-8: bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ecc200_options options{};
        options.binary = c.binary;
        // The designator is set together with its switch; otherwise both stay zero from the
        // initialiser above.
        if (c.eci != ECC200_NO_ECI) {
            options.eci = ECC200_ON;
            options.eci_designator = c.eci;
        }
        ecc200_symbol* raw = nullptr;
        ecc200_error error{};
        ASSERT_EQ(ecc200_encode(Bytes(c.data), c.data.size(), &options, &raw, &error), ECC200_OK) << error.message;
        const CSymbol symbol(raw);
        const auto read = Read(symbol.get());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, c.text);
        if (!c.ecis.empty()) {
            EXPECT_EQ(Ecis(symbol.get()), c.ecis);
        }
    }
}

TEST(CText, SegmentsAndTheirCharacterSets)
{
    const std::string cyrillic = "Привет", japanese = "日本語";
    // Both texts are handed over as UTF-8, 12 and 9 bytes, whatever set the ECI names; the library
    // converts them.
    const ecc200_eci_segment segments[] = {{7, Bytes(cyrillic), cyrillic.size()},
                                           {20, Bytes(japanese), japanese.size()}};
    ecc200_symbol* raw = nullptr;
    ecc200_error error{};
    ASSERT_EQ(ecc200_encode_segments(segments, 2, nullptr, &raw, &error), ECC200_OK) << error.message;
    const CSymbol symbol(raw);
    const auto read = Read(symbol.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "Привет日本語");
    ASSERT_EQ(ecc200_symbol_segment_count(symbol.get()), 2u);
    EXPECT_STREQ(ecc200_character_set(ecc200_symbol_segment_eci(symbol.get(), 0)), "ISO-8859-5");
    EXPECT_STREQ(ecc200_character_set(ecc200_symbol_segment_eci(symbol.get(), 1)), "Shift_JIS");
    // Index 2 is one past the last segment and answers as a segment without an ECI does.
    EXPECT_EQ(ecc200_symbol_segment_eci(symbol.get(), 2), ECC200_NO_ECI);
    EXPECT_STREQ(ecc200_character_set(ECC200_NO_ECI), "ISO-8859-1");
    // A number with no known set gives an empty string, not a null pointer.
    EXPECT_STREQ(ecc200_character_set(899), "");
}

TEST(CText, TextAnEciCannotCarryIsRefused)
{
    const std::string cyrillic = "Привет";
    ecc200_options options{};
    options.eci = ECC200_ON;
    options.eci_designator = 3;
    ecc200_symbol* raw = nullptr;
    ecc200_error error{};
    EXPECT_EQ(ecc200_encode(Bytes(cyrillic), cyrillic.size(), &options, &raw, &error), ECC200_INVALID_OPTION);
    EXPECT_EQ(raw, nullptr);
    EXPECT_STREQ(error.message,
                 "the text cannot be written so: U+041F at character 1 (byte 1) is not in ISO-8859-1 (ECI 3)");
    // П is missing from the set of ECI 9 too. Just the character's part of the message is
    // compared.
    const ecc200_eci_segment wrong[] = {{9, Bytes(cyrillic), cyrillic.size()}};
    EXPECT_EQ(ecc200_encode_segments(wrong, 1, nullptr, &raw, &error), ECC200_INVALID_OPTION);
    EXPECT_NE(std::string(error.message).find("U+041F at character 1"), std::string::npos) << error.message;
    // In UTF-8, 0xE9 opens a three-byte sequence, and here nothing follows it.
    const std::string latin1 = "caf\xE9";
    // Clears the ECI set above, so that the binary switch alone decides the next refusal.
    options = {};
    options.binary = ECC200_OFF; // text, and not UTF-8
    EXPECT_EQ(ecc200_encode(Bytes(latin1), latin1.size(), &options, &raw, &error), ECC200_INVALID_OPTION);
    EXPECT_EQ(ecc200_encode_segments(nullptr, 1, nullptr, &raw, &error), ECC200_INVALID_ARGUMENT);
    // The data is still invalid UTF-8, yet the message expected is the switch's: its range is
    // reported ahead of the text.
    options.binary = 3;
    EXPECT_EQ(ecc200_encode(Bytes(latin1), latin1.size(), &options, &raw, &error), ECC200_INVALID_OPTION);
    EXPECT_STREQ(error.message, "binary: 3 is none of ECC200_DEFAULT, ECC200_ON, ECC200_OFF");
}

} // namespace
} // namespace ecc200
