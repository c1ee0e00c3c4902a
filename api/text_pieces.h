// The text pieces of a message (api/message.h): read and converted for
// PrepareMessage, and reported in the symbol's segments.
//
// PrepareText(piece, first, chooseSets, storage): the piece's UTF-8 read
// and converted to the set of its ECI; with none, to ISO/IEC 8859-1 when it
// carries every character, else (the first piece) its code points kept for
// the optimal encoder (`chooseSets`), or converted to the set
// ChooseCharacterSet takes, whose ECI the piece then gets. InvalidOption
// when the text is not UTF-8, its ECI names no set, or the set lacks a
// character.
//
// InputLength(piece): the input as the segments count it (its UTF-8 for
// text). ReportSegment(segment, piece, macroBegin, base): a segment's input
// offsets moved into the message's input (past the `base` of the pieces
// before, `macroBegin` bytes of a macro header skipped, through the UTF-8
// offsets of converted text) and the ECI in force given, but for text the
// optimal encoder wrote, whose segments say their own.
#pragma once

#include "api/message.h"

#include <optional>

namespace ecc200 {

std::optional<Error> PrepareText(MessagePiece& piece, bool first, bool chooseSets, MessageStorage& storage);
int InputLength(const MessagePiece& piece);
void ReportSegment(Segment& segment, const MessagePiece& piece, int macroBegin, int base);

} // namespace ecc200
