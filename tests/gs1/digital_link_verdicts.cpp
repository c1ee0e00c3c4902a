// Our verdict on Digital Link URIs, for the check against GS1's own toolkit
// (digital_link_peer.js): with --table, the name and URI of every case of the
// tests' tables, a tab between; otherwise, for each URI read from standard
// input, a line "valid" or "invalid<TAB>the reason".
#include "gs1/digital_link.h"
#include "gs1/digital_link_cases.h"

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--table") == 0) {
        for (const auto& c : ecc200::test::Valids)
            std::cout << c.name << '\t' << c.uri << '\n';
        for (const auto& c : ecc200::test::Invalids)
            std::cout << c.name << '\t' << c.uri << '\n';
        return 0;
    }
    std::string uri;
    while (std::getline(std::cin, uri)) {
        const ecc200::DigitalLink link = ecc200::ReadDigitalLink(uri);
        std::cout << (link.error.empty() ? "valid" : "invalid\t" + link.error) << '\n';
    }
    return 0;
}
