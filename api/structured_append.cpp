// Structured append: one message over 2 to 16 symbols (ISO/IEC 16022 5.6).
#include "api/message.h"
#include "api/pipeline.h"
#include "api/size_options.h"
#include "encodation/message_header.h"
#include "sizes/symbol_sizes.h"
#include "text/text.h"
#include <ecc200/options.h>

#include <algorithm>
#include <new>
#include <string>

namespace ecc200 {

namespace {

// FNV-1a over the data, folded into 1..MaxStructuredAppendFileId.
int FileIdFor(std::span<const std::uint8_t> data)
{
    // Unsigned arithmetic wraps modulo 2^32, as the hash needs. The remainder is 0 to
    // MaxStructuredAppendFileId - 1 and the added one shifts it to start at 1, so the result is
    // never 0, the value by which a caller leaves the file ID open. Equal data give equal IDs.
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

// Where the parts may be cut: between characters of the text the ECI names
// (every byte for bytes), as offsets; starts[k] is character k, the last
// entry the end of the data. A reader that shows each part alone shows text.
struct Cuts {
    std::vector<std::uint32_t> starts;
    // The end entry is not a character, hence the minus one; starts must hold at least that entry,
    // or the subtraction wraps. With starts {0, 1, 3} there are two characters, and part(1, 2) is
    // bytes 1 to 3, the end excluded.
    std::size_t characters() const { return starts.size() - 1; }
    Part part(std::size_t first, std::size_t last) const { return {starts[first], starts[last]}; }
};

// Whether the part fits in the largest allowed size, `capacity` codewords.
bool Fits(std::span<const std::uint8_t> bytes, const MessagePiece& whole, const EncodeOptions& options, int capacity,
          std::vector<std::uint8_t>& scratch)
{
    // The whole message may be up to sixteen times this long, so the limit of a single symbol has
    // to be applied to each part.
    if (bytes.size() > static_cast<std::size_t>(MaxInputBytes))
        return false;
    const MessagePiece piece{.eci = whole.eci, .bytes = bytes};
    // Position, count and file ID are not settled during a trial, so a default header is passed to
    // have its codewords counted; EncodeParts writes the real one.
    const SequenceHeader sequence;
    // Clearing drops the words of the trial before but keeps the memory, so the many trials of one
    // search share an allocation.
    scratch.clear();
    return AppendMessage({&piece, 1}, options, &sequence, scratch, nullptr, capacity);
}

bool Fits(const Part& part, const MessagePiece& whole, const EncodeOptions& options, int capacity,
          std::vector<std::uint8_t>& scratch)
{
    return Fits(whole.bytes.subspan(part.begin, part.end - part.begin), whole, options, capacity, scratch);
}

// Each part as long as the largest symbol holds: the fewest parts.
std::vector<Part> GreedyParts(const MessagePiece& whole, const Cuts& cuts, const EncodeOptions& options, int capacity)
{
    std::vector<Part> parts;
    std::vector<std::uint8_t> scratch;
    scratch.reserve(static_cast<std::size_t>(MaxDataCodewords) * 2);
    std::size_t begin = 0; // a character
    // The loop may add one part beyond the maximum and then stops: 17 parts are enough for the
    // caller to see that the data need too many symbols.
    while (begin < cuts.characters() && parts.size() <= static_cast<std::size_t>(MaxStructuredAppendSymbols)) {
        // The longest run of characters that fits; codewords grow with the
        // bytes, and every length taken has been tried.
        std::size_t low = 0, high = cuts.characters() - begin;
        // A run of low characters is known to fit and a run longer than high is ruled out. The
        // middle is rounded up because low = mid must make progress: with low 3 and high 4 it
        // tries 4, while rounding down would try 3 for ever.
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (Fits(cuts.part(begin, begin + mid), whole, options, capacity, scratch))
                low = mid;
            else
                high = mid - 1;
        }
        // Not even one character fits, so begin could not advance. The empty result tells the
        // caller that no split exists.
        if (low == 0)
            return {};
        parts.push_back(cuts.part(begin, begin + low));
        begin += low;
    }
    return parts;
}

// `count` parts of nearly equal length in bytes, each cut at the start of
// the character that holds its even share's first byte, and each of one
// character at least (there are at least `count`).
std::vector<Part> EvenCuts(const Cuts& cuts, std::size_t count)
{
    const std::size_t n = cuts.starts.back();
    const std::size_t characters = cuts.characters();
    std::vector<std::size_t> firsts{0}; // each part's first character
    for (std::size_t i = 1; i < count; ++i) {
        const auto share = static_cast<std::uint32_t>(n * i / count);
        // upper_bound gives the first start beyond the share, so the entry before it is the
        // character holding that byte. With starts {0, 1, 2, 3, 6} and two parts the share is 3,
        // the holder is character 3, and both parts get 3 bytes.
        const auto holding = static_cast<std::size_t>(std::upper_bound(cuts.starts.begin(), cuts.starts.end(), share) -
                                                      cuts.starts.begin() - 1);
        // The minimum leaves one character for each part still to come, the maximum gives the part
        // before at least one. With starts {0, 4, 5, 6} and three parts, the shares 2 and 4 fall
        // in characters 0 and 1, but the parts begin at 1 and 2.
        firsts.push_back(std::max(firsts.back() + 1, std::min(holding, characters - count + i)));
    }
    firsts.push_back(characters);
    std::vector<Part> parts;
    for (std::size_t i = 0; i < count; ++i)
        parts.push_back(cuts.part(firsts[i], firsts[i + 1]));
    return parts;
}

// The same, if each part fits.
std::vector<Part> EvenParts(const MessagePiece& whole, const Cuts& cuts, const EncodeOptions& options, int capacity,
                            std::size_t count)
{
    // All parts or none: a single part that does not fit empties the result. As count is at least
    // 2 here, empty cannot be mistaken for a valid split.
    std::vector<Part> parts = EvenCuts(cuts, count);
    std::vector<std::uint8_t> scratch;
    for (const Part& part : parts)
        if (!Fits(part, whole, options, capacity, scratch))
            return {};
    return parts;
}

// Zero in symbols or fileId means that the choice is left to the encoder, so it skips the range
// checks. The limits of the set are tested before the general message and size options.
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
        // The offsets have one entry more than the bytes, the last being the end, so a slice takes
        // length + 1 of them: bytes 10 to 15, five in all, go with six offsets, and neighbouring
        // parts share the one at the cut.
        const MessagePiece piece{.eci = whole.eci,
                                 .bytes = whole.bytes.subspan(parts[i].begin, length),
                                 .byteOffsets = whole.byteOffsets.empty()
                                                    ? whole.byteOffsets
                                                    : whole.byteOffsets.subspan(parts[i].begin, length + 1)};
        const SequenceHeader sequence{static_cast<int>(i) + 1, static_cast<int>(parts.size()), fileId};
        std::vector<std::uint8_t> words;
        std::vector<Segment> segments;
        // Room for the data, the padding and the check words of the largest square, since
        // FinishSymbol goes on in the same vector.
        words.reserve(static_cast<std::size_t>(SquareSizes.back().total()));
        int capacity = 0;
        if (!AppendMessage({&piece, 1}, options, &sequence, words, &segments, MaxDataCodewords, &capacity))
            return TooLongFor(MessageCodewords({&piece, 1}, options, &sequence), SizeRequestOf(options));
        // Read before the move below, as the refusal still needs the count once words has been
        // given away.
        const int used = static_cast<int>(words.size());
        auto symbol = FinishSymbol(std::move(words), std::move(segments), options, capacity);
        if (!symbol)
            return TooLongFor(used, SizeRequestOf(options));
        symbols.push_back(std::move(*symbol));
    }
    return symbols;
}

} // namespace

// Prepares and checks the message as a whole, then cuts it, then encodes each part. Cutting the
// prepared bytes rather than the input keeps a tilde escape from being split between two symbols.
Result<std::vector<Symbol>> encodeStructuredAppend(std::span<const std::uint8_t> data, const EncodeOptions& given,
                                                   const StructuredAppend& append) noexcept
{
    try {
        constexpr std::size_t MaxBytes = static_cast<std::size_t>(MaxStructuredAppendSymbols) * MaxInputBytes;
        if (data.size() > MaxBytes)
            return Error{ErrorCode::InputTooLong, "the data are more than " + std::to_string(MaxBytes) +
                                                      " bytes, the most a structured append set takes"};
        EncodeOptions options = given;
        // A macro codeword may stand only at the start of a symbol, where the structured append
        // header goes. The changed copy serves the trials and the final encoding alike, so both
        // count the same codewords.
        options.macros = false;
        if (auto refused = CheckAppend(options, append))
            return std::move(*refused);
        MessagePiece whole{.eci = options.eci, .bytes = data, .text = options.text};
        // Declared beside whole, because the prepared piece may refer to bytes kept in it until
        // the last symbol is encoded.
        MessageStorage storage;
        if (auto invalid = PrepareMessage({&whole, 1}, options, storage, false))
            return std::move(*invalid);
        const Cuts cuts{CharacterStarts(whole.bytes, CharsetOf(whole.eci))};
        // EvenCuts relies on this check: with fewer characters than parts its limit would wrap
        // below zero. Empty data are refused here too, whether or not a count was asked for.
        if (const std::size_t least = append.symbols != 0 ? static_cast<std::size_t>(append.symbols) : 2;
            cuts.characters() < least) {
            const char* unit = CharsetOf(whole.eci) == Charset::Bytes ? " byte" : " character";
            return Error{ErrorCode::InvalidOption,
                         std::to_string(cuts.characters()) + unit + (cuts.characters() == 1 ? " is" : "s are") +
                             " too few to split over " + std::to_string(least) + " symbols: each takes one at least"};
        }
        const SymbolSize& largest = LargestSize(options);
        const int capacity = largest.dataCapacity;
        const std::string each =
            sizeName({largest.rows, largest.cols}) + " (" + std::to_string(capacity) + " data codewords each)";
        std::vector<Part> parts;
        if (append.symbols != 0) {
            // A requested count is binding: if the even parts do not fit, the call fails rather
            // than use more symbols.
            parts = EvenParts(whole, cuts, options, capacity, static_cast<std::size_t>(append.symbols));
            if (parts.empty())
                return Error{ErrorCode::DataTooLong,
                             "the data do not fit in " + std::to_string(append.symbols) + " symbols of " + each};
        } else {
            // The greedy split finds the fewest symbols but may leave a short last one, such as
            // 45, 45 and 10 characters. The same count is then tried with even parts, about 33
            // each. These can fail where the greedy ones fit, since some stretches take more
            // codewords per byte; then the greedy parts stay.
            parts = GreedyParts(whole, cuts, options, capacity);
            if (parts.empty() || parts.size() > static_cast<std::size_t>(MaxStructuredAppendSymbols))
                return Error{ErrorCode::DataTooLong, "the data need more than 16 symbols of " + each};
            if (parts.size() < MinStructuredAppendSymbols)
                parts = EvenCuts(cuts, MinStructuredAppendSymbols); // halves of what one symbol holds
            else if (auto even = EvenParts(whole, cuts, options, capacity, parts.size()); !even.empty())
                parts = std::move(even);
        }
        // Taken from the whole prepared message, not from a part, because all symbols of the set
        // must carry the same ID to be joined again.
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
