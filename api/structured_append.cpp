// Structured append: one message over 2 to 16 symbols (ISO/IEC 16022 5.6).
#include "api/message.h"
#include "api/pipeline.h"
#include "api/size_options.h"
#include "encodation/message_header.h"
#include "sizes/symbol_sizes.h"
#include <ecc200/options.h>

#include <new>
#include <string>

namespace ecc200 {

namespace {

// FNV-1a over the data, folded into 1..MaxStructuredAppendFileId.
int FileIdFor(std::span<const std::uint8_t> data)
{
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t b : data)
        hash = (hash ^ b) * 16777619u;
    return static_cast<int>(hash % static_cast<std::uint32_t>(MaxStructuredAppendFileId)) + 1;
}

// A stretch of the prepared bytes, one symbol's worth.
struct Part {
    std::size_t begin;
    std::size_t end;
};

// Whether the part fits in the largest allowed size, `capacity` codewords.
bool Fits(std::span<const std::uint8_t> bytes, const MessagePiece& whole, const EncodeOptions& options, int capacity,
          std::vector<std::uint8_t>& scratch)
{
    if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
        return false;
    const MessagePiece piece{.eci = whole.eci, .bytes = bytes};
    const SequenceHeader sequence;
    scratch.clear();
    return AppendMessage({&piece, 1}, options, &sequence, scratch, nullptr, capacity);
}

// Each part as long as the largest symbol holds: the fewest parts.
std::vector<Part> GreedyParts(const MessagePiece& whole, const EncodeOptions& options, int capacity)
{
    std::vector<Part> parts;
    std::vector<std::uint8_t> scratch;
    scratch.reserve(static_cast<std::size_t>(MaxDataCodewords) * 2);
    std::size_t begin = 0;
    while (begin < whole.bytes.size() && parts.size() <= static_cast<std::size_t>(MaxStructuredAppendSymbols)) {
        // The longest prefix that fits; codewords grow with the bytes, and
        // every length taken has been tried.
        std::size_t low = 0, high = whole.bytes.size() - begin;
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (Fits(whole.bytes.subspan(begin, mid), whole, options, capacity, scratch))
                low = mid;
            else
                high = mid - 1;
        }
        if (low == 0)
            return {};
        parts.push_back({begin, begin + low});
        begin += low;
    }
    return parts;
}

// `count` parts of nearly equal length, if each fits.
std::vector<Part> EvenParts(const MessagePiece& whole, const EncodeOptions& options, int capacity, std::size_t count)
{
    std::vector<Part> parts;
    std::vector<std::uint8_t> scratch;
    const std::size_t n = whole.bytes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Part part{n * i / count, n * (i + 1) / count};
        if (part.begin == part.end ||
            !Fits(whole.bytes.subspan(part.begin, part.end - part.begin), whole, options, capacity, scratch))
            return {};
        parts.push_back(part);
    }
    return parts;
}

std::optional<Error> CheckAppend(const EncodeOptions& options, const StructuredAppend& append)
{
    if (options.readerProgramming)
        return Error{ErrorCode::InvalidOption, "a reader programming symbol cannot be part of a structured append set"};
    if (append.symbols != 0 &&
        (append.symbols < MinStructuredAppendSymbols || append.symbols > MaxStructuredAppendSymbols))
        return Error{ErrorCode::InvalidOption,
                     "a structured append set has 2 to 16 symbols, not " + std::to_string(append.symbols)};
    if (append.fileId != 0) {
        if (auto checked = checkInteger(append.fileId, FileIdRange); !checked)
            return Error{checked.error().code, "fileId: " + checked.error().message};
    }
    if (auto invalid = CheckMessageOptions(options))
        return invalid;
    return CheckSizeOptions(options);
}

Result<std::vector<Symbol>> EncodeParts(const MessagePiece& whole, const EncodeOptions& options,
                                        const std::vector<Part>& parts, int fileId)
{
    std::vector<Symbol> symbols;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t length = parts[i].end - parts[i].begin;
        const MessagePiece piece{.eci = whole.eci,
                                 .bytes = whole.bytes.subspan(parts[i].begin, length),
                                 .byteOffsets = whole.byteOffsets.empty()
                                                    ? whole.byteOffsets
                                                    : whole.byteOffsets.subspan(parts[i].begin, length + 1)};
        const SequenceHeader sequence{static_cast<int>(i) + 1, static_cast<int>(parts.size()), fileId};
        std::vector<std::uint8_t> words;
        std::vector<Segment> segments;
        words.reserve(static_cast<std::size_t>(SquareSizes.back().total()));
        int capacity = 0;
        if (!AppendMessage({&piece, 1}, options, &sequence, words, &segments, MaxDataCodewords, &capacity))
            return TooLongFor(MessageCodewords({&piece, 1}, options, &sequence), SizeRequestOf(options));
        const int used = static_cast<int>(words.size());
        auto symbol = FinishSymbol(std::move(words), std::move(segments), options, capacity);
        if (!symbol)
            return TooLongFor(used, SizeRequestOf(options));
        symbols.push_back(std::move(*symbol));
    }
    return symbols;
}

} // namespace

Result<std::vector<Symbol>> encodeStructuredAppend(std::span<const std::uint8_t> data, const EncodeOptions& given,
                                                   const StructuredAppend& append) noexcept
{
    try {
        constexpr std::size_t MaxBytes = static_cast<std::size_t>(MaxStructuredAppendSymbols) * MaxInputBytes;
        if (data.size() > MaxBytes)
            return Error{ErrorCode::InputTooLong, "the data are more than " + std::to_string(MaxBytes) +
                                                      " bytes, the most a structured append set takes"};
        EncodeOptions options = given;
        options.macros = false;
        if (auto refused = CheckAppend(options, append))
            return std::move(*refused);
        MessagePiece whole{.eci = options.eci, .bytes = data, .text = options.text};
        MessageStorage storage;
        if (auto invalid = PrepareMessage({&whole, 1}, options, storage, false))
            return std::move(*invalid);
        if (whole.bytes.size() < MinStructuredAppendSymbols)
            return Error{ErrorCode::InvalidOption, "too few bytes to split over two symbols"};
        const SymbolSize& largest = LargestSize(options);
        const int capacity = largest.dataCapacity;
        const std::string each =
            sizeName({largest.rows, largest.cols}) + " (" + std::to_string(capacity) + " data codewords each)";
        std::vector<Part> parts;
        if (append.symbols != 0) {
            parts = EvenParts(whole, options, capacity, static_cast<std::size_t>(append.symbols));
            if (parts.empty())
                return Error{ErrorCode::DataTooLong,
                             "the data do not fit in " + std::to_string(append.symbols) + " symbols of " + each};
        } else {
            parts = GreedyParts(whole, options, capacity);
            if (parts.empty() || parts.size() > static_cast<std::size_t>(MaxStructuredAppendSymbols))
                return Error{ErrorCode::DataTooLong, "the data need more than 16 symbols of " + each};
            if (parts.size() < MinStructuredAppendSymbols)
                parts = {{0, whole.bytes.size() / 2}, {whole.bytes.size() / 2, whole.bytes.size()}};
            else if (auto even = EvenParts(whole, options, capacity, parts.size()); !even.empty())
                parts = std::move(even);
        }
        const int fileId = append.fileId != 0 ? append.fileId : FileIdFor(whole.bytes);
        return EncodeParts(whole, options, parts, fileId);
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    } catch (const InternalFault& fault) {
        return InternalError(fault);
    }
}

Result<std::vector<Symbol>> encodeStructuredAppend(std::string_view data, const EncodeOptions& options,
                                                   const StructuredAppend& append) noexcept
{
    return encodeStructuredAppend({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, options, append);
}

} // namespace ecc200
