// GS1 Digital Link URIs: GS1's published examples read into element strings
// and written back from them; every broken rule refused with the part of the
// URI, the AI and the rule.
#include "gs1/digital_link.h"

#include "gs1/digital_link_cases.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace ecc200 {
namespace {

std::string Bracketed(const std::vector<Gs1Element>& elements)
{
    std::string text;
    for (const Gs1Element& e : elements)
        text += "[" + e.ai + "]" + e.data;
    return text;
}

using test::Invalid;
using test::Invalids;
using test::Valid;
using test::Valids;

TEST(DigitalLink, PublishedExamplesBothWays)
{
    for (const Valid& c : Valids) {
        SCOPED_TRACE(c.name);
        const DigitalLink link = ReadDigitalLink(c.uri);
        ASSERT_EQ(link.error, "");
        EXPECT_EQ(link.stem, c.stem);
        EXPECT_EQ(Bracketed(link.elements), c.elements);
        const Gs1Message message = ReadGs1(test::Bytes(c.elements), true);
        ASSERT_EQ(message.error, "");
        const DigitalLinkUri written = WriteDigitalLink(message.elements, c.stem);
        ASSERT_EQ(written.error, "");
        EXPECT_EQ(written.uri, c.canonical ? c.canonical : c.uri);
    }
}

TEST(DigitalLink, EveryBrokenRuleNamesPartAiAndCharacter)
{
    for (const Invalid& c : Invalids) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadDigitalLink(c.uri).error, c.message);
    }
}

TEST(DigitalLink, ElementStringsTheUriCannotCarry)
{
    struct Case {
        const char* name;
        const char* elements;
        const char* stem;
        const char* message;
    };
    const Case cases[] = {
        {"NoPrimaryKey", "[90]ABC", "https://example.com",
         "no primary key among the element strings, such as (01) GTIN or (00) SSCC"},
        {"NeitherQualifierNorAttribute", "[01]09520123456788[8200]https://example.com", "https://example.com",
         "(8200) PRODUCT URL: neither a key qualifier of (01) GTIN nor a data attribute: it cannot be written in a "
         "Digital Link URI with that key"},
        {"StemWithoutScheme", "[01]09520123456788", "example.com",
         "scheme: a Digital Link URI begins with https:// or http:// (character 1)"},
        {"StemWithQuery", "[01]09520123456788", "https://example.com?x=1",
         "stem: the scheme, the domain and any path of its own, without '?' or '#'"},
        {"StemHoldsKey", "[01]09520123456788", "https://example.com/01",
         "stem: its path holds (01), the AI of a primary key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Gs1Message message = ReadGs1(test::Bytes(c.elements), true);
        ASSERT_EQ(message.error, "");
        EXPECT_EQ(WriteDigitalLink(message.elements, c.stem).error, c.message);
    }
}

} // namespace
} // namespace ecc200
