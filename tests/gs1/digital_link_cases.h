// The Digital Link URIs of the tests, valid and invalid, shared by the
// tests of the reader and writer and by the program that gives our verdicts
// to the check against GS1's own toolkit (digital_link_peer.js).
#pragma once

namespace ecc200::test {

struct Valid {
    const char* name;
    const char* uri;
    const char* stem;
    const char* elements;  // bracketed, in the URI's order
    const char* canonical; // the URI written back from the element strings; null: the URI itself
};

// The examples of GS1's Digital Link standard and GS1's sample numbers (GTIN
// 09520123456788, GLN 9520123456788, SSCC 106141411234567897), and the forms
// a URI may take beside them.
inline const Valid Valids[] = {
    {"Gtin", "https://id.gs1.org/01/09520123456788", "https://id.gs1.org", "[01]09520123456788", nullptr},
    {"BatchAndSerial", "https://id.gs1.org/01/09520123456788/10/ABC123/21/12345", "https://id.gs1.org",
     "[01]09520123456788[10]ABC123[21]12345", nullptr},
    {"ExpiryAttribute", "https://id.gs1.org/01/09520123456788/10/ABC1/21/12345?17=180426", "https://id.gs1.org",
     "[01]09520123456788[10]ABC1[21]12345[17]180426", nullptr},
    {"ConsumerProductVariant", "https://id.gs1.org/01/09520123456788/22/2A", "https://id.gs1.org",
     "[01]09520123456788[22]2A", nullptr},
    {"ThirdPartySerial", "https://id.gs1.org/01/09520123456788/235/XYZ123", "https://id.gs1.org",
     "[01]09520123456788[235]XYZ123", nullptr},
    {"Sscc", "https://id.gs1.org/00/106141411234567897", "https://id.gs1.org", "[00]106141411234567897", nullptr},
    {"Gln", "https://id.gs1.org/414/9520123456788", "https://id.gs1.org", "[414]9520123456788", nullptr},
    {"GlnExtensionEncoded", "https://id.gs1.org/414/9520123456788/254/32a%2Fb", "https://id.gs1.org",
     "[414]9520123456788[254]32a/b", nullptr},
    {"Giai", "https://id.gs1.org/8004/9520614141234567", "https://id.gs1.org", "[8004]9520614141234567", nullptr},
    {"Gdti", "https://id.gs1.org/253/9520123456788ABC", "https://id.gs1.org", "[253]9520123456788ABC", nullptr},
    {"ItipWithBatch", "https://id.gs1.org/8006/095201234567880102/10/LOT1", "https://id.gs1.org",
     "[8006]095201234567880102[10]LOT1", nullptr},
    {"OwnDomainAndPath", "https://example.com/products/01/09520123456788", "https://example.com/products",
     "[01]09520123456788", nullptr},
    {"EncodedSymbols", "https://example.com/01/09520123456788/22/ABC%2F123?99=XYZ%2F987%26%3F", "https://example.com",
     "[01]09520123456788[22]ABC/123[99]XYZ/987&?", nullptr},
    {"PercentEncodedData", "https://example.com/00/106141411234567897?4300=John%2520Smith", "https://example.com",
     "[00]106141411234567897[4300]John%20Smith", nullptr},
    {"Gtin13", "https://id.gs1.org/01/9520123456788", "https://id.gs1.org", "[01]09520123456788",
     "https://id.gs1.org/01/09520123456788"},
    {"Gtin12", "https://id.gs1.org/01/614141123452", "https://id.gs1.org", "[01]00614141123452",
     "https://id.gs1.org/01/00614141123452"},
    {"Gtin8", "https://id.gs1.org/01/95012346", "https://id.gs1.org", "[01]00000095012346",
     "https://id.gs1.org/01/00000095012346"},
    {"CapitalScheme", "HTTPS://ID.GS1.ORG/01/09520123456788", "HTTPS://ID.GS1.ORG", "[01]09520123456788", nullptr},
    {"PortAndAddress", "http://192.168.0.1:8080/01/09520123456788", "http://192.168.0.1:8080", "[01]09520123456788",
     nullptr},
    {"BareParameterLeftOut", "https://id.gs1.org/01/09520123456788?debug", "https://id.gs1.org", "[01]09520123456788",
     "https://id.gs1.org/01/09520123456788"},
    {"LinkTypeLeftOut", "https://id.gs1.org/01/09520123456788?linkType=gs1:pip", "https://id.gs1.org",
     "[01]09520123456788", "https://id.gs1.org/01/09520123456788"},
    {"SemicolonsBetweenAttributes", "https://example.com/01/09520123456788?3103=000195;17=201225",
     "https://example.com", "[01]09520123456788[3103]000195[17]201225",
     "https://example.com/01/09520123456788?3103=000195&17=201225"},
    {"FinalSlash", "https://id.gs1.org/01/09520123456788/", "https://id.gs1.org", "[01]09520123456788",
     "https://id.gs1.org/01/09520123456788"},
};

struct Invalid {
    const char* name;
    const char* uri;
    const char* message;
};

inline const Invalid Invalids[] = {
    {"Scheme", "ftp://id.gs1.org/01/09520123456788",
     "scheme: a Digital Link URI begins with https:// or http:// (character 1)"},
    {"NoHost", "https:///01/09520123456788", "domain: no host name after // (character 9)"},
    {"SpaceInHost", "https://id gs1.org/01/09520123456788",
     "domain: a space is not allowed in a host name (character 11)"},
    {"Port", "https://id.gs1.org:80a/01/09520123456788", "domain: 'a' is not allowed in a port number (character 22)"},
    {"NoPrimaryKey", "https://id.gs1.org/products/123", "path: no primary key, such as /01/ and a GTIN (character 19)"},
    {"CheckDigit", "https://id.gs1.org/01/09520123456789",
     "primary key (01) GTIN: check digit should be 8, not 9 (character 36)"},
    {"GtinLength", "https://id.gs1.org/01/95201234567",
     "primary key (01) GTIN: 11 digits; a GTIN has 8, 12, 13 or 14 (character 23)"},
    {"QualifierOrder", "https://id.gs1.org/01/09520123456788/21/12345/10/ABC",
     "key qualifier (10) BATCH/LOT: not allowed here: (01) GTIN takes (22) CPV, (10) BATCH/LOT and (21) SERIAL "
     "in this order, or (235) TPX (character 47)"},
    {"QualifierAlternativesMixed", "https://id.gs1.org/01/09520123456788/22/2A/235/XYZ",
     "key qualifier (235) TPX: not allowed here: (01) GTIN takes (22) CPV, (10) BATCH/LOT and (21) SERIAL in this "
     "order, or (235) TPX (character 44)"},
    {"AttributeInPath", "https://id.gs1.org/01/09520123456788/17/201225",
     "key qualifier (17) USE BY or EXPIRY: not a key qualifier of (01) GTIN, which takes (22) CPV, (10) BATCH/LOT "
     "and (21) SERIAL in this order, or (235) TPX; as a data attribute it goes in the query (?17=...) "
     "(character 38)"},
    {"KeyWithoutQualifiers", "https://id.gs1.org/00/106141411234567897/10/ABC",
     "key qualifier (10) BATCH/LOT: not a key qualifier of (00) SSCC, which takes none; as a data attribute it "
     "goes in the query (?10=...) (character 42)"},
    {"NoValue", "https://id.gs1.org/01/09520123456788/10",
     "key qualifier (10) BATCH/LOT: no value after it (character 40)"},
    {"QualifierAsAttribute", "https://id.gs1.org/01/09520123456788?21=12345",
     "data attribute (21) SERIAL: not allowed as a data attribute (character 38)"},
    {"UnknownAttribute", "https://id.gs1.org/01/09520123456788?23=1",
     "data attribute (23): not a GS1 Application Identifier (character 38)"},
    {"AttributeDate", "https://id.gs1.org/01/09520123456788?17=201331",
     "data attribute (17) USE BY or EXPIRY: month 13 does not exist (character 43)"},
    {"AttributeWithoutValue", "https://id.gs1.org/01/09520123456788?17",
     "data attribute (17) USE BY or EXPIRY: no value: write it as 17=... (character 40)"},
    {"Pairing", "https://id.gs1.org/00/106141411234567897?17=201225",
     "data attribute (17) USE BY or EXPIRY: needs (01) GTIN, (02) CONTENT, (03) MTO GTIN, (255) GCN, (8006) ITIP or "
     "(8026) ITIP CONTENT in the same message (character 45)"},
    {"SymbolNotEncoded", "https://id.gs1.org/01/09520123456788/10/AB!C",
     "key qualifier (10) BATCH/LOT: '!' is written percent-encoded, as %21 (character 43)"},
    {"PercentCut", "https://id.gs1.org/01/09520123456788/10/AB%2",
     "key qualifier (10) BATCH/LOT: '%' must be followed by two hexadecimal digits (character 43)"},
    {"EncodedLetter", "https://id.gs1.org/01/09520123456788/10/%41BC",
     "key qualifier (10) BATCH/LOT: '%41' stands for 'A', which is written as it is (character 41)"},
    {"EncodedSpace", "https://id.gs1.org/01/09520123456788/10/AB%20C",
     "key qualifier (10) BATCH/LOT: a space is not allowed in GS1 data (character 43)"},
    {"NotAscii", "https://id.gs1.org/01/09520123456788/10/Aé",
     "key qualifier (10) BATCH/LOT: 'é' is not allowed in GS1 data (character 42)"},
    {"Fragment", "https://id.gs1.org/01/09520123456788#top",
     "fragment: a Digital Link URI ends before any '#' (character 37)"},
    {"QueryCharacter", "https://id.gs1.org/01/09520123456788?note=a b",
     "query: a space is not allowed in a URI query (character 44)"},
};

} // namespace ecc200::test
