// GS1 Digital Link URIs: GS1 element strings written as a web address, as
// GS1's Digital Link standard (URI syntax) lays them out:
//
//   https://id.gs1.org/01/09506000134352/10/ABC123?17=201225
//   stem               primary key       qualifier data attribute
//
// ReadDigitalLink(uri) takes a URI apart and checks it: the scheme http or
// https (either case); a host (a name, an IPv4 address or an [IPv6] literal),
// an optional port and any path of the domain's own; the primary key (an AI
// the dictionary marks as one, then its value) and its key qualifiers in the
// order the dictionary gives for that key; data attributes as query
// parameters, AIs the dictionary allows there (other parameters, such as
// linkType, are left out of the element strings); no fragment. In values,
// letters, digits, '-', '.' and '_' stand as they are and every other
// character of GS1 data is percent-encoded (%2F for '/'), as the Digital Link
// grammar writes them. A GTIN of 8, 12 or 13 digits stands for the 14-digit
// GTIN padded with zeros. Then every element string is checked against the
// dictionary by the road of the element strings (CheckGs1Elements): check
// digits, dates, pairings and the rest exactly as there. The result holds the
// stem, the element strings in the URI's order (position: the byte offset of
// the value in the URI), or the first problem naming the part of the URI, the
// AI and the rule, and the character:
// "key qualifier (10) BATCH/LOT: 'é' is not allowed in GS1 data (character 40)".
//
// WriteDigitalLink(elements, stem): the URI on `stem` (scheme, domain and any
// path of its own, as ReadDigitalLink reads them; a final '/' dropped) for
// checked element strings: the first primary key among them, those of its
// key qualifiers that are there (in the order of the alternative that takes
// the most of them), and every other element string as a data attribute in
// the order given; refused (a message) when there is no primary key or an
// element string can be neither. The URI is read back by ReadDigitalLink
// before it is returned. Both may throw std::bad_alloc.
#pragma once

#include "gs1/element_strings.h"

#include <string>
#include <string_view>
#include <vector>

namespace ecc200 {

struct DigitalLink {
    std::string stem;
    std::vector<Gs1Element> elements;
    std::string error; // empty when the URI is good
};

DigitalLink ReadDigitalLink(std::string_view uri);

struct DigitalLinkUri {
    std::string uri;
    std::string error; // empty when the URI could be written
};

DigitalLinkUri WriteDigitalLink(const std::vector<Gs1Element>& elements, std::string_view stem);

// A primary key's key qualifiers as the dictionary lists them ("22,10,21|235"):
// each alternative the qualifier AIs in the order they follow the key.
std::vector<std::vector<std::string_view>> KeyQualifiers(const Gs1AiDefinition& key);

} // namespace ecc200
