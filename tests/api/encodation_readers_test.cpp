// Every encodation option through both independent readers, bytes back
// exactly: examples that touch every scheme, and the X12 and EDIFACT ends of
// data at every capacity boundary of every size.
#include "sizes/symbol_sizes.h"
#include "support/codeword_reader.h"
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

constexpr Encodation EveryEncodation[] = {Encodation::Standard, Encodation::Optimal, Encodation::Ascii,
                                          Encodation::C40,      Encodation::Text,    Encodation::X12,
                                          Encodation::Edifact,  Encodation::Base256};

const char* Name(Encodation e)
{
    constexpr const char* names[] = {"standard", "optimal", "ascii", "c40", "text", "x12", "edifact", "base256"};
    return names[static_cast<int>(e)];
}

// The symbol of `input` in encodation `e`, read by our reader, zxing-cpp and libdmtx.
// With `mayNotFit`, data too long for every size is the one other answer.
void ExpectReadBack(const std::string& input, Encodation e, bool mayNotFit = false)
{
    SCOPED_TRACE(std::string(Name(e)) + ", " + std::to_string(input.size()) + " bytes");
    const auto iso = encode(input, {.encodation = e});
    if (mayNotFit && !iso) {
        EXPECT_EQ(iso.error().code, ErrorCode::DataTooLong);
        return;
    }
    ASSERT_TRUE(iso) << iso.error().message;
    const auto decoded = test::DecodeDataCodewords(std::span(iso->codewords).first(iso->dataCodewords));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->bytes.begin(), decoded->bytes.end()), input);
    EXPECT_EQ(decoded->dataCodewords, iso->usedDataCodewords);
    EXPECT_EQ(test::ReadWithDmtx(test::RenderModules(iso->bitPattern(), iso->rows, iso->cols)), input)
        << "libdmtx, " << iso->rows << "x" << iso->cols;
    const auto industry = encode(input, {.dm144Order = Dm144Order::Industry, .encodation = e});
    ASSERT_TRUE(industry);
    EXPECT_EQ(test::ReadWithZxing(test::RenderModules(industry->bitPattern(), industry->rows, industry->cols)), input)
        << "zxing-cpp, " << industry->rows << "x" << industry->cols;
}

TEST(EncodationReaders, EveryEncodationOfMixedData)
{
    const std::string cases[] = {
        "",
        "A",
        "1",
        "123456",
        "Datamatrix",
        "ABC*DEF>GHI\r1234",
        "X12 DATA*IS>HERE\r",
        "UNB+UNOC:3+SENDER+RECEIVER'",
        "DE:FR+ABC'123?",
        "http://example.com/a/b?c=1&d=two",
        "Caf\xE9 cr\xE8me br\xFBl\xE9"
        "e",
        std::string("\x01\x02\x7F\x80\xFF\x00 z", 9),
        "SN-2024/0001-AB",
        "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
        std::string(300, '\xC8'),
        std::string(278, '\x80'), // Base256 length 0: to the end of the 64 x 64 symbol it fills
        std::string(255, 'E') + "\xE9",
    };
    for (const std::string& input : cases)
        for (const Encodation e : EveryEncodation)
            ExpectReadBack(input, e);
}

TEST(EncodationReaders, OptimalNeverLargerThanStandard)
{
    for (const std::string input : {"Datamatrix", "ABC*DEF>GHI\r1234", "UNB+UNOC:3+SENDER+RECEIVER'",
                                    "http://example.com/a/b?c=1&d=two", "SN-2024/0001-AB", "aB1cD2eF3gH4"}) {
        SCOPED_TRACE(input);
        const auto standard = encode(input);
        const auto optimal = encode(input, {.encodation = Encodation::Optimal});
        ASSERT_TRUE(standard && optimal);
        EXPECT_LE(optimal->dataCodewords, standard->dataCodewords);
        EXPECT_LE(optimal->usedDataCodewords, standard->usedDataCodewords);
    }
}

// The optimal encoder over the rectangles (both readers) and DMRE (zxing-cpp;
// libdmtx does not read DMRE), whose capacities do not ascend in the order
// of preference.
TEST(EncodationReaders, OptimalInRectanglesAndDmre)
{
    for (const std::string input : {"ABC*DEF>GHI\r1234", "UNB+UNOC:3+SENDER+RECEIVER'", "SN-2024/0001-AB",
                                    "http://example.com/a", "Caf\xE9 cr\xE8me", "0123456789012345678901234567"}) {
        for (const bool dmre : {false, true}) {
            SCOPED_TRACE(input + (dmre ? ", DMRE" : ""));
            const EncodeOptions options{.shape = Shape::Rectangle, .dmre = dmre, .encodation = Encodation::Optimal};
            const auto symbol = encode(input, options);
            ASSERT_TRUE(symbol) << symbol.error().message;
            const auto standard = encode(input, {.shape = Shape::Rectangle, .dmre = dmre});
            ASSERT_TRUE(standard);
            EXPECT_LE(symbol->rows * symbol->cols, standard->rows * standard->cols);
            const auto image = test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols);
            EXPECT_EQ(test::ReadWithZxing(image), input) << symbol->rows << "x" << symbol->cols;
            if (!symbol->dmre) {
                EXPECT_EQ(test::ReadWithDmtx(image), input) << symbol->rows << "x" << symbol->cols;
            }
        }
    }
}

class EveryCapacity : public ::testing::TestWithParam<SymbolSize> {};

// X12 and EDIFACT runs that end just before, at and just after the end of the
// symbol, followed by nothing, a digit pair or a small letter: every end of
// data the room can leave, forced and optimal.
TEST_P(EveryCapacity, X12AndEdifactEndsReadBack)
{
    const int capacity = GetParam().dataCapacity;
    const bool largest = capacity == MaxDataCodewords;
    const std::string x12Run = "AB1*C>\r D9", edifactRun = "A+B:C'D?1.";
    for (const char* tail : {"", "12", "a"}) {
        for (int delta = -4; delta <= 1; ++delta) {
            std::string x12, edifact;
            const int x12Length = (capacity - 1) / 2 * 3 + delta;
            const int edifactLength = (capacity - 1) / 3 * 4 + delta;
            for (int i = 0; i < std::max(x12Length, 1); ++i)
                x12 += x12Run[static_cast<std::size_t>(i) % x12Run.size()];
            for (int i = 0; i < std::max(edifactLength, 1); ++i)
                edifact += edifactRun[static_cast<std::size_t>(i) % edifactRun.size()];
            for (const Encodation e : {Encodation::X12, Encodation::Optimal})
                ExpectReadBack(x12 + tail, e, largest);
            for (const Encodation e : {Encodation::Edifact, Encodation::Optimal})
                ExpectReadBack(edifact + tail, e, largest);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, EveryCapacity, ::testing::ValuesIn(SquareSizes),
                         [](const auto& info) { return "Capacity" + std::to_string(info.param.dataCapacity); });

} // namespace
} // namespace ecc200
