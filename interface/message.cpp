#include "interface/message.h"

#include "ecc/reed_solomon.h"
#include "encodation/fnc1.h"
#include "encodation/gs1.h"
#include "encodation/message_header.h"
#include "encodation/planner.h"
#include "encodation/symbol_sizes.h"
#include "encodation/tilde_escapes.h"
#include "interface/size_options.h"
#include "symbol/module_map.h"

#include <algorithm>
#include <string>

namespace ecc200 {

namespace {

// No message needs more than this many codewords to count how many it needs.
constexpr int NoLimit = 1 << 30;

std::span<const std::uint8_t> Keep(std::vector<std::vector<std::uint8_t>>& storage, std::vector<std::uint8_t>&& bytes)
{
    storage.push_back(std::move(bytes));
    return storage.back();
}

} // namespace

std::optional<Error> CheckMessageOptions(const EncodeOptions& o)
{
    if (o.eci != NoEci && (o.eci < 0 || o.eci > MaxEci))
        return Error{ErrorCode::InvalidOption,
                     "ECI " + std::to_string(o.eci) + " is out of range (0 to " + std::to_string(MaxEci) + ")"};
    if (o.gs1 && o.readerProgramming)
        return Error{ErrorCode::InvalidOption, "reader programming and GS1 data exclude each other"};
    return std::nullopt;
}

std::optional<Error> PrepareMessage(std::span<MessagePiece> pieces, const EncodeOptions& options,
                                    std::vector<std::vector<std::uint8_t>>& storage)
{
    // A vector moved within `storage` keeps its buffer: the spans stay good.
    for (MessagePiece& piece : pieces) {
        if (options.tildeEscapes &&
            std::find(piece.bytes.begin(), piece.bytes.end(), TildeEscape) != piece.bytes.end()) {
            auto escaped = ExpandTildeEscapes(piece.bytes);
            if (!escaped)
                throw std::bad_alloc();
            piece.bytes = Keep(storage, std::move(*escaped));
        }
        if (options.gs1) {
            const Gs1Message message = ReadGs1(piece.bytes, options.gs1Validation);
            if (!message.error.empty())
                return Error{ErrorCode::InvalidGs1, message.error};
            piece.bytes = Keep(storage, Gs1EncodationBytes(message.elements));
        }
    }
    return std::nullopt;
}

bool AppendMessage(std::span<const MessagePiece> pieces, const EncodeOptions& options, const SequenceHeader* sequence,
                   std::vector<std::uint8_t>& words, std::vector<Segment>* segments, int limit)
{
    if (sequence)
        AppendStructuredAppend(sequence->position, sequence->count, sequence->fileId, words);
    MacroFrame macro;
    if (options.gs1)
        words.push_back(Fnc1);
    else if (options.readerProgramming)
        words.push_back(ReaderProgrammingCodeword);
    else if (options.macros && !sequence && pieces.size() == 1 && (macro = FindMacro(pieces[0].bytes)).codeword)
        words.push_back(macro.codeword);
    int base = 0;
    for (const MessagePiece& piece : pieces) {
        if (piece.eci != NoEci)
            AppendEci(piece.eci, words);
        auto bytes = piece.bytes;
        if (macro.codeword)
            bytes = bytes.subspan(macro.begin, macro.end - macro.begin);
        const std::size_t first = segments ? segments->size() : 0;
        if (!AppendCodewords(bytes, words, segments, limit, options.gs1))
            return false;
        if (segments) {
            const int shift = base + static_cast<int>(macro.begin);
            for (std::size_t i = first; i < segments->size(); ++i) {
                (*segments)[i].inputBegin += shift;
                (*segments)[i].inputEnd += shift;
            }
        }
        base += static_cast<int>(piece.bytes.size());
    }
    return words.size() <= static_cast<std::size_t>(limit);
}

int MessageCodewords(std::span<const MessagePiece> pieces, const EncodeOptions& options, const SequenceHeader* sequence)
{
    std::vector<std::uint8_t> words;
    AppendMessage(pieces, options, sequence, words, nullptr, NoLimit);
    return static_cast<int>(words.size());
}

const SymbolSize* CompleteCodewords(std::vector<std::uint8_t>& words, const EncodeOptions& options)
{
    const SymbolSize* size = ChooseSize(static_cast<int>(words.size()), SizeRequestOf(options));
    if (size == nullptr)
        return nullptr;
    PadToCapacity(words, size->dataCapacity);
    words.resize(static_cast<std::size_t>(size->total()));
    const std::span<std::uint8_t> span(words);
    if (!WriteCheckWords(span.first(static_cast<std::size_t>(size->dataCapacity)),
                         span.subspan(static_cast<std::size_t>(size->dataCapacity)), size->blocks, options.dm144Order))
        throw std::bad_alloc();
    return size;
}

std::optional<Symbol> FinishSymbol(std::vector<std::uint8_t>&& words, std::vector<Segment>&& segments,
                                   const EncodeOptions& options)
{
    Symbol symbol;
    symbol.codewords = std::move(words);
    symbol.segments = std::move(segments);
    std::vector<std::uint8_t>& all = symbol.codewords;
    const int used = static_cast<int>(all.size());
    const SymbolSize* size = CompleteCodewords(all, options);
    if (size == nullptr)
        return std::nullopt;
    const ModuleMap& map = ModuleMapFor(SizeIndex(*size));
    symbol.modules.resize(map.fixed.size());
    PlaceCodewords(map, all, symbol.modules);
    symbol.rows = size->rows;
    symbol.cols = size->cols;
    symbol.dmre = size->family == SizeFamily::Dmre;
    symbol.regions = {size->regionsDown(), size->regionsAcross()};
    symbol.regionSize = {size->regionRows, size->regionCols};
    symbol.dataCodewords = size->dataCapacity;
    symbol.blocks = size->blocks;
    symbol.usedDataCodewords = used;
    return symbol;
}

const SymbolSize& LargestSize(const EncodeOptions& options)
{
    const SizeList allowed = AllowedSizes(SizeRequestOf(options));
    const SymbolSize* most = nullptr;
    for (const SymbolSize* size : allowed.list())
        if (most == nullptr || size->dataCapacity > most->dataCapacity)
            most = size;
    return most != nullptr ? *most : SquareSizes.back();
}

} // namespace ecc200
