#include "support/symbol_checks.h"

#include "ecc/galois.h"
#include "encodation/tilde_escapes.h"
#include "support/codeword_reader.h"
#include "support/plain_planner.h"
#include "support/test_support.h"
#include <ecc200/kzpb7.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <tuple>
#include <vector>

namespace ecc200::test {

namespace {

// The sizes as ISO/IEC 16022 Table 7 (squares, then rectangles) and ISO/IEC
// 21471 (DMRE) give them, kept apart from the encoder's own table so that a
// wrong row there shows here.
enum Kind { Square, Rect, Dmre };
struct SizeRow {
    int rows, cols;
    int regionRows, regionCols; // data modules of one region
    int dataCapacity;
    int checkWords;
    int blocks;
    Kind kind;
};
constexpr std::array<SizeRow, 48> Sizes{{
    {10, 10, 8, 8, 3, 5, 1, Square},
    {12, 12, 10, 10, 5, 7, 1, Square},
    {14, 14, 12, 12, 8, 10, 1, Square},
    {16, 16, 14, 14, 12, 12, 1, Square},
    {18, 18, 16, 16, 18, 14, 1, Square},
    {20, 20, 18, 18, 22, 18, 1, Square},
    {22, 22, 20, 20, 30, 20, 1, Square},
    {24, 24, 22, 22, 36, 24, 1, Square},
    {26, 26, 24, 24, 44, 28, 1, Square},
    {32, 32, 14, 14, 62, 36, 1, Square},
    {36, 36, 16, 16, 86, 42, 1, Square},
    {40, 40, 18, 18, 114, 48, 1, Square},
    {44, 44, 20, 20, 144, 56, 1, Square},
    {48, 48, 22, 22, 174, 68, 1, Square},
    {52, 52, 24, 24, 204, 84, 2, Square},
    {64, 64, 14, 14, 280, 112, 2, Square},
    {72, 72, 16, 16, 368, 144, 4, Square},
    {80, 80, 18, 18, 456, 192, 4, Square},
    {88, 88, 20, 20, 576, 224, 4, Square},
    {96, 96, 22, 22, 696, 272, 4, Square},
    {104, 104, 24, 24, 816, 336, 6, Square},
    {120, 120, 18, 18, 1050, 408, 6, Square},
    {132, 132, 20, 20, 1304, 496, 8, Square},
    {144, 144, 22, 22, 1558, 620, 10, Square},
    {8, 18, 6, 16, 5, 7, 1, Rect},
    {8, 32, 6, 14, 10, 11, 1, Rect},
    {12, 26, 10, 24, 16, 14, 1, Rect},
    {12, 36, 10, 16, 22, 18, 1, Rect},
    {16, 36, 14, 16, 32, 24, 1, Rect},
    {16, 48, 14, 22, 49, 28, 1, Rect},
    {8, 48, 6, 22, 18, 15, 1, Dmre},
    {8, 64, 6, 14, 24, 18, 1, Dmre},
    {8, 80, 6, 18, 32, 22, 1, Dmre},
    {8, 96, 6, 22, 38, 28, 1, Dmre},
    {8, 120, 6, 18, 49, 32, 1, Dmre},
    {8, 144, 6, 22, 63, 36, 1, Dmre},
    {12, 64, 10, 14, 43, 27, 1, Dmre},
    {12, 88, 10, 20, 64, 36, 1, Dmre},
    {16, 64, 14, 14, 62, 36, 1, Dmre},
    {20, 36, 18, 16, 44, 28, 1, Dmre},
    {20, 44, 18, 20, 56, 34, 1, Dmre},
    {20, 64, 18, 14, 84, 42, 1, Dmre},
    {22, 48, 20, 22, 72, 38, 1, Dmre},
    {24, 48, 22, 22, 80, 41, 1, Dmre},
    {24, 64, 22, 14, 108, 46, 1, Dmre},
    {26, 40, 24, 18, 70, 38, 1, Dmre},
    {26, 48, 24, 22, 90, 42, 1, Dmre},
    {26, 64, 24, 14, 118, 50, 1, Dmre},
}};
constexpr int LargestModules = 144;

// Where check word j of block b stands among the check words.
std::size_t CheckWordIndex(int b, int j, int blocks, Dm144Order order, int modules)
{
    if (order == Dm144Order::Industry && modules == LargestModules * LargestModules)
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
            block.push_back(check[CheckWordIndex(b, j, n, order, size.rows * size.cols)]);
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

const SizeRow* FindRow(int rows, int cols)
{
    const auto it =
        std::find_if(Sizes.begin(), Sizes.end(), [&](const SizeRow& s) { return s.rows == rows && s.cols == cols; });
    return it == Sizes.end() ? nullptr : &*it;
}

// The options' rules, written out again: an exact size as it stands (DMRE
// only with dmre); else the shape's kinds, at least the minimum's rows and
// columns, and of those that hold the data the smallest area, a tie going to
// the square, then the ISO rectangle, then fewer rows.
bool Allowed(const SizeRow& s, const EncodeOptions& o)
{
    if (o.size != Dimensions{})
        return s.rows == o.size.rows && s.cols == o.size.cols && (s.kind != Dmre || o.dmre);
    const bool kind =
        s.kind == Square ? o.shape != Shape::Rectangle : o.shape != Shape::Square && (s.kind == Rect || o.dmre);
    return kind && s.rows >= o.minSize.rows && s.cols >= o.minSize.cols;
}

const SizeRow* ExpectedSize(int needed, const EncodeOptions& o)
{
    const SizeRow* best = nullptr;
    for (const SizeRow& s : Sizes) {
        if (!Allowed(s, o) || s.dataCapacity < needed)
            continue;
        const auto key = [](const SizeRow& r) { return std::tuple(r.rows * r.cols, r.kind, r.rows); };
        if (best == nullptr || key(s) < key(*best))
            best = &s;
    }
    return best;
}

std::string CheckSizeChoice(const SizeRow& size, int needed, const EncodeOptions& options)
{
    if (needed > size.dataCapacity)
        return "the data need " + std::to_string(needed) + " codewords, the size holds " +
               std::to_string(size.dataCapacity);
    const SizeRow* expected = ExpectedSize(needed, options);
    if (expected != &size)
        return expected == nullptr
                   ? "the options allow no size for " + std::to_string(needed) + " codewords"
                   : "the options take " + std::to_string(expected->rows) + " x " + std::to_string(expected->cols) +
                         " for " + std::to_string(needed) + " codewords";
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
    std::vector<std::uint8_t> planned; // the plain planner's codewords and segments
    std::vector<Segment> segments;
};

// What the input must give, or a failure of the counting itself.
std::string Expect(std::span<const std::uint8_t> bytes, Expectation& e)
{
    const bool tooLong = bytes.size() > static_cast<std::size_t>(MaxInputBytes);
    const auto needed =
        dataCodewordsNeeded(bytes, {.encodation = Encodation::Standard, .tildeEscapes = true, .macros = false});
    if (tooLong != !needed)
        return "dataCodewordsNeeded is wrong about the length limit for " + std::to_string(bytes.size()) + " bytes";
    if (tooLong)
        return "";
    const auto expanded = ExpandTildeEscapes(bytes);
    if (!expanded)
        return "tilde expansion failed";
    e = {*expanded, *needed, *needed <= MaxDataCodewords, {}, {}};
    if (e.fits)
        e.planned = PlainPlannerCodewords(e.expanded, &e.segments);
    return "";
}

std::string CheckSymbol(const Symbol& symbol, const Expectation& e, const EncodeOptions& options)
{
    if (std::string f = CheckPattern(symbol.bitPattern(), symbol.rows, symbol.cols, e.expanded, e.needed,
                                     options.dm144Order, options);
        !f.empty())
        return f;
    const SizeRow& size = *FindRow(symbol.rows, symbol.cols);
    const auto readBack = ReadCodewords(symbol.bitPattern(), symbol.rows, symbol.cols);
    if (symbol.codewords != *readBack)
        return "the reported codewords are not those the pattern carries";
    if (symbol.dataCodewords != size.dataCapacity || symbol.usedDataCodewords != e.needed ||
        symbol.blocks != size.blocks)
        return "the reported counts are wrong";
    if (e.planned.size() != static_cast<std::size_t>(e.needed) ||
        !std::equal(e.planned.begin(), e.planned.end(), symbol.codewords.begin()))
        return "the data codewords are not the plain planner's";
    if (symbol.segments != e.segments)
        return "the segments are not the plain planner's";
    const Dimensions regions{size.rows / (size.regionRows + 2), size.cols / (size.regionCols + 2)};
    if (symbol.dmre != (size.kind == Dmre) || symbol.regions != regions ||
        symbol.regionSize != Dimensions{size.regionRows, size.regionCols})
        return "the reported shape or regions are wrong";
    return "";
}

// Besides the defaults, every shape with and without DMRE, one exact size and
// one minimum size, both picked from the input's bytes so that the fuzzer
// walks all 48.
std::vector<EncodeOptions> OptionVariants(std::span<const std::uint8_t> bytes)
{
    std::uint32_t h = 2166136261U; // FNV-1a
    for (const std::uint8_t b : bytes)
        h = (h ^ b) * 16777619U;
    const SizeRow& exact = Sizes[h % Sizes.size()];
    const SizeRow& minimum = Sizes[(h / Sizes.size()) % Sizes.size()];
    const auto shape = static_cast<Shape>((h >> 16) % 3);
    // Escapes on, as the expectation expands them.
    return {
        {.shape = Shape::Rectangle, .encodation = Encodation::Standard, .tildeEscapes = true, .macros = false},
        {.shape = Shape::Rectangle,
         .dmre = true,
         .encodation = Encodation::Standard,
         .tildeEscapes = true,
         .macros = false},
        {.shape = Shape::Any, .encodation = Encodation::Standard, .tildeEscapes = true, .macros = false},
        {.shape = Shape::Any, .dmre = true, .encodation = Encodation::Standard, .tildeEscapes = true, .macros = false},
        {.dm144Order = (h >> 24) % 2 ? Dm144Order::Industry : Dm144Order::Iso,
         .dmre = true,
         .size = {exact.rows, exact.cols},
         .encodation = Encodation::Standard,
         .tildeEscapes = true,
         .macros = false},
        {.shape = shape,
         .dmre = ((h >> 20) & 1) != 0,
         .minSize = {minimum.rows, minimum.cols},
         .encodation = Encodation::Standard,
         .tildeEscapes = true,
         .macros = false},
    };
}

std::string CheckVariant(std::span<const std::uint8_t> bytes, const Expectation& e, const EncodeOptions& o)
{
    const auto symbol = encode(bytes, o);
    const bool anyAllowed = std::any_of(Sizes.begin(), Sizes.end(), [&](const SizeRow& s) { return Allowed(s, o); });
    const SizeRow* expected = e.fits ? ExpectedSize(e.needed, o) : nullptr;
    if (!symbol) {
        const ErrorCode code = anyAllowed ? ErrorCode::DataTooLong : ErrorCode::InvalidSize;
        if (expected != nullptr)
            return "no symbol (" + symbol.error().message + ") where " + std::to_string(expected->rows) + " x " +
                   std::to_string(expected->cols) + " holds the data";
        return symbol.error().code == code ? "" : "the wrong reason: " + symbol.error().message;
    }
    if (expected == nullptr)
        return "a symbol for data that no allowed size holds";
    return CheckSymbol(*symbol, e, o);
}

const EncodeOptions Plain{.encodation = Encodation::Standard, .tildeEscapes = true, .macros = false};

std::string CheckEncodeApi(std::span<const std::uint8_t> bytes, const Expectation& e, std::optional<Symbol>& iso)
{
    iso = encode(bytes, Plain);
    if (!e.fits)
        return iso ? "encode gave a symbol for an input that does not fit" : "";
    if (!iso)
        return "encode gave no symbol for an input of " + std::to_string(e.needed) + " codewords";
    if (std::string f = CheckSymbol(*iso, e, {}); !f.empty())
        return "encode: " + f;
    if (iso->rows != LargestModules)
        return "";
    const EncodeOptions industryOrder{
        .dm144Order = Dm144Order::Industry, .encodation = Encodation::Standard, .tildeEscapes = true, .macros = false};
    const auto industry = encode(bytes, industryOrder);
    if (!industry)
        return "encode gave no symbol in the industry order";
    if (std::string f = CheckSymbol(*industry, e, industryOrder); !f.empty())
        return "encode (industry order): " + f;
    return "";
}

// One encodation other than the standard, under `options`: a symbol, or
// DataTooLong; the symbol sound (frames, syndromes, reported codewords) and
// its data reading back to the input; the optimal one never larger than the
// standard one (`standard`, under the same options) and in the size the
// options take for its codewords.
std::string CheckEncodation(std::span<const std::uint8_t> bytes, const Expectation& e, EncodeOptions options,
                            Encodation encodation, const std::optional<Symbol>& standard, std::optional<Symbol>& result)
{
    options.encodation = encodation;
    const auto symbol = encode(bytes, options);
    result = symbol;
    const bool optimal = encodation == Encodation::Optimal;
    if (!symbol) {
        if (symbol.error().code != ErrorCode::DataTooLong && symbol.error().code != ErrorCode::InvalidSize)
            return "refused with another error than DataTooLong: " + symbol.error().message;
        return optimal && standard ? "no optimal symbol where the standard one fits" : "";
    }
    const SizeRow* size = FindRow(symbol->rows, symbol->cols);
    if (size == nullptr)
        return "a size that is none of the 48";
    const auto codewords = ReadCodewords(symbol->bitPattern(), symbol->rows, symbol->cols);
    if (!codewords || *codewords != symbol->codewords)
        return "the pattern does not carry the reported codewords";
    if (std::string f = CheckSyndromes(*codewords, *size, options.dm144Order); !f.empty())
        return f;
    const auto data = std::span(*codewords).first(static_cast<std::size_t>(size->dataCapacity));
    if (std::string f = CheckData(data, e.expanded, symbol->usedDataCodewords); !f.empty())
        return f;
    if (optimal && standard && symbol->rows * symbol->cols > standard->rows * standard->cols)
        return "the optimal symbol is larger than the standard one";
    if (optimal && ExpectedSize(symbol->usedDataCodewords, options) != size)
        return "the options take another size for the optimal codewords";
    return "";
}

std::string CheckEveryEncodation(std::span<const std::uint8_t> bytes, const Expectation& e,
                                 const std::optional<Symbol>& standard)
{
    if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
        return "";
    std::optional<Symbol> optimal, forced;
    if (std::string f = CheckEncodation(bytes, e, Plain, Encodation::Optimal, standard, optimal); !f.empty())
        return "optimal encodation: " + f;
    // A forced scheme's encodation is one of those the optimal one chooses from.
    for (const Encodation encodation : {Encodation::Ascii, Encodation::C40, Encodation::Text, Encodation::X12,
                                        Encodation::Edifact, Encodation::Base256}) {
        const std::string name = "encodation " + std::to_string(static_cast<int>(encodation));
        if (std::string f = CheckEncodation(bytes, e, Plain, encodation, standard, forced); !f.empty())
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
    if (!e.fits || FindRow(rows, cols) == nullptr || rows != cols) {
        std::free(pattern);
        return e.fits ? "the getters report " + std::to_string(rows) + " x " + std::to_string(cols)
                      : "KZPB7bitpattern_datamatrix gave a pattern for an input that does not fit";
    }
    const std::string modules(pattern, static_cast<std::size_t>(rows * cols));
    std::free(pattern);
    // For the same text the pattern must be the one already checked in full.
    const auto api = length == bytes.size() ? whole : encode(prefix, Plain);
    if (!api || api->bitPattern() != modules)
        return "KZPB7bitpattern_datamatrix and encode give different patterns";
    if (length == bytes.size())
        return "";
    if (std::string f = CheckPattern(modules, rows, cols, e.expanded, e.needed, Dm144Order::Iso); !f.empty())
        return "KZPB7bitpattern_datamatrix: " + f;
    return "";
}

// Without escapes (the default) the bytes as they stand: the symbol of their
// escaped form with escapes on, whenever both are within the input limit.
std::string CheckRawBytes(std::span<const std::uint8_t> bytes)
{
    const auto raw = encode(bytes);
    const std::string escaped = escapeTildes({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (escaped.size() > static_cast<std::size_t>(MaxInputBytes))
        return bytes.size() > static_cast<std::size_t>(MaxInputBytes) && raw ? "encode took more than 4095 bytes" : "";
    const auto viaEscapes = encode(escaped, {.tildeEscapes = true});
    if (raw.has_value() != viaEscapes.has_value())
        return "the bytes as they stand and their escaped form disagree on fitting";
    if (raw && raw->modules != viaEscapes->modules)
        return "the bytes as they stand give another symbol than their escaped form";
    return "";
}

} // namespace

std::string CheckStructure(std::string_view modules, int rows, int cols, int needed, Dm144Order order,
                           const EncodeOptions& options, std::vector<std::uint8_t>& data)
{
    const SizeRow* size = FindRow(rows, cols);
    if (size == nullptr)
        return "the size " + std::to_string(rows) + " x " + std::to_string(cols) + " is not one of the 48";
    if (modules.size() != static_cast<std::size_t>(rows * cols))
        return "the pattern has " + std::to_string(modules.size()) + " bytes";
    if (modules.find_first_not_of("01") != std::string_view::npos)
        return "the pattern holds a byte other than '0' and '1'";
    if (std::string f = CheckSizeChoice(*size, needed, options); !f.empty())
        return f;
    const auto codewords = ReadCodewords(modules, rows, cols);
    if (!codewords)
        return "a region's frame or a fixed corner module is broken";
    if (codewords->size() != static_cast<std::size_t>(size->dataCapacity + size->checkWords))
        return "the placement carries " + std::to_string(codewords->size()) + " codewords";
    if (std::string f = CheckSyndromes(*codewords, *size, order); !f.empty())
        return f;
    data.assign(codewords->begin(), codewords->begin() + size->dataCapacity);
    return "";
}

std::string CheckPattern(std::string_view modules, int rows, int cols, std::span<const std::uint8_t> expected,
                         int needed, Dm144Order order, const EncodeOptions& options)
{
    std::vector<std::uint8_t> data;
    if (std::string f = CheckStructure(modules, rows, cols, needed, order, options, data); !f.empty())
        return f;
    return CheckData(data, expected, needed);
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
        if (std::string f = CheckExport(bytes, whole); !f.empty())
            return f;
        if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
            return CheckRawBytes(bytes);
        for (const EncodeOptions& options : OptionVariants(bytes)) {
            if (std::string f = CheckVariant(bytes, e, options); !f.empty())
                return "encode with size options: " + f;
            const auto standard = encode(bytes, options);
            std::optional<Symbol> optimal;
            if (std::string f = CheckEncodation(bytes, e, options, Encodation::Optimal,
                                                standard ? std::optional<Symbol>(*standard) : std::nullopt, optimal);
                !f.empty())
                return "optimal encodation with size options: " + f;
        }
        return CheckRawBytes(bytes);
    } catch (const std::exception& error) {
        return std::string("exception: ") + error.what();
    }
}

} // namespace ecc200::test
