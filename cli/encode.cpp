#include "cli/encode.h"

#include "render/layout.h"
#include <ecc200/options.h>

#include <algorithm>

#include <cstdio>
#include <string>
#include <utility>

namespace ecc200::cli {

namespace {

constexpr std::size_t MaxEscapeWarnings = 5;
constexpr std::size_t TildeEscapeText = 4; // "~ddd"

// Bytes for a message: printable ASCII as it is, others as \xNN.
std::string Printable(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

std::span<const std::uint8_t> AsBytes(std::string_view s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The warning of one irregular escape, at byte `at` of the data as given.
std::string EscapeWarning(std::string_view data, std::size_t at)
{
    const std::string where = " at byte " + std::to_string(at + 1);
    if (at + TildeEscapeText > data.size())
        return "'~'" + where + " has fewer than three bytes after it: it stays a tilde";
    const std::string_view escape = data.substr(at, TildeEscapeText);
    const bool digits = escape.find_first_not_of("0123456789", 1) == std::string_view::npos;
    // Appended piece by piece: GCC 12 at -O3 takes "text" + std::string&&
    // for an overlapping copy (GCC bug 105329).
    std::string warning = "'";
    warning += Printable(escape);
    warning += "'";
    warning += where;
    warning += digits ? " is over ~127 and writes no byte" : " is not three digits and writes another byte";
    warning += " (escapes are ~000 to ~127)";
    return warning;
}

std::string Plural(int n, const char* word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string Segments(const Symbol& symbol)
{
    if (symbol.segments.empty())
        return "none (no data)";
    std::string out;
    for (const Segment& s : symbol.segments) {
        if (!out.empty())
            out += ", ";
        out += std::string(nameOf(s.scheme)) + " bytes " + std::to_string(s.inputBegin + 1) + "-" +
               std::to_string(s.inputEnd) + " (" + Plural(s.codewordEnd - s.codewordBegin, "codeword");
        if (s.eci != NoEci) { // appended piece by piece: GCC 12 warns of overlap in one long sum
            const std::string_view set = characterSetName(s.eci);
            out += ", ECI ";
            out += std::to_string(s.eci);
            if (!set.empty()) {
                out += ' ';
                out += set;
            }
        }
        out += ")";
    }
    return out;
}

// The data codewords are dealt to the blocks in turn, so the first blocks
// may hold one more than the rest.
std::string Blocks(const Symbol& symbol)
{
    const int checkWords = static_cast<int>(symbol.codewords.size()) - symbol.dataCodewords;
    const int blocks = symbol.blocks > 0 ? symbol.blocks : 1;
    const int small = symbol.dataCodewords / blocks;
    const int large = symbol.dataCodewords % blocks;
    std::string out = std::to_string(checkWords) + " in " + Plural(blocks, "block") + " of " +
                      std::to_string(checkWords / blocks) + "; data codewords per block: ";
    if (large > 0)
        out += std::to_string(small + 1) + " (" + Plural(large, "block") + "), ";
    return out + std::to_string(small) + " (" + Plural(blocks - large, "block") + ")";
}

// "rectangle, 1 x 2 data regions of 14 x 22 modules"
std::string ShapeAndRegions(const Symbol& symbol)
{
    const char* kind = symbol.rows == symbol.cols ? "square"
                       : symbol.dmre              ? "rectangle (DMRE, ISO/IEC 21471)"
                                                  : "rectangle";
    const bool one = symbol.regions.rows * symbol.regions.cols == 1;
    return std::string(kind) + ", " +
           (one ? std::string("1 data region")
                : std::to_string(symbol.regions.rows) + " x " + std::to_string(symbol.regions.cols) + " data regions") +
           " of " + std::to_string(symbol.regionSize.rows) + " x " + std::to_string(symbol.regionSize.cols) +
           " modules";
}

// The options the library encodes the carried bytes with: their escapes are read.
EncodeOptions CarriedOptions(const Encoding& e)
{
    EncodeOptions options = e.options;
    options.tildeEscapes = false;
    return options;
}

bool IsText(std::string_view data, const Encoding& e)
{
    return !e.binary && !e.options.gs1 && isTextBeyondAscii(data);
}

EncodeOptions CarriedOptions(std::string_view carried, const Encoding& e)
{
    EncodeOptions options = CarriedOptions(e);
    options.text = IsText(carried, e);
    return options;
}

[[noreturn]] void Refuse(const Error& error)
{
    throw Failure(StatusOf(error), error.message);
}

std::string Hibc(std::string_view carried, const Encoding& encoding)
{
    auto message = hibcMessage(carried, CarriedOptions(encoding));
    if (!message)
        Refuse(message.error());
    return std::move(*message);
}

} // namespace

ExitStatus StatusOf(const Error& error)
{
    switch (error.code) {
    case ErrorCode::InvalidOption:
    case ErrorCode::InvalidSize:
        return ExitStatus::Usage;
    case ErrorCode::OutOfMemory:
    case ErrorCode::Internal:
        return ExitStatus::Io;
    default:
        return ExitStatus::Data;
    }
}

Carried Carry(std::string_view data, const Encoding& encoding)
{
    const std::size_t limit = static_cast<std::size_t>(MaxInputBytes) *
                              static_cast<std::size_t>(encoding.append ? MaxStructuredAppendSymbols : 1);
    if (!encoding.options.tildeEscapes || data.size() > limit)
        return {std::string(data), {}};
    auto read = readTildeEscapes(data);
    if (!read)
        Refuse(read.error());
    Carried out{std::move(read->bytes), {}};
    const std::vector<std::size_t>& irregular = read->irregular;
    for (const std::size_t at : irregular) {
        if (out.warnings.size() == MaxEscapeWarnings) {
            out.warnings.push_back("and " + std::to_string(irregular.size() - MaxEscapeWarnings) +
                                   " more such escapes");
            break;
        }
        out.warnings.push_back(EscapeWarning(data, at));
    }
    return out;
}

void RefuseEmptied(const Carried& carried, std::string_view data, bool allowEmpty)
{
    if (carried.bytes.empty() && !data.empty() && !allowEmpty)
        throw Failure(ExitStatus::Usage, "no data: the escapes write no byte (--allow-empty encodes an empty symbol)");
}

Symbol EncodeData(std::string_view carried, const Encoding& encoding)
{
    auto symbol = encode(AsBytes(carried), CarriedOptions(carried, encoding));
    if (!symbol)
        Refuse(symbol.error());
    return std::move(*symbol);
}

Symbol EncodeSegments(const Encoding& encoding)
{
    std::vector<EciSegment> segments;
    for (const auto& [eci, data] : encoding.segments)
        segments.push_back({eci, data, IsText(data, encoding)});
    auto symbol = encode(segments, encoding.options);
    if (!symbol)
        Refuse(symbol.error());
    return std::move(*symbol);
}

std::string ReadBack(std::string_view carried, const Encoding& encoding, const Symbol& symbol)
{
    if (encoding.options.hibc)
        return Hibc(carried, encoding);
    if (!IsText(carried, encoding))
        return std::string(carried);
    for (const Segment& s : symbol.segments)
        if (s.eci != NoEci)
            throw Failure(ExitStatus::Usage, "--verify: this text goes behind ECI " + std::to_string(s.eci) +
                                                 ", which the readers give back as that set's bytes (--binary "
                                                 "writes and verifies the bytes as they stand)");
    std::string latin1; // every character is U+0080..U+00FF or ASCII: two bytes or one
    for (std::size_t i = 0; i < carried.size(); ++i) {
        const auto c = static_cast<unsigned char>(carried[i]);
        latin1 += c < 0x80 ? static_cast<char>(c)
                           : static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(carried[++i]) & 0x3F));
    }
    return latin1;
}

std::vector<Symbol> EncodeSet(std::string_view carried, const Encoding& encoding)
{
    auto set = encodeStructuredAppend(AsBytes(carried), CarriedOptions(carried, encoding),
                                      encoding.append.value_or(StructuredAppend{}));
    if (!set)
        Refuse(set.error());
    return std::move(*set);
}

namespace {

// One line per element string: "(01)   09506000134352  GTIN".
std::string ElementLines(const std::vector<Gs1ElementString>& elements)
{
    std::string out;
    for (const Gs1ElementString& e : elements) {
        std::string ai = "(" + e.ai + ")";
        ai.resize(std::max<std::size_t>(ai.size() + 1, 7), ' ');
        out += (out.empty() ? "elements     " : "             ") + ai + e.data +
               (e.title.empty() ? "" : "  " + e.title) + "\n";
    }
    return out;
}

// The module as drawn: its dots and millimetres, and the margins.
std::string DescribeModule(const DrawnLayout& d, const Layout& layout)
{
    const auto mm = [](double v) { return Shortest(static_cast<float>(v)) + " mm"; };
    if (d.narrowestModule != d.widestModule)
        return std::to_string(d.narrowestModule) + " to " + std::to_string(d.widestModule) + " dots (" +
               mm(layout.moduleSize) + ", the KZPB7 pixel rule)";
    std::string line = std::to_string(d.widestModule) + " dots, " + mm(d.moduleSize);
    if (layout.scale > 0 || layout.pixelRule == PixelRule::WholeDots)
        line += "; margins " + std::to_string(d.marginXDots) + " dots (" + mm(d.marginX) + ") across, " +
                std::to_string(d.marginYDots) + " dots (" + mm(d.marginY) + ") down";
    if (d.inkSpreadDots > 0)
        line += "; ink spread " + std::to_string(d.inkSpreadDots) + " dots";
    return line;
}

} // namespace

std::string DescribeMessage(std::string_view carried, const Encoding& encoding)
{
    const EncodeOptions& options = encoding.options;
    if (options.gs1) {
        const auto elements = readGs1(carried, CarriedOptions(encoding));
        if (!elements)
            Refuse(elements.error());
        return ElementLines(*elements);
    }
    if (options.gs1DigitalLink) {
        const auto link = readGs1DigitalLink(carried);
        if (!link) // a URI encoded unchecked (gs1Validation off) has none to show
            return "";
        return "stem         " + link->stem + "\n" + ElementLines(link->elements);
    }
    if (options.hibc) {
        const std::string message = Hibc(carried, encoding);
        return "hibc         " + message + " (check character " + message.back() + ")\n";
    }
    return "";
}

// Where the readers give back other bytes than those carried, they are
// named here: GS1 data, ECI and structured append stay excluded from
// --verify by the tool's options for now.
std::string DigitalLinkUri(std::string_view carried, std::string_view stem, const Encoding& encoding)
{
    auto uri = gs1DigitalLinkUri(carried, stem, CarriedOptions(encoding));
    if (!uri)
        Refuse(uri.error());
    return std::move(*uri);
}

std::string Describe(const Symbol& symbol, const Layout& layout)
{
    const auto drawn = drawnLayout(symbol, layout);
    if (!drawn)
        throw Failure(ExitStatus::Usage, drawn.error().message);
    const auto mm = [](double v) { return Shortest(static_cast<float>(v)); };
    return "size         " + std::to_string(symbol.rows) + " x " + std::to_string(symbol.cols) + " modules, " +
           mm(drawn->page.width) + " x " + mm(drawn->page.height) + " mm, " + std::to_string(drawn->width) + " x " +
           std::to_string(drawn->height) + " pixels at " + Shortest(layout.dpi) + " dpi\n" + "module       " +
           DescribeModule(*drawn, layout) + "\n" + "shape        " + ShapeAndRegions(symbol) + "\n" + "data         " +
           std::to_string(symbol.usedDataCodewords) + " of " + std::to_string(symbol.dataCodewords) +
           " data codewords\n" + "segments     " + Segments(symbol) + "\n" + "check words  " + Blocks(symbol) + "\n";
}

} // namespace ecc200::cli
