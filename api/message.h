// One symbol's message: the escaped input made ready for encodation, and its
// data codewords, header included.
//
// PrepareMessage(pieces, options, storage, chooseSets): in place, each
// piece's bytes tilde-escaped (when options.tildeEscapes), checked as the
// text its ECI names (text/text.h: UTF-8 behind ECI 26), a GS1 Digital Link
// URI checked (gs1/digital_link.h), HIBC data checked and framed by '+' and
// the check character (hibc/hibc.h), GS1 data read into the bytes the
// planner encodes (gs1/element_strings.h), and text (options.text or the
// piece's own) read as UTF-8 and converted: to the set of the piece's ECI;
// with none, to ISO/IEC 8859-1 when it carries every character, else (the
// first piece) left to the optimal encoder to choose its sets (`chooseSets`
// and options.encodation Optimal) or converted to the set ChooseCharacterSet
// takes, whose ECI the piece then gets. The pieces then point into the
// caller's bytes or into `storage`. Error when the data break a rule, or the
// text is not UTF-8 or not in its set.
//
// AppendMessage(pieces, options, sequence, words, segments, limit): in order,
// the structured append header (when `sequence` is given), FNC1 (GS1) or
// reader programming 234 or a macro codeword (when the only piece is framed
// by one and options.macros), then each piece behind its ECI designator, in
// the standard planner or (options.encodation) the optimal encoder or a
// forced scheme, whose end of data suits the first allowed size up to
// `limit` that holds the message: its data capacity goes to `capacity`
// (0 for the standard planner, whose codewords suit any size). False when
// more than `limit` codewords would be needed.
//
// CompleteCodewords(words, options, capacity): pads the data codewords to the
// smallest allowed size that holds them (the first allowed size of that data
// capacity when one is given) and adds the check words behind; that size, or
// null when none does. FinishSymbol(words, segments, options, capacity): the
// same, then the modules, as a Symbol.
// All may throw std::bad_alloc; CompleteCodewords and FinishSymbol throw
// InternalFault when the check words cannot be made (no size of the table
// leads there: a fault of the library, never of the caller's input).
#pragma once

#include "sizes/codeword_buffer.h"
#include "sizes/symbol_sizes.h"
#include <ecc200/ecc200.h>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ecc200 {

struct InternalFault : std::logic_error {
    using std::logic_error::logic_error;
};

// The Error of an InternalFault, for the caller to see that it is none of theirs.
Error InternalError(const InternalFault& fault);

struct MessagePiece {
    int eci = NoEci;
    std::span<const std::uint8_t> bytes;
    bool text = false; // UTF-8, for PrepareMessage to read and convert
    // After PrepareMessage, for text: the UTF-8 offset of each byte's
    // character and of the end (the segments report those); or, left to the
    // optimal encoder, the code points and their offsets (bytes then empty).
    std::span<const std::uint32_t> byteOffsets{};
    std::span<const char32_t> codes{};
    std::span<const std::uint32_t> codeOffsets{};
};

// What PrepareMessage makes, kept for the pieces to point into.
struct MessageStorage {
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<std::vector<std::uint32_t>> offsets;
    std::vector<std::vector<char32_t>> codes;
};
// `values` kept in `storage`; the span stays good, as a vector moved within
// `storage` keeps its buffer.
template <class T> std::span<const T> Keep(std::vector<std::vector<T>>& storage, std::vector<T>&& values)
{
    storage.push_back(std::move(values));
    return storage.back();
}

struct SequenceHeader {
    int position = 1; // 1-based
    int count = 2;
    int fileId = 1;
};

// The message options out of range (eci, encodation, dm144Order), with the
// field's name first ("eci: 1000000 is out of range (0 to 999999)").
std::optional<Error> CheckMessageOptions(const EncodeOptions& options);
// An ECI designator of `field` (NoEci or EciRange).
std::optional<Error> CheckEci(int eci, const char* field);

std::optional<Error> PrepareMessage(std::span<MessagePiece> pieces, const EncodeOptions& options,
                                    MessageStorage& storage, bool chooseSets);

// For a std::vector<std::uint8_t> or a CodewordBuffer.
template <class Codewords>
bool AppendMessage(std::span<const MessagePiece> pieces, const EncodeOptions& options, const SequenceHeader* sequence,
                   Codewords& words, std::vector<Segment>* segments, int limit = MaxDataCodewords,
                   int* capacity = nullptr);
extern template bool AppendMessage(std::span<const MessagePiece>, const EncodeOptions&, const SequenceHeader*,
                                   std::vector<std::uint8_t>&, std::vector<Segment>*, int, int*);
extern template bool AppendMessage(std::span<const MessagePiece>, const EncodeOptions&, const SequenceHeader*,
                                   CodewordBuffer&, std::vector<Segment>*, int, int*);

// Data codewords the message needs, with no upper limit.
int MessageCodewords(std::span<const MessagePiece> pieces, const EncodeOptions& options,
                     const SequenceHeader* sequence);

// Room for the whole symbol is best reserved in `words`.
// For a std::vector<std::uint8_t> or a CodewordBuffer.
template <class Codewords>
const SymbolSize* CompleteCodewords(Codewords& words, const EncodeOptions& options, int capacity = 0);
extern template const SymbolSize* CompleteCodewords(std::vector<std::uint8_t>&, const EncodeOptions&, int);
extern template const SymbolSize* CompleteCodewords(CodewordBuffer&, const EncodeOptions&, int);

// Pads the data codewords (room for the whole symbol best reserved) to the
// smallest size that holds them (or the first of `capacity`) and completes
// the symbol; none when none does.
std::optional<Symbol> FinishSymbol(std::vector<std::uint8_t>&& words, std::vector<Segment>&& segments,
                                   const EncodeOptions& options, int capacity = 0);
// The same into `symbol`, its segments left as they are: false when no size
// holds the codewords. A vector's codewords are moved in; a CodewordBuffer's
// copied into one allocation of their final count.
bool FinishSymbol(std::vector<std::uint8_t>&& words, const EncodeOptions& options, int capacity, Symbol& symbol);
bool FinishSymbol(CodewordBuffer&& words, const EncodeOptions& options, int capacity, Symbol& symbol);

// The allowed size that holds the most data codewords (the first of equals);
// the options' size checks have passed.
const SymbolSize& LargestSize(const EncodeOptions& options);

} // namespace ecc200
