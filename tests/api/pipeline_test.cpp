/*
 * Runs whole encodes and holds the symbols against answers reached another way: known codewords, a
 * road built stage by stage from the library's parts, codeword counts, and rendered symbols read
 * back through ReadWithDmtx and ReadWithZxing. PlainRoad passes each stage's result to the next:
 * tilde escapes expanded, data codewords, padding to a square, check words, then the module
 * layout. Several tests compare error messages word for word, so a new wording has to be carried
 * over here. The tests share no state, and the random inputs come from generators with fixed
 * seeds, so a failure can be repeated.
 */
#include "ecc/reed_solomon.h"
#include "encodation/planner.h"
#include "encodation/tilde_escapes.h"
#include "sizes/symbol_sizes.h"
#include "support/plain_road.h"
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

#include <algorithm>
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
        const char* codewords; // the whole sequence the symbol carries
    };
    // 123456 goes in as digit pairs, each pair plus 130: 12 gives 142, 34 gives 164, 56 gives 186.
    // These fill the three data codewords of 10x10, and five check words follow. The empty text
    // gets three pads in their place, 129 first. Datamatrix takes 8 data codewords: 69 for D, 239
    // to switch to Text, then six for nine letters.
    const Case cases[] = {
        {"Empty", "", 10, "129 175 70 33 1 170 139 55"},
        {"Digits123456", "123456", 10, "142 164 186 114 25 5 88 102"},
        {"DefaultData", "Datamatrix", 14, "69 239 92 183 164 210 197 86 221 114 64 188 74 45 115 98 75 20"},
        {"TildeEscapesApply", "~049~050~051~052~053~054", 10, "142 164 186 114 25 5 88 102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tilde escapes are on for the whole table; a row without a tilde is not changed by them,
        // and ~049 to ~054 become the digits 1 to 6, hence the same codewords as 123456.
        const auto symbol = encode(c.input, {.tildeEscapes = true});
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
    // After padding, the count of words is the data capacity of the chosen square, and that count
    // picks the number of check words.
    auto words = *test::ChooseSizeAndPad(*data);
    const auto check =
        *test::ComputeCheckWords(words, test::CheckWordsForCapacity(static_cast<int>(words.size())), order);
    // The check words are computed from the data words alone, so they are joined on afterwards.
    // The total then gives the mapping size: for 10x10, 3 + 5 = 8 words are 64 bits, an 8 by 8
    // mapping.
    words.insert(words.end(), check.begin(), check.end());
    const test::MappingSize mapping = test::MappingSizeForTotal(static_cast<int>(words.size()));
    // Looks the square up by its mapping side, which leaves out the borders of the regions:
    // 144x144 has 6 by 6 regions of 22, so a side of 132.
    const auto square = std::find_if(SquareSizes.begin(), SquareSizes.end(),
                                     [&](const SymbolSize& s) { return s.mappingRows() == mapping.rows; });
    return test::AssembleSymbol(words, *CreateMappingMatrix(mapping.rows, mapping.cols), square->regionRows,
                                square->regionCols);
}

TEST(Pipeline, MatchesThePlainRoadAtEverySize)
{
    std::mt19937 rng(7);
    // 3117 digits are 1558 pairs and a single digit, 1559 codewords, one more than 144x144 holds,
    // so both roads have to refuse them. The last tilde of the third text has no digits after it.
    std::vector<std::string> inputs{"", "Datamatrix", "~049~050~051 tilde ~", std::string(3117, '1')};
    for (const SymbolSize& size : SquareSizes) {
        inputs.push_back(
            test::RandomPrintable(static_cast<std::uint32_t>(rng()), static_cast<std::size_t>(size.dataCapacity)));
        // Two digits share a codeword, so twice the capacity in digits fills the size to the last
        // data codeword, with no padding: 6 digits for the 3 codewords of 10x10.
        std::string digits(static_cast<std::size_t>(2 * size.dataCapacity), '0');
        for (char& d : digits)
            d = static_cast<char>('0' + rng() % 10);
        inputs.push_back(digits);
    }
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        for (const Dm144Order order : {Dm144Order::Iso, Dm144Order::Industry}) {
            // Standard encodation and tilde escapes are asked for because PlainRoad works that
            // way; another encodation could give other codewords for the same text.
            const auto fast =
                encode(input, {.dm144Order = order, .encodation = Encodation::Standard, .tildeEscapes = true});
            const auto plain = PlainRoad(input, order);
            // Both roads must accept or both refuse. ASSERT stops here on a difference, so plain
            // is not dereferenced empty below.
            ASSERT_EQ(fast.has_value(), plain.has_value());
            if (fast) {
                EXPECT_EQ(fast->rows, plain->rows);
                EXPECT_EQ(fast->modules, plain->modules);
            }
        }
    }
}

// The same for every rectangle asked for exactly, the plain road given the size.
TEST(Pipeline, MatchesThePlainRoadForEveryRectangle)
{
    std::mt19937 rng(21471);
    for (const SymbolSize& size : SymbolSizeTable) {
        if (size.family == SizeFamily::Square)
            continue;
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
        // Half as many characters as the size has data codewords leave room, so the padding is put
        // to the test as well.
        const std::string input =
            test::RandomPrintable(static_cast<std::uint32_t>(rng()), static_cast<std::size_t>(size.dataCapacity) / 2);
        auto words = *EncodeCodewords(*ExpandTildeEscapes(test::Bytes(input)));
        // Pads the words in place. This has to come before the check words, which cover the pads
        // too.
        ASSERT_TRUE(PadToCapacity(words, size.dataCapacity));
        const auto check = *test::ComputeCheckWords(words, size.checkWords, Dm144Order::Iso, size.blocks);
        words.insert(words.end(), check.begin(), check.end());
        const auto plain = test::AssembleSymbol(words, *CreateMappingMatrix(size.mappingRows(), size.mappingCols()),
                                                size.regionRows, size.regionCols);
        const auto fast = encode(
            input,
            {.dmre = true, .size = {size.rows, size.cols}, .encodation = Encodation::Standard, .tildeEscapes = true});
        ASSERT_TRUE(fast && plain);
        // Comparing the codewords as well as the modules tells a wrong word from a wrong
        // placement.
        EXPECT_EQ(fast->codewords, words);
        EXPECT_EQ(fast->modules, plain->modules);
    }
}

TEST(Pipeline, LimitsOfInputAndCapacity)
{
    // 3116 digits are 1558 pairs, the data capacity of 144x144 exactly; 3118 need 1559 codewords.
    EXPECT_EQ(encode(std::string(3116, '9'))->rows, 144);
    EXPECT_FALSE(encode(std::string(3118, '9')));
    EXPECT_FALSE(encode(std::string(4095, '9'))); // passes the length test, does not fit
    EXPECT_FALSE(encode(std::string(4096, 'A')));
    // 4095 tilde-escaped bytes are within the input limit and shrink to fit.
    std::string escaped;
    while (escaped.size() + 4 <= 4095)
        escaped += "~065";
    EXPECT_TRUE(encode(escaped, {.tildeEscapes = true}));
    EXPECT_FALSE(encode(escaped)); // as they stand, 4092 bytes of text do not fit
}

TEST(Pipeline, CodewordsNeededHasNoUpperLimit)
{
    // 3404 digits are 1702 pairs. The count is given although 144x144 holds 1558; the input limit
    // of 4095 bytes and the GS1 rules still apply, as the next two checks show.
    const std::vector<std::uint8_t> digits(3404, '5');
    EXPECT_EQ(*dataCodewordsNeeded(digits), 1702);
    EXPECT_EQ(dataCodewordsNeeded(std::vector<std::uint8_t>(4096, 'x')).error().code, ErrorCode::InputTooLong);
    EXPECT_EQ(dataCodewordsNeeded(test::Bytes("[01]1"), {.gs1 = true}).error().code, ErrorCode::InvalidGs1);
}

// The count honours every option: what encode uses when the data fit, what
// its message names when they do not.
TEST(Pipeline, CodewordsNeededAreWhatEncodeUses)
{
    const EncodeOptions options[] = {
        {},
        {.encodation = Encodation::Optimal},
        {.encodation = Encodation::Ascii},
        {.encodation = Encodation::Base256},
        {.tildeEscapes = true},
        {.gs1 = true, .gs1Validation = false},
        {.eci = EciUtf8},
        {.readerProgramming = true},
        {.shape = Shape::Rectangle, .dmre = true, .encodation = Encodation::Optimal},
    };
    // The digits and letters take 1500 + 26 = 1526 codewords in ASCII and fit 144x144, but in Base
    // 256, at a codeword a byte, they do not. The last text has the header and trailer of a format
    // 05 macro; its literal is split after \x1e and \x1d because a hexadecimal escape would
    // swallow the digits that follow.
    const std::string inputs[] = {
        "ABC 123 abc ~065~066 " + std::string(183, 'x'), // 204 bytes
        std::string(3000, '7') + "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "[)>\x1e"
        "05\x1d"
        "0104012345123452\x1e\x04",
    };
    for (const std::string& input : inputs) {
        for (const EncodeOptions& o : options) {
            SCOPED_TRACE(input.substr(0, 20) + " encodation " + std::to_string(static_cast<int>(o.encodation)));
            const auto needed = dataCodewordsNeeded(test::Bytes(input), o);
            const auto symbol = encode(input, o);
            if (!needed) { // the data are no GS1 element strings: encode says so too
                ASSERT_FALSE(symbol);
                EXPECT_EQ(symbol.error().message, needed.error().message);
            } else if (symbol)
                EXPECT_EQ(symbol->usedDataCodewords, *needed);
            else
                EXPECT_EQ(symbol.error().message.substr(0, symbol.error().message.find(';')),
                          "needs " + std::to_string(*needed) + " data codewords");
        }
    }
}

TEST(Pipeline, EscapeTildesKeepsBytesAsTheyStand)
{
    // x~065 would become xA if its tilde were not escaped, and ~12 has too few digits for an
    // escape; both have to come back byte for byte.
    for (const char* raw : {"~", "a~b", "~~~", "x~065", "~12"}) {
        SCOPED_TRACE(raw);
        const auto symbol = encode(escapeTildes(raw), {.tildeEscapes = true});
        ASSERT_TRUE(symbol);
        const auto readBack = test::ReadWithDmtx(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        EXPECT_EQ(readBack, raw);
        // Without escapes (the default) the raw bytes give the same symbol.
        const auto plain = encode(raw);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->modules, symbol->modules);
    }
}

TEST(Pipeline, ReportsSizeBlocksAndSegments)
{
    // 1500 digits make 750 codewords. The square chosen holds 816, so 66 are padding, which
    // usedDataCodewords leaves out.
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
    // 3404 digits are under the limit of 4095 bytes, so they get as far as being counted and fail
    // with the other code.
    const Case cases[] = {
        {"OverInputLimit", std::string(4096, 'a'), ErrorCode::InputTooLong,
         "the data are more than 4095 bytes, the most a symbol takes"},
        {"OverLargestSquare", std::string(3404, '1'), ErrorCode::DataTooLong,
         "needs 1702 data codewords; 144x144 holds 1558"},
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
    EXPECT_EQ(fits.error().code, ErrorCode::None);
}

// What the size options choose, and what the symbol tells of its shape.
TEST(Pipeline, SizeOptionsChooseTheSymbol)
{
    struct Case {
        const char* name;
        std::string input;
        EncodeOptions options;
        int rows, cols;
        bool dmre;
        // Regions down and across, and the data modules of one region without its border of one
        // module on each side. For 8x32: 1 x (6 + 2) = 8 rows and 2 x (14 + 2) = 32 columns.
        Dimensions regions, regionSize;
    };
    // Shape::Any goes by area: 14x14 is 196 modules against 256 for 8x32. A minimum holds for each
    // side: 12x30 passes over 12x26, which is too narrow, and ends at 12x36.
    const Case cases[] = {
        {"DefaultSquare", "Datamatrix", {}, 14, 14, false, {1, 1}, {12, 12}},
        {"Rectangle", "Datamatrix", {.shape = Shape::Rectangle}, 8, 32, false, {1, 2}, {6, 14}},
        {"OneRegionRectangle",
         "Data Matrix",
         {.shape = Shape::Rectangle, .encodation = Encodation::Standard},
         12,
         26,
         false,
         {1, 1},
         {10, 24}},
        {"AnyTakesTheSmallerArea", "Datamatrix", {.shape = Shape::Any}, 14, 14, false, {1, 1}, {12, 12}},
        {"TwoRegionsSideBySide", std::string(60, '7'), {.shape = Shape::Rectangle}, 16, 36, false, {1, 2}, {14, 16}},
        {"Dmre", std::string(36, '7'), {.shape = Shape::Rectangle, .dmre = true}, 8, 48, true, {1, 2}, {6, 22}},
        {"Exact", "A", {.size = {16, 48}}, 16, 48, false, {1, 2}, {14, 22}},
        {"ExactSquare",
         "A",
         {.dm144Order = Dm144Order::Industry, .size = {144, 144}},
         144,
         144,
         false,
         {6, 6},
         {22, 22}},
        {"ExactDmre", "A", {.dmre = true, .size = {8, 144}}, 8, 144, true, {1, 6}, {6, 22}},
        {"Minimum", "A", {.minSize = {18, 18}}, 18, 18, false, {1, 1}, {16, 16}},
        {"MinimumRect", "A", {.shape = Shape::Rectangle, .minSize = {12, 30}}, 12, 36, false, {1, 2}, {10, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.input, c.options);
        ASSERT_TRUE(symbol) << symbol.error().message;
        EXPECT_EQ(symbol->rows, c.rows);
        EXPECT_EQ(symbol->cols, c.cols);
        EXPECT_EQ(symbol->dmre, c.dmre);
        EXPECT_EQ(symbol->regions, c.regions);
        EXPECT_EQ(symbol->regionSize, c.regionSize);
        EXPECT_EQ(symbol->modules.size(), static_cast<std::size_t>(c.rows * c.cols));
        // The reader is given nothing but the picture, so a match shows that borders, regions and
        // placement fit together at this size.
        const auto back = test::ReadWithZxing(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        EXPECT_EQ(back, c.input);
    }
    // The squares are what they were whatever else is allowed, and 144 x 144
    // alone follows the check-word order.
    EXPECT_EQ(encode("Datamatrix", {.dmre = true})->modules, encode("Datamatrix")->modules);
    EXPECT_EQ(encode("A", {.dm144Order = Dm144Order::Industry, .dmre = true, .size = {8, 144}})->modules,
              encode("A", {.dmre = true, .size = {8, 144}})->modules);
    EXPECT_NE(encode("A", {.dm144Order = Dm144Order::Industry, .size = {144, 144}})->modules,
              encode("A", {.size = {144, 144}})->modules);
}

TEST(Pipeline, SizeOptionFailuresSayWhy)
{
    // Rows come first in a size, so 8x18 is in the list and 18x8 is refused. A size added to the
    // table has to appear here at its place.
    const std::string SizeList =
        "the sizes are 10x10 12x12 14x14 16x16 18x18 20x20 22x22 24x24 26x26 32x32 36x36 40x40 44x44 48x48 52x52 "
        "64x64 72x72 80x80 88x88 96x96 104x104 120x120 132x132 144x144; rectangles 8x18 8x32 12x26 12x36 16x36 "
        "16x48; DMRE (ISO/IEC 21471) 8x48 8x64 8x80 8x96 8x120 8x144 12x64 12x88 16x64 20x36 20x44 20x64 22x48 "
        "24x48 24x64 26x40 26x48 26x64";
    struct Case {
        const char* name;
        std::string input;
        EncodeOptions options;
        ErrorCode code;
        std::string message;
    };
    // Too much data: unless the size is exact, the message names the largest one still allowed, so
    // 119 codewords fail against the 118 of 26x64 with dmre on, while without it 16x48 and its 49
    // are named. Impossible minimums: the tallest rectangle has 16 rows, or 26 with DMRE, so 20x20
    // and 30x8 find none.
    const Case cases[] = {
        {"ExactTooSmall",
         std::string(114, '5'),
         {.size = {16, 48}},
         ErrorCode::DataTooLong,
         "needs 57 data codewords; 16x48 holds 49"},
        {"RectangleTooSmall",
         std::string(100, '{'), // one codeword each in every encodation
         {.shape = Shape::Rectangle},
         ErrorCode::DataTooLong,
         "needs 100 data codewords; 16x48 holds 49"},
        {"DmreTooSmall",
         std::string(119 * 2, '1'),
         {.shape = Shape::Rectangle, .dmre = true},
         ErrorCode::DataTooLong,
         "needs 119 data codewords; 26x64 holds 118"},
        {"MinimumRectangle",
         std::string(60, '{'),
         {.shape = Shape::Rectangle, .minSize = {16, 36}},
         ErrorCode::DataTooLong,
         "needs 60 data codewords; 16x48 holds 49"},
        {"OverPlannerLimit",
         std::string(3404, '1'),
         {.shape = Shape::Rectangle},
         ErrorCode::DataTooLong,
         "needs 1702 data codewords; 16x48 holds 49"},
        {"NotASize", "A", {.size = {15, 15}}, ErrorCode::InvalidSize, "15x15 is not a Data Matrix size; " + SizeList},
        {"Transposed", "A", {.size = {18, 8}}, ErrorCode::InvalidSize, "18x8 is not a Data Matrix size; " + SizeList},
        {"DmreNotAllowed",
         "A",
         {.size = {8, 48}},
         ErrorCode::InvalidSize,
         "8x48 is a DMRE size (ISO/IEC 21471), not allowed without DMRE"},
        {"SideOver144",
         "A",
         {.minSize = {145, 145}},
         ErrorCode::InvalidSize,
         "minSize: 145x145 is out of range (rows and columns 1 to 144)"},
        {"NoRectangleLargeEnough",
         "A",
         {.shape = Shape::Rectangle, .minSize = {20, 20}},
         ErrorCode::InvalidSize,
         "no rectangle is at least 20x20"},
        {"NoRectangleTallEnough",
         "A",
         {.shape = Shape::Rectangle, .dmre = true, .minSize = {30, 8}},
         ErrorCode::InvalidSize,
         "no rectangle (DMRE allowed) is at least 30x8"},
        {"ExactAndMinimum",
         "A",
         {.size = {16, 16}, .minSize = {12, 12}},
         ErrorCode::InvalidOption,
         "an exact size and a minimum size together"},
        {"UnknownShape",
         "A",
         {.shape = static_cast<Shape>(7)},
         ErrorCode::InvalidOption,
         "shape: 7 is none of the Shape enumerators"},
        {"SideOutOfRange",
         "A",
         {.size = {0, 10}},
         ErrorCode::InvalidSize,
         "size: 0x10 is out of range (rows and columns 1 to 144)"},
        {"NegativeMinimum",
         "A",
         {.minSize = {-1, 5}},
         ErrorCode::InvalidSize,
         "minSize: -1x5 is out of range (rows and columns 1 to 144)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = encode(c.input, c.options);
        ASSERT_FALSE(symbol);
        EXPECT_EQ(symbol.error().code, c.code);
        EXPECT_EQ(symbol.error().message, c.message);
    }
}

// Every option gives a symbol through every road, every encodation included,
// alone and with GS1 data.
TEST(Pipeline, EveryOptionGivesASymbolOnEveryRoad)
{
    struct Built {
        const char* name;
        EncodeOptions options;
    };
    const Built built[] = {
        {"Defaults", {}},
        {"Industry144", {.dm144Order = Dm144Order::Industry}},
        {"Rectangle", {.shape = Shape::Rectangle}},
        {"Dmre", {.shape = Shape::Rectangle, .dmre = true}},
        {"ExactSize", {.size = {32, 32}}},
        {"MinimumSize", {.minSize = {24, 24}}},
        {"NoTildeEscapes", {.tildeEscapes = false}},
        {"Eci", {.eci = EciUtf8}},
        {"ReaderProgrammingInOneSymbol", {.readerProgramming = true}},
        {"NoMacros", {.macros = false}},
    };
    // Capitals and digits can be written in each of the encodations tried below, X12 included,
    // whose set has no small letters.
    const std::string data = "ABCDEFGHIJ0123456789";
    for (const Built& b : built) {
        SCOPED_TRACE(b.name);
        const auto one = encode(data, b.options);
        EXPECT_TRUE(one) << one.error().message;
        // A segment names its own ECI, so the segmented road is taken when the options set none.
        if (b.options.eci == NoEci) {
            const EciSegment segments[] = {{EciUtf8, data}};
            const auto segmented = encode(segments, b.options);
            EXPECT_TRUE(segmented) << segmented.error().message;
        }
        if (!b.options.readerProgramming) {
            const auto set = encodeStructuredAppend(data, b.options);
            EXPECT_TRUE(set) << set.error().message;
        }
    }
    // The check digit of the GTIN is right (2), so the data pass with validation on as well as
    // off.
    for (const bool validation : {true, false}) {
        const EncodeOptions gs1{.gs1 = true, .gs1Validation = validation};
        EXPECT_TRUE(encode("[01]09506000134352[10]ABC", gs1));
        EXPECT_TRUE(encodeStructuredAppend("[01]09506000134352[10]ABC", gs1));
    }

    for (const Encodation e : {Encodation::Optimal, Encodation::Ascii, Encodation::C40, Encodation::Text,
                               Encodation::X12, Encodation::Edifact, Encodation::Base256}) {
        SCOPED_TRACE(static_cast<int>(e));
        const EncodeOptions options{.encodation = e};
        // Two different ECIs make the symbol change character set between segments.
        const EciSegment segments[] = {{EciUtf8, data}, {3, data}};
        const auto one = encode(data, options);
        const auto segmented = encode(segments, options);
        const auto set = encodeStructuredAppend(data, options);
        EXPECT_TRUE(one) << one.error().message;
        EXPECT_TRUE(segmented) << segmented.error().message;
        EXPECT_TRUE(set) << set.error().message;
        const EncodeOptions gs1{.encodation = e, .gs1 = true};
        EXPECT_TRUE(encode("[01]09506000134352[10]ABC", gs1));
        EXPECT_TRUE(encodeStructuredAppend("[01]09506000134352[10]ABC", gs1));
    }
}

} // namespace
} // namespace ecc200
