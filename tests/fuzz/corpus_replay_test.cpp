// Every input of the fuzzer's seed corpus (regression inputs included)
// replayed through the fuzzer's checks in every build, and the checks shown
// to catch a damaged symbol.
#include "encodation/tilde_escapes.h"
#include "support/symbol_checks.h"
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ecc200::test {
namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzCorpus, EverySeedKeepsEveryInvariant)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ECC200_FUZZ_CORPUS)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(CheckInput(ReadFile(entry.path())), "");
        ++seeds;
    }
    EXPECT_GT(seeds, 100);
}

TEST(FuzzCorpus, ChecksCatchDamage)
{
    const std::string input = "ABCDE fghij 0123456789 \x80\x81\x82\x83\x84";
    const auto symbol = encode(input);
    ASSERT_TRUE(symbol);
    const auto expanded = *ExpandTildeEscapes(Bytes(input));
    const int needed = *dataCodewordsNeeded(Bytes(input));
    const int n = symbol->rows;
    ASSERT_EQ(CheckPattern(symbol->bitPattern(), n, n, expanded, needed, Dm144Order::Iso), "");

    struct Case {
        const char* name;
        int row, col; // the module flipped
    };
    const Case cases[] = {
        {"FinderColumn", n / 2, 0},
        {"ClockTrack", 0, 1},
        {"DataModule", n / 2, n / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged(symbol->bitPattern());
        char& module = damaged[static_cast<std::size_t>(c.row * n + c.col)];
        module = module == '1' ? '0' : '1';
        EXPECT_NE(CheckPattern(damaged, n, n, expanded, needed, Dm144Order::Iso), "");
    }
    auto other = expanded;
    other.back() ^= 1;
    EXPECT_NE(CheckPattern(symbol->bitPattern(), n, n, other, needed, Dm144Order::Iso), "");
    EXPECT_NE(CheckPattern(symbol->bitPattern(), n, n, expanded, 1, Dm144Order::Iso), "") << "smaller size fits";
}

// The same for a rectangle of two regions: the frame between them counts, and
// a size the options do not take is caught.
TEST(FuzzCorpus, ChecksCatchDamageInARectangle)
{
    const std::string input = "0123456789ABCDEFGHIJ";
    const EncodeOptions options{.size = {16, 36}};
    const auto symbol = encode(input, options);
    ASSERT_TRUE(symbol);
    ASSERT_EQ(symbol->regions, (Dimensions{1, 2}));
    const auto expanded = Bytes(input);
    const int needed = symbol->usedDataCodewords;
    const int rows = symbol->rows, cols = symbol->cols, inner = symbol->regionSize.cols + 2;
    ASSERT_EQ(CheckPattern(symbol->bitPattern(), rows, cols, expanded, needed, Dm144Order::Iso, options), "");
    EXPECT_NE(CheckPattern(symbol->bitPattern(), rows, cols, expanded, needed, Dm144Order::Iso), "")
        << "a rectangle where the options ask for a square";
    struct Case {
        const char* name;
        int row, col;
    };
    const Case cases[] = {
        {"SolidBetweenRegions", 2, inner}, {"ClockBetweenRegions", 1, inner - 1}, {"BottomFinder", rows - 1, cols / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged(symbol->bitPattern());
        char& module = damaged[static_cast<std::size_t>(c.row * cols + c.col)];
        module = module == '1' ? '0' : '1';
        EXPECT_NE(CheckPattern(damaged, rows, cols, expanded, needed, Dm144Order::Iso, options), "");
    }
}

} // namespace
} // namespace ecc200::test
