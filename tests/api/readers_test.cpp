// Independent readers decode our symbols to exactly the bytes that went in
// (after tilde expansion). The strongest test an encoder has.
#include "encodation/tilde_escapes.h"
#include "sizes/symbol_sizes.h"
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

#include <random>

namespace ecc200 {
namespace {

std::string Expanded(const std::string& input)
{
    const auto out = ExpandTildeEscapes(test::Bytes(input));
    return {out->begin(), out->end()};
}

enum Readers { Zxing = 1, Dmtx = 2, Both = 3 };

void ExpectReadBack(const std::string& input, int expectedSize = 0, int readers = Both, EncodeOptions options = {})
{
    const std::string expected = Expanded(input);
    options.tildeEscapes = true; // the inputs hold escapes
    // libdmtx reads the ISO/IEC 16022 check-word order at 144 x 144, zxing-cpp
    // only the industry order; every other size is the same in both.
    const auto iso = encode(input, options);
    ASSERT_TRUE(iso) << "input of " << input.size() << " bytes";
    if (expectedSize) {
        EXPECT_EQ(iso->rows, expectedSize);
    }
    if (readers & Dmtx) {
        EXPECT_EQ(test::ReadWithDmtx(test::RenderModules(iso->bitPattern(), iso->rows, iso->cols)), expected)
            << "libdmtx, " << iso->rows << "x" << iso->cols;
    }
    if (readers & Zxing) {
        options.dm144Order = Dm144Order::Industry;
        const auto industry = encode(input, options);
        EXPECT_EQ(test::ReadWithZxing(test::RenderModules(industry->bitPattern(), industry->rows, industry->cols)),
                  expected)
            << "zxing-cpp, " << industry->rows << "x" << industry->cols;
    }
}

class EverySize : public ::testing::TestWithParam<SymbolSize> {};

// Every one of the 48 sizes asked for exactly, at its capacity boundary: the
// most digits it holds (digit pairs fill the capacity) read back and one digit
// more refused, then random text that needs padding. zxing-cpp reads every
// size; libdmtx the squares and the rectangles of ISO/IEC 16022 (libdmtx
// 0.7.7 does not read the ISO/IEC 21471 DMRE sizes).
TEST_P(EverySize, ReadersGiveTheInputBack)
{
    const SymbolSize size = GetParam();
    const EncodeOptions exact{.dmre = true, .size = {size.rows, size.cols}};
    const int readers = size.family == SizeFamily::Dmre ? Zxing : Both;
    std::string digits;
    std::mt19937 rng(static_cast<unsigned>(size.dataCapacity));
    for (int i = 0; i < 2 * size.dataCapacity; ++i)
        digits += static_cast<char>('0' + rng() % 10);
    ExpectReadBack(digits, size.rows, readers, exact);
    const auto over = encode(digits + "7", exact);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().code, ErrorCode::DataTooLong);
    EXPECT_EQ(over.error().message, "needs " + std::to_string(size.dataCapacity + 1) + " data codewords; " +
                                        std::to_string(size.rows) + "x" + std::to_string(size.cols) + " holds " +
                                        std::to_string(size.dataCapacity));
    if (size.dataCapacity > 3)
        ExpectReadBack(test::RandomPrintable(static_cast<unsigned>(size.rows * size.cols),
                                             static_cast<std::size_t>(size.dataCapacity) / 2 + 1),
                       size.rows, readers, exact);
}

INSTANTIATE_TEST_SUITE_P(Readers, EverySize, ::testing::ValuesIn(SymbolSizeTable), [](const auto& info) {
    return "Size" + std::to_string(info.param.rows) + "x" + std::to_string(info.param.cols);
});

// The choice among the rectangles (and with DMRE among all 48) reads back
// too, with the size the choice names.
TEST(Readers, ChosenRectanglesReadBack)
{
    std::mt19937 rng(21471);
    for (const Shape shape : {Shape::Rectangle, Shape::Any}) {
        for (const bool dmre : {false, true}) {
            for (int round = 0; round < 40; ++round) {
                const std::string input = test::RandomPrintable(static_cast<std::uint32_t>(rng()), rng() % 120);
                const EncodeOptions options{.shape = shape, .dmre = dmre, .tildeEscapes = true};
                const auto symbol = encode(input, options);
                if (!symbol) {
                    EXPECT_EQ(symbol.error().code, ErrorCode::DataTooLong);
                    continue;
                }
                SCOPED_TRACE(std::to_string(symbol->rows) + "x" + std::to_string(symbol->cols));
                EXPECT_EQ(symbol->rows == symbol->cols, shape == Shape::Any && symbol->rows == symbol->cols);
                ExpectReadBack(input, symbol->rows, symbol->dmre ? Zxing : Both, options);
            }
        }
    }
}

TEST(Readers, ExamplesAndEdges)
{
    const std::string cases[] = {
        "",
        "123456",
        "Datamatrix",
        "ABCDE fghij",
        "abcdeABCDEFGH",
        "HELLOa",
        "ABCDE!F",
        "\x80\x81\x82\x83",
        "\xE9",
        std::string(250, '\xC8'),
        "~000~001~031~127",
        "a~b~~126c",
        std::string(1200, 'Q'),
        std::string(1200, 'q'),
        "ab12ABCDEF",
    };
    for (const std::string& input : cases) {
        SCOPED_TRACE(input.substr(0, 20));
        ExpectReadBack(input);
    }
}

// A few hundred random inputs mixing every class the planner tells apart.
TEST(Readers, RandomMixedInputs)
{
    const std::vector<std::string> pieces = {
        "0",    "12",   "34567", "987654321", "A",   "BCDEFG", "HIJKLMNOP", "a",    "bcdef",    "ghijklmnop",
        " ",    "!",    "-./",   "[\\]",      "{|}", "\x01",   "\x1F\x7F",  "\x80", "\xFF\xFE", "\xA0\xA1\xA2\xA3\xA4",
        "~065", "~000", "~127",  "~200",      "~12", "~",      "\t\r\n",
    };
    std::mt19937 rng(424242);
    for (int i = 0; i < 300; ++i) {
        std::string input;
        const int count = 1 + static_cast<int>(rng() % 24);
        for (int k = 0; k < count; ++k)
            input += pieces[rng() % pieces.size()];
        SCOPED_TRACE("case " + std::to_string(i));
        ExpectReadBack(input);
    }
}

} // namespace
} // namespace ecc200
