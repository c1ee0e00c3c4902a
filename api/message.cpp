/*
 * Takes one symbol's message from raw pieces to placed modules. PrepareMessage rewrites the pieces
 * in place, AppendMessage turns them into data codewords behind the header, CompleteCodewords pads
 * these and adds the check words, and FinishSymbol places the modules. The capacity AppendMessage
 * reports has to travel on to CompleteCodewords, because the optimal encoder ends the data to suit
 * exactly that room. The storage given to PrepareMessage must outlive the pieces, whose spans may
 * point into it. Bad input comes back as an Error, false or null, while check words that cannot be
 * made throw InternalFault.
 */
#include "api/message.h"

#include "api/size_options.h"
#include "api/text_pieces.h"
#include "ecc/reed_solomon.h"
#include "encodation/fnc1.h"
#include "encodation/message_header.h"
#include "encodation/optimal/optimal.h"
#include "encodation/optimal/text.h"
#include "encodation/planner.h"
#include "encodation/tilde_escapes.h"
#include "gs1/digital_link.h"
#include "gs1/element_strings.h"
#include "hibc/hibc.h"
#include "sizes/symbol_sizes.h"
#include "symbol/module_map.h"
#include "text/text.h"

#include <ecc200/options.h>

#include <algorithm>
#include <array>
#include <string>

namespace ecc200 {

// The build stops here if the two constants drift apart, so code may use either one.
static_assert(Utf8Designator == EciUtf8);

namespace {

// No message needs more than this many codewords to count how many it needs.
constexpr int NoLimit = 1 << 30;

// Optimal has no scheme to force and falls to None with every other value not listed.
// AppendMessage sends Standard data to the standard planner, so it does not come through here.
Forced ForcedScheme(Encodation e)
{
    switch (e) {
    case Encodation::Ascii:
        return Forced::Ascii;
    case Encodation::C40:
        return Forced::C40;
    case Encodation::Text:
        return Forced::Text;
    case Encodation::X12:
        return Forced::X12;
    case Encodation::Edifact:
        return Forced::Edifact;
    case Encodation::Base256:
        return Forced::Base256;
    default:
        return Forced::None;
    }
}

// The capacities the optimal encoder weighs: the allowed sizes' up to
// `limit`, in the request's order of preference, then `limit` itself, so
// that data no allowed size holds still get codewords to count.
struct Capacities {
    // One slot more than the table has sizes, for the limit at the end. Only the first `count`
    // values are set.
    std::array<int, SymbolSizeTable.size() + 1> values;
    std::size_t count = 0;
    // The span points into this object, which must outlive it.
    std::span<const int> list() const& { return {values.data(), count}; }
};

// The squares' capacities, then the largest's again as the limit: the
// default sizes of a message of one symbol.
constexpr auto SquareCapacities = [] {
    // The extra slot holds the limit, so the layout is the one CapacitiesOf makes.
    std::array<int, SquareSizes.size() + 1> capacities{};
    for (std::size_t i = 0; i < SquareSizes.size(); ++i)
        capacities[i] = SquareSizes[i].dataCapacity;
    capacities.back() = MaxDataCodewords;
    return capacities;
}();

// With allowed capacities 3, 5 and 8 and a limit of 5, the list is 3, 5, 5: the 8 is dropped and
// the limit comes last, even as a repeat.
Capacities CapacitiesOf(const EncodeOptions& options, int limit)
{
    Capacities capacities;
    const auto add = [&](const SymbolSize& size) {
        if (size.dataCapacity <= limit)
            capacities.values[capacities.count++] = size.dataCapacity;
    };
    const SizeList allowed = AllowedSizes(SizeRequestOf(options));
    // The order of the allowed sizes is kept, as it carries the request's preference into the
    // encoder's choice.
    for (const SymbolSize* size : allowed.list())
        add(*size);
    // When the data end on this entry and no allowed size has that capacity, CompleteCodewords
    // finds no size and returns null.
    capacities.values[capacities.count++] = limit;
    return capacities;
}

// The capacities for a piece that ends the message: the squares' table for
// the default sizes, else CapacitiesOf's into `scratch`.
std::span<const int> CapacityList(const EncodeOptions& options, int limit, Capacities& scratch)
{
    // Each of these options can change the list, so all must be at their defaults for the constant
    // table to stand in for it. A new option that affects the allowed sizes has to be tested here
    // too.
    if (options.shape == Shape::Square && !options.dmre && options.size == Dimensions{} &&
        options.minSize == Dimensions{} && limit == MaxDataCodewords)
        return SquareCapacities;
    // The returned span points into `scratch`, so the caller keeps that alive as long as it uses
    // the list.
    scratch = CapacitiesOf(options, limit);
    return scratch.list();
}

// Whether GS in the prepared bytes stands for FNC1: in GS1 data, unless the
// separator is to be the GS byte itself.
bool Fnc1Separators(const EncodeOptions& options)
{
    return options.gs1 && !options.gsSeparator;
}

// One piece in the optimal encoder or a forced scheme; GS stands for FNC1 in
// GS1 data.
bool AppendOptimalPiece(std::span<const std::uint8_t> bytes, const EncodeOptions& options, bool endOfData,
                        std::vector<std::uint8_t>& words, std::vector<Segment>* segments, int limit, int& written)
{
    const Characters characters{bytes, Fnc1Separators(options)};
    const Forced forced = ForcedScheme(options.encodation);
    // More pieces follow, so no size can be suited yet: the limit is the only capacity, and
    // `written` stays as it was.
    if (!endOfData) {
        const int capacity[] = {limit};
        return AppendOptimal(characters, capacity, forced, words, segments, false).capacityIndex >= 0;
    }
    Capacities scratch;
    const std::span<const int> list = CapacityList(options, limit, scratch);
    const int index = AppendOptimal(characters, list, forced, words, segments, true).capacityIndex;
    if (index < 0)
        return false;
    // The index counts in the very list handed to the encoder, so it gives back the capacity the
    // end of data was made for.
    written = list[static_cast<std::size_t>(index)];
    return true;
}

// Text for the optimal encoder to choose its character sets.
bool AppendOptimalTextPiece(const MessagePiece& piece, const EncodeOptions& options, bool endOfData,
                            std::vector<std::uint8_t>& words, std::vector<Segment>* segments, int limit, int& written)
{
    // A view of the piece's code points and offsets. No scheme is passed on, since PrepareMessage
    // leaves text unconverted only under Encodation::Optimal.
    const TextCharacters text{piece.codes, piece.codeOffsets};
    if (!endOfData) {
        const int capacity[] = {limit};
        return AppendOptimalText(text, capacity, words, segments, false).capacityIndex >= 0;
    }
    Capacities scratch;
    const std::span<const int> list = CapacityList(options, limit, scratch);
    const int index = AppendOptimalText(text, list, words, segments, true).capacityIndex;
    if (index < 0)
        return false;
    written = list[static_cast<std::size_t>(index)];
    return true;
}

bool AppendOptimalTextPiece(const MessagePiece& piece, const EncodeOptions& options, bool endOfData,
                            CodewordBuffer& words, std::vector<Segment>* segments, int limit, int& written)
{
    std::vector<std::uint8_t> all(words.begin(), words.end());
    // `all` is a vector, so this calls the overload above and not itself. On failure `words` keeps
    // its old content.
    if (!AppendOptimalTextPiece(piece, options, endOfData, all, segments, limit, written))
        return false;
    // The copy writes through iterators and adds nothing, so the buffer needs its final count
    // first.
    words.resize(all.size());
    std::copy(all.begin(), all.end(), words.begin());
    return true;
}

// The same behind the codewords of a CodewordBuffer: the optimal encoder
// writes a vector, the codewords before the piece included (their positions
// go into Base256's randomising).
bool AppendOptimalPiece(std::span<const std::uint8_t> bytes, const EncodeOptions& options, bool endOfData,
                        CodewordBuffer& words, std::vector<Segment>* segments, int limit, int& written)
{
    std::vector<std::uint8_t> all(words.begin(), words.end());
    if (!AppendOptimalPiece(bytes, options, endOfData, all, segments, limit, written))
        return false;
    words.resize(all.size());
    std::copy(all.begin(), all.end(), words.begin());
    return true;
}

} // namespace

Error InternalError(const InternalFault& fault)
{
    return {ErrorCode::Internal, std::string("internal error of ecc200 (please report it): ") + fault.what()};
}

// NoEci means that no designator is wanted and passes before the range is looked at.
std::optional<Error> CheckEci(int eci, const char* field)
{
    if (eci == NoEci)
        return std::nullopt;
    auto checked = checkInteger(eci, EciRange);
    if (checked)
        return std::nullopt;
    // The brackets matter: `field` is a plain char pointer, and only the inner sum makes a
    // std::string it can be joined to.
    return Error{checked.error().code, field + (": " + checked.error().message)};
}

// The first broken rule is the one reported, so the order of the tests decides what the caller
// sees when several are broken.
std::optional<Error> CheckMessageOptions(const EncodeOptions& o)
{
    if (o.eci != NoEci) {
        if (auto bad = CheckEci(o.eci, "eci"))
            return bad;
    }
    // Compared with the tables' sizes here: every encode passes this way.
    if (static_cast<std::size_t>(o.encodation) >= EncodationNames.size())
        return Error{ErrorCode::InvalidOption, "encodation: " + std::to_string(static_cast<int>(o.encodation)) +
                                                   " is none of the Encodation enumerators"};
    // The cast turns a negative value into a huge one, so one comparison covers both ends of the
    // table.
    if (static_cast<std::size_t>(o.dm144Order) >= Dm144OrderNames.size())
        return Error{ErrorCode::InvalidOption, "dm144Order: " + std::to_string(static_cast<int>(o.dm144Order)) +
                                                   " is none of the Dm144Order enumerators"};
    // Both claim the same place: AppendMessage writes either FNC1 or the reader programming
    // codeword ahead of the pieces, not both.
    if (o.gs1 && o.readerProgramming)
        return Error{ErrorCode::InvalidOption, "reader programming and GS1 data exclude each other"};
    if (o.gsSeparator && !o.gs1)
        return Error{ErrorCode::InvalidOption, "the GS separator is for GS1 data only"};
    if (o.hibc && (o.gs1 || o.gs1DigitalLink))
        return Error{ErrorCode::InvalidOption, "HIBC data exclude GS1 data"};
    // With both set, PrepareMessage would check the bytes as a URI and then read the same bytes as
    // element strings.
    if (o.gs1 && o.gs1DigitalLink)
        return Error{ErrorCode::InvalidOption,
                     "GS1 element strings and a GS1 Digital Link URI exclude each other: the URI is plain data"};
    return std::nullopt;
}

// The steps build on each other: escapes are expanded first, so that each later check sees the
// real bytes, and HIBC framing comes before any text conversion. The first error ends the loop,
// with earlier pieces already rewritten.
std::optional<Error> PrepareMessage(std::span<MessagePiece> pieces, const EncodeOptions& options,
                                    MessageStorage& storage, bool chooseSets)
{
    // A vector moved within `storage` keeps its buffer: the spans stay good.
    for (MessagePiece& piece : pieces) {
        // A piece without a tilde is not copied and goes on pointing at the caller's bytes.
        if (options.tildeEscapes &&
            std::find(piece.bytes.begin(), piece.bytes.end(), TildeEscape) != piece.bytes.end()) {
            auto escaped = ExpandTildeEscapes(piece.bytes);
            if (!escaped)
                throw std::bad_alloc();
            piece.bytes = Keep(storage.bytes, std::move(*escaped));
        }
        if (auto fault = CheckText(piece.bytes, CharsetOf(piece.eci)))
            return Error{
                // The number counts from 1 and appears only when there are several pieces: a fault
                // in the second of three starts with "segment 2: ".
                ErrorCode::InvalidText,
                (pieces.size() > 1 ? "segment " + std::to_string(&piece - pieces.data() + 1) + ": " : std::string()) +
                    "not UTF-8 as ECI 26 declares: " + fault->message};
        // The URI is only checked here; its bytes are encoded as they stand. Without gs1Validation
        // it is not even read.
        if (options.gs1DigitalLink && options.gs1Validation) {
            const DigitalLink link =
                ReadDigitalLink({reinterpret_cast<const char*>(piece.bytes.data()), piece.bytes.size()});
            if (!link.error.empty())
                return Error{ErrorCode::InvalidGs1, link.error};
        }
        if (options.hibc) {
            HibcData hibc = HibcMessage({reinterpret_cast<const char*>(piece.bytes.data()), piece.bytes.size()});
            if (!hibc.error.empty())
                return Error{ErrorCode::InvalidHibc, std::move(hibc.error)};
            piece.bytes = Keep(storage.bytes, std::vector<std::uint8_t>(hibc.data.begin(), hibc.data.end()));
        }
        // GS1 data take this branch even when the piece is marked as text, so they are not
        // converted to a character set.
        if (options.gs1) {
            const Gs1Message message = ReadGs1(piece.bytes, options.gs1Validation);
            if (!message.error.empty())
                return Error{ErrorCode::InvalidGs1, message.error};
            piece.bytes = Keep(storage.bytes, Gs1EncodationBytes(message.elements));
        } else if (piece.text || options.text) {
            // Only a single piece under Optimal may leave its sets open, because the open form
            // goes to the optimal text encoder whatever scheme is asked for.
            const bool choose = chooseSets && options.encodation == Encodation::Optimal && pieces.size() == 1;
            if (auto invalid = PrepareText(piece, &piece == &pieces.front(), choose, storage))
                return invalid;
        }
    }
    return std::nullopt;
}

// On false, `words` and `segments` may hold part of the message, so the caller should not use them
// further.
template <class Codewords>
bool AppendMessage(std::span<const MessagePiece> pieces, const EncodeOptions& options, const SequenceHeader* sequence,
                   Codewords& words, std::vector<Segment>* segments, int limit, int* capacity)
{
    // Stays 0 unless the last piece goes through the optimal encoder or a forced scheme;
    // CompleteCodewords takes 0 as no particular capacity.
    int written = 0;
    if (sequence)
        AppendStructuredAppend(sequence->position, sequence->count, sequence->fileId, words);
    // Filled only in the last branch below, which is reached without GS1 and reader programming
    // and calls FindMacro only for a lone piece outside a sequence.
    MacroFrame macro;
    if (options.gs1)
        words.push_back(Fnc1);
    else if (options.readerProgramming)
        words.push_back(ReaderProgrammingCodeword);
    else if (options.macros && !sequence && pieces.size() == 1 && (macro = FindMacro(pieces[0].bytes)).codeword)
        words.push_back(macro.codeword);
    // Where the current piece starts in the whole input, so that segments report positions across
    // pieces.
    int base = 0;
    for (const MessagePiece& piece : pieces) {
        if (piece.eci != NoEci)
            AppendEci(piece.eci, words);
        auto bytes = piece.bytes;
        // The macro codeword stands for the frame, so only the bytes inside it are encoded. With
        // begin 7 and end 18, 11 bytes remain.
        if (macro.codeword)
            bytes = bytes.subspan(macro.begin, macro.end - macro.begin);
        // The vector may already hold the segments of earlier pieces; only those from this index
        // on belong to this piece and are adjusted below.
        const std::size_t first = segments ? segments->size() : 0;
        const bool last = &piece == &pieces.back();
        // Open text comes first, as its bytes are empty and only its code points hold the data.
        // The first piece that does not fit ends the message.
        if (!piece.codes.empty() ? !AppendOptimalTextPiece(piece, options, last, words, segments, limit, written)
            : options.encodation == Encodation::Standard
                ? !AppendCodewords(bytes, words, segments, limit, Fnc1Separators(options))
                : !AppendOptimalPiece(bytes, options, last, words, segments, limit, written))
            return false;
        for (std::size_t i = first; segments && i < segments->size(); ++i)
            ReportSegment((*segments)[i], piece, static_cast<int>(macro.begin), base);
        base += InputLength(piece);
    }
    if (capacity)
        *capacity = written;
    // Header codewords and ECI designators count against the limit as well, not just the data.
    return words.size() <= static_cast<std::size_t>(limit);
}

// The body is visible only here, so another codeword container needs its own instantiation here
// and an extern declaration in the header.
template bool AppendMessage(std::span<const MessagePiece>, const EncodeOptions&, const SequenceHeader*,
                            std::vector<std::uint8_t>&, std::vector<Segment>*, int, int*);
template bool AppendMessage(std::span<const MessagePiece>, const EncodeOptions&, const SequenceHeader*, CodewordBuffer&,
                            std::vector<Segment>*, int, int*);

// A full encode whose codewords are counted and thrown away. The result is ignored, since the
// limit of 1 << 30 is there to keep size from stopping it.
int MessageCodewords(std::span<const MessagePiece> pieces, const EncodeOptions& options, const SequenceHeader* sequence)
{
    std::vector<std::uint8_t> words;
    AppendMessage(pieces, options, sequence, words, nullptr, NoLimit);
    return static_cast<int>(words.size());
}

template <class Codewords>
const SymbolSize* CompleteCodewords(Codewords& words, const EncodeOptions& options, int capacity)
{
    const SizeRequest request = SizeRequestOf(options);
    // Data of 6 codewords whose end was made for a capacity of 8 ask for room for 8, not 6.
    const SymbolSize* size = ChooseSize(std::max(static_cast<int>(words.size()), capacity), request);
    // An end of data made for a full symbol may leave out the return to ASCII, so a size with more
    // room would have its padding misread.
    if (size != nullptr && capacity != 0 && size->dataCapacity != capacity) {
        // The data end as the room of `capacity` asks: that size, the first allowed of it.
        size = nullptr;
        const SizeList allowed = AllowedSizes(request);
        for (const SymbolSize* s : allowed.list())
            if (s->dataCapacity == capacity) {
                size = s;
                break;
            }
    }
    // Nothing has been padded yet, so `words` is still as the caller gave it.
    if (size == nullptr)
        return nullptr;
    // Padding must come before the resize, which would otherwise fill the data part with zeros
    // instead of pad codewords. A 10x10 symbol is padded to 3 and then grown to 8, leaving 5
    // places for check words.
    PadToCapacity(words, size->dataCapacity);
    words.resize(static_cast<std::size_t>(size->total()));
    // Taken after the resize, which may move the codewords.
    const std::span<std::uint8_t> span(words);
    if (!WriteCheckWords(span.first(static_cast<std::size_t>(size->dataCapacity)),
                         span.subspan(static_cast<std::size_t>(size->dataCapacity)), size->blocks, options.dm144Order))
        throw InternalFault("no check words for " + std::to_string(size->rows) + "x" + std::to_string(size->cols));
    return size;
}

template const SymbolSize* CompleteCodewords(std::vector<std::uint8_t>&, const EncodeOptions&, int);
template const SymbolSize* CompleteCodewords(CodewordBuffer&, const EncodeOptions&, int);

namespace {

// The modules of `size` for the complete codeword sequence, and what the
// symbol reports of its size.
void PlaceSymbol(const SymbolSize& size, std::span<const std::uint8_t> all, int used, Symbol& symbol)
{
    const ModuleMap& map = ModuleMapFor(SizeIndex(size));
    // Made from the fixed modules, a copy (a resize's value-initialisation is
    // a byte loop in a build for size).
    symbol.modules.assign(map.fixed.begin(), map.fixed.end());
    // Writes into the copy of the fixed modules, so the assign above has to come first.
    PlaceCodewords(map, all, symbol.modules);
    symbol.rows = size.rows;
    symbol.cols = size.cols;
    symbol.dmre = size.family == SizeFamily::Dmre;
    symbol.regions = {size.regionsDown(), size.regionsAcross()};
    symbol.regionSize = {size.regionRows, size.regionCols};
    symbol.dataCodewords = size.dataCapacity;
    symbol.blocks = size.blocks;
    // The count before padding, which the callers take; dataCodewords above is the full capacity
    // of the size.
    symbol.usedDataCodewords = used;
}

} // namespace

std::optional<Symbol> FinishSymbol(std::vector<std::uint8_t>&& words, std::vector<Segment>&& segments,
                                   const EncodeOptions& options, int capacity)
{
    Symbol symbol;
    symbol.segments = std::move(segments);
    if (!FinishSymbol(std::move(words), options, capacity, symbol))
        return std::nullopt;
    return symbol;
}

bool FinishSymbol(std::vector<std::uint8_t>&& words, const EncodeOptions& options, int capacity, Symbol& symbol)
{
    // Moved in before a size is known: on false, `symbol` keeps these unpadded codewords.
    symbol.codewords = std::move(words);
    // Read before CompleteCodewords, which grows the same vector to the whole symbol.
    const int used = static_cast<int>(symbol.codewords.size());
    const SymbolSize* size = CompleteCodewords(symbol.codewords, options, capacity);
    if (size == nullptr)
        return false;
    PlaceSymbol(*size, symbol.codewords, used, symbol);
    return true;
}

// Works on the buffer until a size is found, so on false `symbol` is untouched, unlike in the
// vector's overload.
bool FinishSymbol(CodewordBuffer&& words, const EncodeOptions& options, int capacity, Symbol& symbol)
{
    const int used = static_cast<int>(words.size());
    const SymbolSize* size = CompleteCodewords(words, options, capacity);
    if (size == nullptr)
        return false;
    symbol.codewords.assign(words.begin(), words.end());
    PlaceSymbol(*size, symbol.codewords, used, symbol);
    return true;
}

const SymbolSize& LargestSize(const EncodeOptions& options)
{
    const SizeList allowed = AllowedSizes(SizeRequestOf(options));
    const SymbolSize* most = nullptr;
    // The strict comparison keeps the first of equal capacities.
    for (const SymbolSize* size : allowed.list())
        if (most == nullptr || size->dataCapacity > most->dataCapacity)
            most = size;
    // An empty list falls back to the last of the squares, so the reference is valid in either
    // case.
    return most != nullptr ? *most : SquareSizes.back();
}

} // namespace ecc200
