// GS1 element strings: read from the forms people write them in, checked
// against the GS1 Barcode Syntax Dictionary, and laid out for encodation.
//
// ReadGs1(input, validate) takes the whole message in one of three forms:
//   bracketed       [01]09506000134352[17]201225[10]ABC123
//   parenthesised   (01)09506000134352(17)201225(10)ABC123
//   raw             0109506000134352172012251OABC123 with GS (29) after each
//                   variable-length element string that is not the last
// and returns the element strings in the order given, or the first problem as
// a message naming the AI, the rule and the 1-based character of the input:
// "(01): check digit should be 3, not 2 (character 17)". With `validate` the
// whole of the dictionary applies: every AI known, each component's length,
// character set and checks, the pairing rules (req, ex); without it only the
// form is read. May throw std::bad_alloc.
//
// Gs1EncodationBytes(elements): AI and data of each element string in turn,
// with GS (29) standing for FNC1 after each one without a predefined length
// that is not the last. The leading FNC1 is the caller's.
#pragma once

#include "encodation/fnc1.h"
#include "gs1/dictionary.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200 {

struct Gs1Element {
    std::string ai;
    std::string data;
    int position = 0;                            // 0-based offset of the data in the input
    const Gs1AiDefinition* definition = nullptr; // null for an AI the dictionary does not know
};

struct Gs1Message {
    std::vector<Gs1Element> elements;
    std::string error; // empty when the message is good
};

Gs1Message ReadGs1(std::span<const std::uint8_t> input, bool validate);

std::vector<std::uint8_t> Gs1EncodationBytes(const std::vector<Gs1Element>& elements);

// The dictionary's row for `ai` (2 to 4 digits), or null.
const Gs1AiDefinition* FindGs1Ai(std::string_view ai);

// Checks of one element string, and of the message as a whole (pairings);
// the first problem as a message, or empty.
std::string CheckGs1Element(const Gs1Element& element);
std::string CheckGs1Pairings(const std::vector<Gs1Element>& elements);

} // namespace ecc200
