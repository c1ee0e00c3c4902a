// GS1 element strings: read from the forms people write them in, checked
// against the GS1 Barcode Syntax Dictionary, and laid out for encodation.
//
// ReadGs1(input, validate) takes the whole message in one of three forms:
//   bracketed       [01]09506000134352[17]201225[10]ABC123
//   parenthesised   (01)09506000134352(17)201225(10)ABC123
//   raw             0109506000134352172012251OABC123 with GS (29) after each
//                   variable-length element string that is not the last
// and returns the element strings in the order given, or the first problem as
// a message naming the AI and its title, what is wrong in that field's terms
// and the 1-based character of the input (a UTF-8 sequence counting as one):
// "(17) USE BY or EXPIRY: month 13 does not exist (character 23)". With
// `validate` the whole of the dictionary applies: every AI known, each
// component's length, character set and checks, the pairing rules (req, ex);
// without it only the form is read. May throw std::bad_alloc.
//
// Gs1EncodationBytes(elements): AI and data of each element string in turn,
// with GS (29) standing for FNC1 after each one without a predefined length
// that is not the last. The leading FNC1 is the caller's.
#pragma once

#include "encodation/fnc1.h"
#include "gs1/dictionary.h"

#include <cstdint>
#include <optional>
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

// A broken rule: the element string at fault, where in its data, and what is
// wrong in the field's own terms ("month 13 does not exist").
struct Gs1Fault {
    std::size_t element = 0; // index into the message's element strings
    std::size_t offset = 0;  // bytes into that element string's data
    std::string rule;
};

// The dictionary's checks of every element string in turn, then of the
// message as a whole (pairings): the first fault, or none. One road for every
// form GS1 data come in (element strings, Digital Link URIs).
std::optional<Gs1Fault> CheckGs1Elements(const std::vector<Gs1Element>& elements);

// "(17) USE BY or EXPIRY": the AI and its title ("(23)" for an AI the
// dictionary does not know); the fault as "<label>: <rule>".
std::string Gs1Label(std::string_view ai);
std::string Gs1FaultMessage(const std::vector<Gs1Element>& elements, const Gs1Fault& fault);

} // namespace ecc200
