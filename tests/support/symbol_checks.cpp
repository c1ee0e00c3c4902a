#include "support/symbol_checks.h"

#include "ecc/galois.h"
#include "encodation/tilde_escapes.h"
#include "interface/kzpb7.h"
#include "support/codeword_reader.h"
#include "support/test_support.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace ecc200::test {

namespace {

// The square sizes as ISO/IEC 16022 Table 7 gives them, kept apart from the
// encoder's own table so that a wrong row there shows here.
struct SizeRow {
    int modules;
    int dataCapacity;
    int checkWords;
    int blocks;
};
constexpr std::array<SizeRow, 24> Sizes{{
    {10, 3, 5, 1},        {12, 5, 7, 1},        {14, 8, 10, 1},       {16, 12, 12, 1},
    {18, 18, 14, 1},      {20, 22, 18, 1},      {22, 30, 20, 1},      {24, 36, 24, 1},
    {26, 44, 28, 1},      {32, 62, 36, 1},      {36, 86, 42, 1},      {40, 114, 48, 1},
    {44, 144, 56, 1},     {48, 174, 68, 1},     {52, 204, 84, 2},     {64, 280, 112, 2},
    {72, 368, 144, 4},    {80, 456, 192, 4},    {88, 576, 224, 4},    {96, 696, 272, 4},
    {104, 816, 336, 6},   {120, 1050, 408, 6},  {132, 1304, 496, 8},  {144, 1558, 620, 10},
}};
constexpr int LargestModules = 144;

// Where check word j of block b stands among the check words.
std::size_t CheckWordIndex(int b, int j, int blocks, Dm144Order order, int modules)
{
    if (order == Dm144Order::Industry && modules == LargestModules)
        return static_cast<std::size_t>(blocks * j + (b + 2) % blocks);
    return static_cast<std::size_t>(b + blocks * j);
}

// alpha^e for e in 0 .. 2 * 254, so that a sum of two logs needs no modulo.
constexpr std::array<std::uint8_t, 2 * GfOrder> DoubledAntilog = [] {
    std::array<std::uint8_t, 2 * GfOrder> table{};
    for (std::size_t e = 0; e < table.size(); ++e)
        table[e] = static_cast<std::uint8_t>(GfAntilogTable[e % GfOrder]);
    return table;
}();

// s * alpha^i + c in GF(256), 1 <= i <= 254.
std::uint8_t MultiplyAdd(std::uint8_t s, int i, std::uint8_t c)
{
    if (s == 0)
        return c;
    return static_cast<std::uint8_t>(DoubledAntilog[static_cast<std::size_t>(GfLogTable[s] % GfOrder + i)] ^ c);
}

// Every block, data then check words highest degree first, must vanish at
// alpha^1 .. alpha^k.
std::string CheckSyndromes(std::span<const std::uint8_t> codewords, const SizeRow& size, Dm144Order order)
{
    const int n = size.blocks, k = size.checkWords / size.blocks;
    const auto check = codewords.subspan(static_cast<std::size_t>(size.dataCapacity));
    std::vector<std::uint8_t> block;
    for (int b = 0; b < n; ++b) {
        block.clear();
        for (int p = b; p < size.dataCapacity; p += n)
            block.push_back(codewords[static_cast<std::size_t>(p)]);
        for (int j = 0; j < k; ++j)
            block.push_back(check[CheckWordIndex(b, j, n, order, size.modules)]);
        for (int i = 1; i <= k; ++i) {
            std::uint8_t s = 0;
            for (const std::uint8_t c : block)
                s = MultiplyAdd(s, i, c);
            if (s != 0)
                return "syndrome " + std::to_string(i) + " of block " + std::to_string(b) + " is not zero";
        }
    }
    return "";
}

const SizeRow* FindSize(int modules)
{
    const auto it = std::find_if(Sizes.begin(), Sizes.end(), [&](const SizeRow& s) { return s.modules == modules; });
    return it == Sizes.end() ? nullptr : &*it;
}

std::string CheckSizeChoice(const SizeRow& size, int needed)
{
    if (needed > size.dataCapacity)
        return "the data need " + std::to_string(needed) + " codewords, the size holds " +
               std::to_string(size.dataCapacity);
    if (&size != &Sizes.front() && (&size - 1)->dataCapacity >= needed)
        return "a smaller size holds the " + std::to_string(needed) + " codewords";
    return "";
}

std::string CheckData(std::span<const std::uint8_t> data, std::span<const std::uint8_t> expected, int needed)
{
    const auto decoded = DecodeDataCodewords(data);
    if (!decoded)
        return "the data codewords do not read";
    if (!std::equal(decoded->bytes.begin(), decoded->bytes.end(), expected.begin(), expected.end()))
        return "the data codewords read back as other bytes (" + std::to_string(decoded->bytes.size()) + " for " +
               std::to_string(expected.size()) + ")";
    if (decoded->dataCodewords != needed)
        return "padding starts after " + std::to_string(decoded->dataCodewords) + " codewords, not " +
               std::to_string(needed);
    return "";
}

struct Expectation {
    std::vector<std::uint8_t> expanded;
    int needed = 0;
    bool fits = false;
};

// What the input must give, or a failure of the counting itself.
std::string Expect(std::span<const std::uint8_t> bytes, Expectation& e)
{
    const bool tooLong = bytes.size() > static_cast<std::size_t>(MaxInputBytes);
    const auto needed = dataCodewordsNeeded(bytes);
    if (tooLong != !needed)
        return "dataCodewordsNeeded is wrong about the length limit for " + std::to_string(bytes.size()) + " bytes";
    if (tooLong)
        return "";
    const auto expanded = ExpandTildeEscapes(bytes);
    if (!expanded)
        return "tilde expansion failed";
    e = {*expanded, *needed, *needed <= MaxDataCodewords};
    return "";
}

std::string CheckSymbol(const Symbol& symbol, const Expectation& e, Dm144Order order)
{
    if (std::string f = CheckPattern(symbol.bitPattern(), symbol.rows, symbol.cols, e.expanded, e.needed, order);
        !f.empty())
        return f;
    const SizeRow& size = *FindSize(symbol.rows);
    const auto readBack = ReadCodewords(symbol.bitPattern(), symbol.rows, symbol.cols);
    if (symbol.codewords != *readBack)
        return "the reported codewords are not those the pattern carries";
    if (symbol.dataCodewords != size.dataCapacity || symbol.usedDataCodewords != e.needed ||
        symbol.blocks != size.blocks)
        return "the reported counts are wrong";
    return "";
}

std::string CheckEncodeApi(std::span<const std::uint8_t> bytes, const Expectation& e, std::optional<Symbol>& iso)
{
    iso = encode(bytes);
    if (!e.fits)
        return iso ? "encode gave a symbol for an input that does not fit" : "";
    if (!iso)
        return "encode gave no symbol for an input of " + std::to_string(e.needed) + " codewords";
    if (std::string f = CheckSymbol(*iso, e, Dm144Order::Iso); !f.empty())
        return "encode: " + f;
    if (iso->rows != LargestModules)
        return "";
    const auto industry = encode(bytes, {.dm144Order = Dm144Order::Industry});
    if (!industry)
        return "encode gave no symbol in the industry order";
    if (std::string f = CheckSymbol(*industry, e, Dm144Order::Industry); !f.empty())
        return "encode (industry order): " + f;
    return "";
}

// One encodation other than the standard: a symbol, or DataTooLong; the
// symbol sound (frames, syndromes, reported codewords) and its data reading
// back to the input; the optimal one never larger than the standard one and
// in the smallest size its codewords allow.
std::string CheckEncodation(std::span<const std::uint8_t> bytes, const Expectation& e, Encodation encodation,
                            const std::optional<Symbol>& standard, std::optional<Symbol>& result)
{
    const auto symbol = encode(bytes, {.encodation = encodation});
    result = symbol;
    const bool optimal = encodation == Encodation::Optimal;
    if (!symbol) {
        if (symbol.error().code != ErrorCode::DataTooLong)
            return "refused with another error than DataTooLong: " + symbol.error().message;
        return optimal && standard ? "no optimal symbol where the standard one fits" : "";
    }
    const SizeRow* size = FindSize(symbol->rows);
    if (size == nullptr || symbol->rows != symbol->cols)
        return "a size that is none of the 24";
    const auto codewords = ReadCodewords(symbol->bitPattern(), symbol->rows, symbol->cols);
    if (!codewords || *codewords != symbol->codewords)
        return "the pattern does not carry the reported codewords";
    if (std::string f = CheckSyndromes(*codewords, *size, Dm144Order::Iso); !f.empty())
        return f;
    const auto data = std::span(*codewords).first(static_cast<std::size_t>(size->dataCapacity));
    if (std::string f = CheckData(data, e.expanded, symbol->usedDataCodewords); !f.empty())
        return f;
    if (optimal && standard && symbol->rows > standard->rows)
        return "the optimal symbol is larger than the standard one";
    if (optimal && &*size != &Sizes.front() && (size - 1)->dataCapacity >= symbol->usedDataCodewords)
        return "a smaller size holds the optimal codewords";
    return "";
}

std::string CheckEveryEncodation(std::span<const std::uint8_t> bytes, const Expectation& e,
                                 const std::optional<Symbol>& standard)
{
    if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
        return "";
    std::optional<Symbol> optimal, forced;
    if (std::string f = CheckEncodation(bytes, e, Encodation::Optimal, standard, optimal); !f.empty())
        return "optimal encodation: " + f;
    // A forced scheme's encodation is one of those the optimal one chooses from.
    for (const Encodation encodation : {Encodation::Ascii, Encodation::C40, Encodation::Text, Encodation::X12,
                                        Encodation::Edifact, Encodation::Base256}) {
        const std::string name = "encodation " + std::to_string(static_cast<int>(encodation));
        if (std::string f = CheckEncodation(bytes, e, encodation, standard, forced); !f.empty())
            return name + ": " + f;
        if (forced && (!optimal || optimal->rows > forced->rows))
            return name + " gives a smaller symbol than optimal";
    }
    return "";
}

std::string CheckExport(std::span<const std::uint8_t> bytes, const std::optional<Symbol>& whole)
{
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    const std::size_t length = std::strlen(text.data());
    const auto prefix = bytes.first(length);
    Expectation e;
    if (std::string f = Expect(prefix, e); !f.empty())
        return f;
    const int rowsBefore = KZPB7getSymbolRows(), colsBefore = KZPB7getSymbolCols();
    char* pattern = KZPB7bitpattern_datamatrix(text.data());
    const int rows = KZPB7getSymbolRows(), cols = KZPB7getSymbolCols();
    if (pattern == nullptr) {
        if (e.fits)
            return "KZPB7bitpattern_datamatrix gave null for " + std::to_string(e.needed) + " codewords";
        return rows == rowsBefore && cols == colsBefore ? "" : "a null result changed the symbol size";
    }
    if (!e.fits || FindSize(rows) == nullptr || rows != cols) {
        std::free(pattern);
        return e.fits ? "the getters report " + std::to_string(rows) + " x " + std::to_string(cols)
                      : "KZPB7bitpattern_datamatrix gave a pattern for an input that does not fit";
    }
    const std::string modules(pattern, static_cast<std::size_t>(rows * cols));
    std::free(pattern);
    // For the same text the pattern must be the one already checked in full.
    const auto api = length == bytes.size() ? whole : encode(prefix);
    if (!api || api->bitPattern() != modules)
        return "KZPB7bitpattern_datamatrix and encode give different patterns";
    if (length == bytes.size())
        return "";
    if (std::string f = CheckPattern(modules, rows, cols, e.expanded, e.needed, Dm144Order::Iso); !f.empty())
        return "KZPB7bitpattern_datamatrix: " + f;
    return "";
}

}  // namespace

std::string CheckPattern(std::string_view modules, int rows, int cols, std::span<const std::uint8_t> expected,
                         int needed, Dm144Order order)
{
    const SizeRow* size = FindSize(rows);
    if (rows != cols || size == nullptr)
        return "the size " + std::to_string(rows) + " x " + std::to_string(cols) + " is not one of the 24";
    if (modules.size() != static_cast<std::size_t>(rows * cols))
        return "the pattern has " + std::to_string(modules.size()) + " bytes";
    if (modules.find_first_not_of("01") != std::string_view::npos)
        return "the pattern holds a byte other than '0' and '1'";
    if (std::string f = CheckSizeChoice(*size, needed); !f.empty())
        return f;
    const auto codewords = ReadCodewords(modules, rows, cols);
    if (!codewords)
        return "a region's frame or a fixed corner module is broken";
    if (codewords->size() != static_cast<std::size_t>(size->dataCapacity + size->checkWords))
        return "the placement carries " + std::to_string(codewords->size()) + " codewords";
    if (std::string f = CheckSyndromes(*codewords, *size, order); !f.empty())
        return f;
    return CheckData(std::span(*codewords).first(static_cast<std::size_t>(size->dataCapacity)), expected, needed);
}

std::string CheckInput(std::span<const std::uint8_t> bytes)
{
    try {
        Expectation e;
        if (std::string f = Expect(bytes, e); !f.empty())
            return f;
        std::optional<Symbol> whole;
        if (std::string f = CheckEncodeApi(bytes, e, whole); !f.empty())
            return f;
        if (std::string f = CheckEveryEncodation(bytes, e, whole); !f.empty())
            return f;
        return CheckExport(bytes, whole);
    } catch (const std::exception& error) {
        return std::string("exception: ") + error.what();
    }
}

}  // namespace ecc200::test
