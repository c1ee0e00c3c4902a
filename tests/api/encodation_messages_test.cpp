// The optimal encoder and the forced schemes with the message options: GS1
// (FNC1 first and as GS inside the data), ECI designators between pieces,
// structured append, reader programming and macros, judged by our reader,
// zxing-cpp and libdmtx; the optimal encodation never more codewords than
// the standard one.
#include "support/codeword_reader.h"
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace ecc200 {
namespace {

constexpr Encodation OtherEncodations[] = {Encodation::Optimal, Encodation::Ascii, Encodation::C40,
                                           Encodation::Text,    Encodation::X12,   Encodation::Edifact,
                                           Encodation::Base256};

std::string Name(Encodation e)
{
    constexpr const char* names[] = {"standard", "optimal", "ascii", "c40", "text", "x12", "edifact", "base256"};
    return names[static_cast<int>(e)];
}

test::GreyImage Image(const Symbol& s)
{
    return test::RenderModules(s.bitPattern(), s.rows, s.cols);
}

// Our reader's view of the data codewords.
std::optional<test::DecodedData> Message(const Symbol& s)
{
    const auto decoded = test::DecodeMessageCodewords(std::span(s.codewords).first(s.dataCodewords));
    if (decoded && decoded->dataCodewords != s.usedDataCodewords)
        return std::nullopt;
    return decoded;
}

// The optimal symbol no larger, and no more codewords, than the standard one.
void ExpectNoLargerThanStandard(const Symbol& optimal, const Symbol& standard)
{
    EXPECT_LE(optimal.usedDataCodewords, standard.usedDataCodewords);
    EXPECT_LE(optimal.rows * optimal.cols, standard.rows * standard.cols);
}

// GS1 data whose FNC1 separators fall inside C40, Text and digit runs.
const char* const Gs1Inputs[] = {
    "[01]09506000134352[17]201225[10]ABC123[21]12345",
    "[01]09506000134352[10]ABCDEFGHIJKLMNOPQRST[21]XYZWVUTSR",
    "[01]09506000134352[10]abcdefghijklmnop[21]qrstuvw",
    "[10]ABCDE[21]12345[01]09506000134352",
    "[01]09506000134352[10]A1B2C3D4E5F6[21]SN-0001/AB[240]PART*NO>7",
    "[00]376104250021234569",
    "[8007]GB82WEST12345698765432[415]9506000134352[8020]X",
};

TEST(EncodationMessages, Gs1ReadBackAsGs1InEveryEncodation)
{
    for (const char* input : Gs1Inputs) {
        SCOPED_TRACE(input);
        const auto standard = encode(input, {.gs1 = true});
        ASSERT_TRUE(standard) << standard.error().message;
        const auto z0 = test::ReadWithZxingFully(Image(*standard));
        ASSERT_TRUE(z0);
        const std::string expected = z0->bytes;
        for (const Encodation e : OtherEncodations) {
            SCOPED_TRACE(Name(e));
            const auto symbol = encode(input, {.encodation = e, .gs1 = true});
            ASSERT_TRUE(symbol) << symbol.error().message;
            EXPECT_EQ(symbol->codewords[0], 232);
            const auto ours = Message(*symbol);
            ASSERT_TRUE(ours);
            EXPECT_TRUE(ours->gs1);
            EXPECT_EQ(std::string(ours->bytes.begin(), ours->bytes.end()), expected);
            const auto z = test::ReadWithZxingFully(Image(*symbol));
            ASSERT_TRUE(z);
            EXPECT_EQ(z->symbologyIdentifier, "]d2");
            EXPECT_EQ(z->bytes, expected);
            EXPECT_EQ(test::ReadWithDmtx(Image(*symbol), true), expected);
            if (e == Encodation::Optimal)
                ExpectNoLargerThanStandard(*symbol, *standard);
        }
    }
}

// FNC1 inside the data as Shift 2 value 27 in C40 and Text: forced C40 keeps
// the separator in its triplets rather than returning to ASCII.
TEST(EncodationMessages, Fnc1InsideC40Triplets)
{
    const auto symbol =
        encode("[01]09506000134352[10]ABCDEFGHI[21]JKLMNOPQR", {.encodation = Encodation::C40, .gs1 = true});
    ASSERT_TRUE(symbol) << symbol.error().message;
    // 01 09506000134352 10 ABCDEFGHI, FNC1 (byte 28 of the element strings), 21 JKLMNOPQR.
    constexpr int Separator = 27;
    const auto inside = std::find_if(symbol->segments.begin(), symbol->segments.end(), [](const Segment& s) {
        return s.inputBegin < Separator && s.inputEnd > Separator + 1;
    });
    ASSERT_NE(inside, symbol->segments.end());
    EXPECT_EQ(inside->scheme, Scheme::C40);
    EXPECT_EQ(test::ReadBackFailure(*symbol,
                                    "0109506000134352"
                                    "10ABCDEFGHI\x1d"
                                    "21JKLMNOPQR",
                                    true),
              "");
}

// Random GS1 messages of several element strings (fixed seed): the optimal
// encodation never needs more codewords or a larger symbol than the standard.
TEST(EncodationMessages, OptimalNeverLargerThanStandardForGs1Data)
{
    std::mt19937 random(16);
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-/.*";
    const char* const variable[] = {"10", "21", "240", "91", "92"};
    for (int round = 0; round < 200; ++round) {
        std::string input = "[01]09506000134352";
        const int elements = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < elements; ++k) {
            input += std::string("[") + variable[random() % std::size(variable)] + "]";
            const int length = 1 + static_cast<int>(random() % 20);
            // Runs of one kind, so that every scheme pays somewhere.
            const std::size_t from = random() % 4 * 10 % alphabet.size();
            for (int i = 0; i < length; ++i)
                input += alphabet[(from + random() % (i % 7 == 6 ? alphabet.size() : 10)) % alphabet.size()];
        }
        SCOPED_TRACE(input);
        // Unchecked: an AI may come twice.
        const auto standard = encode(input, {.gs1 = true, .gs1Validation = false});
        const auto optimal = encode(input, {.encodation = Encodation::Optimal, .gs1 = true, .gs1Validation = false});
        ASSERT_TRUE(standard) << standard.error().message;
        ASSERT_TRUE(optimal) << optimal.error().message;
        ExpectNoLargerThanStandard(*optimal, *standard);
        const auto a = Message(*standard);
        const auto b = Message(*optimal);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(b->gs1);
        EXPECT_EQ(a->bytes, b->bytes);
    }
}

TEST(EncodationMessages, EciDesignatorsBetweenPiecesInEveryEncodation)
{
    const EciSegment segments[] = {
        {EciUtf8, "Gr\xC3\xBC\xC3\x9F"
                  "e ABCDEFGH"},
        {3, "caf\xE9 CR\xC8ME 0123456789"},
        {EciUtf8, "UNB+UNOC:3' X12*DATA>\r"},
    };
    std::string all;
    for (const EciSegment& s : segments)
        all += s.bytes;
    const auto standard = encode(segments);
    ASSERT_TRUE(standard);
    for (const Encodation e : OtherEncodations) {
        SCOPED_TRACE(Name(e));
        const auto symbol = encode(segments, {.encodation = e});
        ASSERT_TRUE(symbol) << symbol.error().message;
        const auto ours = Message(*symbol);
        ASSERT_TRUE(ours);
        EXPECT_EQ(std::string(ours->bytes.begin(), ours->bytes.end()), all);
        ASSERT_EQ(ours->ecis.size(), 3u);
        EXPECT_EQ(ours->ecis[1].at, segments[0].bytes.size());
        EXPECT_EQ(ours->ecis[1].value, 3);
        EXPECT_EQ(ours->ecis[2].at, segments[0].bytes.size() + segments[1].bytes.size());
        const auto z = test::ReadWithZxingFully(Image(*symbol));
        ASSERT_TRUE(z);
        EXPECT_TRUE(z->hasEci);
        EXPECT_EQ(z->bytes, all);
        if (e == Encodation::Optimal)
            ExpectNoLargerThanStandard(*symbol, *standard);
    }
}

TEST(EncodationMessages, StructuredAppendInEveryEncodation)
{
    const std::string data = "HELLO WORLD 1234567890 UNB+UNOC:3' A*B>C\r lower case text";
    for (const Encodation e : OtherEncodations) {
        SCOPED_TRACE(Name(e));
        const auto set = encodeStructuredAppend(data, {.encodation = e}, {.symbols = 3, .fileId = 77});
        ASSERT_TRUE(set) << set.error().message;
        ASSERT_EQ(set->size(), 3u);
        std::string back, ours;
        for (std::size_t i = 0; i < set->size(); ++i) {
            const Symbol& s = (*set)[i];
            EXPECT_EQ(s.codewords[0], 233);
            const auto z = test::ReadWithZxingFully(Image(s));
            ASSERT_TRUE(z);
            EXPECT_EQ(z->sequenceIndex, static_cast<int>(i));
            EXPECT_EQ(z->sequenceSize, 3);
            back += z->bytes;
            const auto m = Message(s);
            ASSERT_TRUE(m);
            EXPECT_EQ(m->sequencePosition, static_cast<int>(i) + 1);
            ours.append(m->bytes.begin(), m->bytes.end());
        }
        EXPECT_EQ(back, data);
        EXPECT_EQ(ours, data);
    }
}

TEST(EncodationMessages, ReaderProgrammingAndMacrosInEveryEncodation)
{
    const std::string macro = "[)>\x1e"
                              "05\x1d"
                              "1JUN123456789 ABCDEF\x1e\x04";
    for (const Encodation e : OtherEncodations) {
        SCOPED_TRACE(Name(e));
        const auto programming = encode("SETUP123 ABC", {.encodation = e, .readerProgramming = true});
        ASSERT_TRUE(programming);
        EXPECT_EQ(programming->codewords[0], 234);
        const auto z = test::ReadWithZxingFully(Image(*programming));
        ASSERT_TRUE(z);
        EXPECT_TRUE(z->readerInit);
        EXPECT_EQ(z->bytes, "SETUP123 ABC");
        const auto symbol = encode(macro, {.encodation = e});
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->codewords[0], 236);
        EXPECT_EQ(test::ReadBackFailure(*symbol, macro), "");
        const auto ours = Message(*symbol);
        ASSERT_TRUE(ours);
        EXPECT_EQ(std::string(ours->bytes.begin(), ours->bytes.end()), macro);
        if (e == Encodation::Optimal) {
            const auto standard = encode(macro);
            ASSERT_TRUE(standard);
            ExpectNoLargerThanStandard(*symbol, *standard);
        }
    }
}

} // namespace
} // namespace ecc200
