#include "api/text_pieces.h"

#include "encodation/charsets/text.h"

#include <algorithm>
#include <string>

namespace ecc200 {

// A text piece read and converted, or its code points kept for the optimal
// encoder to choose the sets (text_pieces.h).
std::optional<Error> PrepareText(MessagePiece& piece, bool first, bool chooseSets, MessageStorage& storage)
{
    Text text;
    if (auto malformed = ReadText(piece.bytes, text))
        return Error{ErrorCode::InvalidOption, std::move(*malformed)};
    const bool latin1 = std::all_of(text.codes.begin(), text.codes.end(), [](char32_t c) { return c < 0x100; });
    CharacterSet set = CharacterSet::Iso8859_1;
    if (piece.eci != NoEci) {
        const CharacterSetInfo* info = CharacterSetOfEci(piece.eci);
        if (info == nullptr)
            return Error{ErrorCode::InvalidOption,
                         "ECI " + std::to_string(piece.eci) + " names no character set text can be converted to"};
        set = info->set;
    } else if (!latin1 && first && chooseSets) {
        piece.codeOffsets = Keep(storage.offsets, std::move(text.offsets));
        piece.codes = Keep(storage.codes, std::move(text.codes));
        piece.bytes = {};
        return std::nullopt;
    } else if (!latin1 && first) {
        set = ChooseCharacterSet(text);
        piece.eci = InfoOf(set).eci;
    }
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> offsets;
    if (auto missing = ConvertText(text, set, bytes, offsets))
        return Error{ErrorCode::InvalidOption, "the text cannot be written so: " + std::move(*missing)};
    piece.bytes = Keep(storage.bytes, std::move(bytes));
    piece.byteOffsets = Keep(storage.offsets, std::move(offsets));
    return std::nullopt;
}

// The length of a piece's input as the segments count it: its UTF-8 for text.
int InputLength(const MessagePiece& piece)
{
    if (!piece.codeOffsets.empty())
        return static_cast<int>(piece.codeOffsets.back());
    return static_cast<int>(piece.byteOffsets.empty() ? piece.bytes.size() : piece.byteOffsets.back());
}

// A segment as the symbol reports it: its input in the message's bytes (in
// its UTF-8 for text) and the ECI in force, the optimal encoder's for text
// it converted itself.
void ReportSegment(Segment& segment, const MessagePiece& piece, int macroBegin, int base)
{
    if (piece.codes.empty()) {
        int begin = segment.inputBegin + macroBegin, end = segment.inputEnd + macroBegin;
        if (!piece.byteOffsets.empty()) {
            begin = static_cast<int>(piece.byteOffsets[static_cast<std::size_t>(begin)]);
            end = static_cast<int>(piece.byteOffsets[static_cast<std::size_t>(end)]);
        }
        segment.inputBegin = begin;
        segment.inputEnd = end;
        segment.eci = piece.eci;
    }
    segment.inputBegin += base;
    segment.inputEnd += base;
}

} // namespace ecc200
