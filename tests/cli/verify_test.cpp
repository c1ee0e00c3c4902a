// --verify's readers on symbols handed to them directly: clean symbols of
// every kind read back, and a symbol whose modules were damaged past what
// Reed-Solomon corrects, or bytes other than the symbol's, are caught by
// each reader that is asked.
#include "cli/failure.h"
#include "cli/verify.h"

#include <gtest/gtest.h>

#include <string>

namespace ecc200::cli {
namespace {

Symbol Encoded(const std::string& data, const EncodeOptions& options = {})
{
    auto symbol = encode(std::string_view(data), options);
    EXPECT_TRUE(symbol) << data;
    return symbol ? *symbol : Symbol{};
}

// The message Verify throws, or "" when the symbol reads back.
std::string Failed(const Symbol& symbol, const std::string& expected, Dm144Order order = Dm144Order::Iso)
{
    try {
        Encoding encoding;
        encoding.options.dm144Order = order;
        Verify(symbol, expected, encoding, Layout{}, Format::Png);
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), ExitStatus::Verify);
        return failure.what();
    }
    return "";
}

// Every data module turned over (the finders and clock tracks kept): every
// codeword is wrong.
Symbol Damaged(Symbol symbol)
{
    FlipDataModules(symbol);
    return symbol;
}

struct Case {
    const char* name;
    std::string data;
    EncodeOptions options;
    Dm144Order order = Dm144Order::Iso;
    const char* readers; // who is asked: "both", "zxing-cpp" or "libdmtx"
};

const Case Cases[] = {
    {"Smallest", "A", {}, Dm144Order::Iso, "both"},
    {"TwoByTwoRegions", std::string(60, '7') + "ABC", {}, Dm144Order::Iso, "both"},
    {"Rectangle", "Rectangle 0123", {.shape = Shape::Rectangle}, Dm144Order::Iso, "both"},
    {"Dmre", "DMRE", {.dmre = true, .size = {8, 48}}, Dm144Order::Iso, "zxing-cpp"},
    {"LargestIso", std::string(3000, '5'), {}, Dm144Order::Iso, "libdmtx"},
    {"LargestIndustry",
     std::string(3000, '5'),
     {.dm144Order = Dm144Order::Industry},
     Dm144Order::Industry,
     "zxing-cpp"},
};

TEST(Verify, CleanSymbolsReadBack)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Failed(Encoded(c.data, c.options), c.data, c.order), "");
    }
}

TEST(Verify, EachReaderCatchesADamagedSymbol)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const std::string message = Failed(Damaged(Encoded(c.data, c.options)), c.data, c.order);
        const std::string readers = c.readers;
        const bool zxing = readers != "libdmtx";
        const bool dmtx = readers != "zxing-cpp";
        EXPECT_EQ(message.find("zxing-cpp ") != std::string::npos, zxing) << message;
        EXPECT_EQ(message.find("libdmtx ") != std::string::npos, dmtx) << message;
        EXPECT_NE(message.find("; no file written"), std::string::npos) << message;
    }
}

TEST(Verify, EachReaderComparesTheBytes)
{
    const Symbol symbol = Encoded("ABC");
    EXPECT_EQ(Failed(symbol, "ABD"), "the symbol does not read back (zxing-cpp read 3 bytes that differ, libdmtx "
                                     "read 3 bytes that differ); no file written");
    EXPECT_EQ(Failed(symbol, "ABCD"), "the symbol does not read back (zxing-cpp read 3 bytes instead of 4, libdmtx "
                                      "read 3 bytes instead of 4); no file written");
}

// A few wrong modules are what Reed-Solomon is for: both readers correct them.
TEST(Verify, ReadersCorrectAFewWrongModules)
{
    Symbol symbol = Encoded("Correctable");
    auto& module = symbol.modules[static_cast<std::size_t>(3) * symbol.cols + 3];
    module = module == DarkModule ? '0' : DarkModule;
    EXPECT_EQ(Failed(symbol, "Correctable"), "");
}

} // namespace
} // namespace ecc200::cli
