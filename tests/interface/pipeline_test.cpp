/*
 * Checks encode() from the input text to the finished symbol, by the codewords, modules, size,
 * segments or error it returns. Short inputs are held against codewords written out in full.
 * Random text and digits made for each row of the size table also go through PlainRoad, which
 * calls the stages one after another, and both symbols must agree. The remaining tests try the
 * limits of length and capacity, read escaped tildes back with a separate reader, and compare the
 * reported figures and error messages.
 */
#include "ecc/reed_solomon.h"
#include "encodation/planner.h"
#include "encodation/symbol_sizes.h"
#include "encodation/tilde_escapes.h"
#include "interface/ecc200.h"
#include "support/plain_road.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace ecc200 {
namespace {

using test::Decimals;

TEST(Pipeline, ExamplesEndToEnd)
{
    struct Case {
        const char* name;
        std::string input;
        int size;
        const char* codewords;  // the whole sequence the symbol carries
    };
    // In 123456 each pair of digits becomes its value plus 130: 12, 34 and 56 give 142, 164 and
    // 186, and five check words follow. The same digits written as tilde escapes must end in the
    // same eight words.
    const Case cases[] = {
        {"Empty", "", 10, "129 175 70 33 1 170 139 55"},
        {"Digits123456", "123456", 10, "142 164 186 114 25 5 88 102"},
        {"DefaultData", "Datamatrix", 16,
         "69 239 92 183 164 210 197 86 254 129 251 147 21 85 94 144 34 98 12 241 77 59 50 82"},
        {"TildeEscapesApply", "~049~050~051~052~053~054", 10, "142 164 186 114 25 5 88 102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.input);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->rows, c.size);
        EXPECT_EQ(symbol->cols, c.size);
        EXPECT_EQ(symbol->modules.size(), static_cast<std::size_t>(c.size * c.size));
        EXPECT_EQ(Decimals(symbol->codewords), c.codewords);
    }
}

// The plain road, stage by stage with a fresh buffer for each: the one-buffer
// road of encode must give the same symbol.
std::optional<ModuleGrid> PlainRoad(std::string_view text, Dm144Order order)
{
    const auto escaped = ExpandTildeEscapes(test::Bytes(text));
    const auto data = EncodeCodewords(*escaped);
    if (!data)
        return std::nullopt;
    // The padding has to come first, since the check words are computed over the padded data. The
    // mapping size is looked up from the total of data and check words, so it must wait for the
    // insert.
    auto words = *test::ChooseSizeAndPad(*data);
    const auto check =
        *test::ComputeCheckWords(words, test::CheckWordsForCapacity(static_cast<int>(words.size())), order);
    words.insert(words.end(), check.begin(), check.end());
    const test::MappingSize mapping = test::MappingSizeForTotal(static_cast<int>(words.size()));
    return test::AssembleSymbol(words, *CreateMappingMatrix(mapping.rows, mapping.cols));
}

TEST(Pipeline, MatchesThePlainRoadAtEverySize)
{
    std::mt19937 rng(7);
    // 3117 digits make 1558 pairs and a digit left over, 1559 codewords, one more than the largest
    // square holds: here both roads must fail.
    std::vector<std::string> inputs{"", "Datamatrix", "~049~050~051 tilde ~", std::string(3117, '1')};
    for (const SymbolSize& size : SymbolSizeTable) {
        inputs.push_back(test::RandomPrintable(static_cast<std::uint32_t>(rng()), static_cast<std::size_t>(size.dataCapacity)));
        // A codeword takes two digits, so this many fill the size to its last codeword.
        std::string digits(static_cast<std::size_t>(2 * size.dataCapacity), '0');
        for (char& d : digits)
            d = static_cast<char>('0' + rng() % 10);
        inputs.push_back(digits);
    }
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        for (const Dm144Order order : {Dm144Order::Iso, Dm144Order::Industry}) {
            const auto fast = encode(input, {.dm144Order = order});
            const auto plain = PlainRoad(input, order);
            ASSERT_EQ(fast.has_value(), plain.has_value());
            if (fast) {
                EXPECT_EQ(fast->rows, plain->rows);
                EXPECT_EQ(fast->modules, plain->modules);
            }
        }
    }
}

TEST(Pipeline, LimitsOfInputAndCapacity)
{
    // 3116 digits are 1558 codewords, exactly what 144 x 144 holds; two digits more need 1559.
    EXPECT_EQ(encode(std::string(3116, '9'))->rows, 144);
    EXPECT_FALSE(encode(std::string(3118, '9')));
    EXPECT_FALSE(encode(std::string(4095, '9')));  // passes the length test, does not fit
    EXPECT_FALSE(encode(std::string(4096, 'A')));
    // 4095 tilde-escaped bytes are within the input limit and shrink to fit.
    std::string escaped;
    // Stops at 1023 escapes of four bytes, 4092 in all, which come down to 1023 bytes.
    while (escaped.size() + 4 <= 4095)
        escaped += "~065";
    EXPECT_TRUE(encode(escaped));
}

TEST(Pipeline, CodewordsNeededHasNoUpperLimit)
{
    // 3404 digits are 1702 codewords, reported although no symbol holds so many; 4096 bytes are
    // over the input limit and give no count.
    const std::vector<std::uint8_t> digits(3404, '5');
    EXPECT_EQ(dataCodewordsNeeded(digits), 1702);
    EXPECT_EQ(dataCodewordsNeeded(std::vector<std::uint8_t>(4096, 'x')), std::nullopt);
}

TEST(Pipeline, EscapeTildesKeepsBytesAsTheyStand)
{
    // Without escapeTildes, x~065 would be encoded as xA.
    for (const char* raw : {"~", "a~b", "~~~", "x~065", "~12"}) {
        SCOPED_TRACE(raw);
        const auto symbol = encode(escapeTildes(raw));
        ASSERT_TRUE(symbol);
        const auto readBack = test::ReadWithDmtx(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        EXPECT_EQ(readBack, raw);
    }
}

TEST(Pipeline, ReportsSizeBlocksAndSegments)
{
    // 1500 digits are 750 codewords; the size chosen holds 816, which leaves 66 for padding.
    const auto s = encode(std::string(1500, '1'));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->usedDataCodewords, 750);
    EXPECT_EQ(s->dataCodewords, 816);
    EXPECT_EQ(s->blocks, 6);
    ASSERT_EQ(s->segments.size(), 1u);
    EXPECT_EQ(s->segments[0].scheme, Scheme::Ascii);
}

TEST(Pipeline, FailuresSayWhy)
{
    struct Case {
        const char* name;
        std::string input;
        ErrorCode code;
        std::string message;
    };
    const Case cases[] = {
        {"OverInputLimit", std::string(4096, 'a'), ErrorCode::InputTooLong,
         "data are 4096 bytes; at most 4095 can be encoded"},
        {"OverLargestSquare", std::string(3404, '1'), ErrorCode::DataTooLong,
         "needs 1702 data codewords; 144 x 144 holds 1558"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.input);
        ASSERT_FALSE(symbol);
        EXPECT_EQ(symbol, std::nullopt);
        EXPECT_EQ(symbol.error().code, c.code);
        EXPECT_EQ(symbol.error().message, c.message);
    }
    const auto fits = encode("Datamatrix");
    ASSERT_TRUE(fits);
    // error() can be read after a success too, and then carries the code None.
    EXPECT_EQ(fits.error().code, ErrorCode::None);
}

}  // namespace
}  // namespace ecc200
