#include "inputs.h"

#include "sizes/symbol_sizes.h"
#include <ecc200/ecc200.h>

#include <random>

namespace bench {

namespace {

constexpr unsigned Seed = 16022;

std::string Random(std::mt19937& rng, std::size_t length, int low, int high)
{
    std::uniform_int_distribution<int> byte(low, high);
    std::string s;
    while (s.size() < length) {
        const int c = byte(rng);
        if (c != '~')
            s += static_cast<char>(c);
    }
    return s;
}

// Words of mixed case, groups of digits and punctuation, as in a document.
std::string Text(std::mt19937& rng, std::size_t length)
{
    static const char* const words[] = {"Invoice",   "shipment", "PALLET", "order", "Street", "the",    "of",
                                        "Warehouse", "item",     "QTY",    "batch", "Lot",    "serial", "and"};
    static const char punctuation[] = ".,;:-/()";
    std::uniform_int_distribution<int> pick(0, 9);
    std::string s;
    while (s.size() < length) {
        const int kind = pick(rng);
        if (kind < 6)
            s += words[static_cast<std::size_t>(pick(rng) + kind) % std::size(words)];
        else if (kind < 9)
            s += Random(rng, static_cast<std::size_t>(2 + kind - 6), '0', '9');
        else
            s += punctuation[static_cast<std::size_t>(pick(rng)) % (sizeof punctuation - 1)];
        s += ' ';
    }
    s.resize(length);
    return s;
}

// ecc200's symbol for the input under the table's options, as "rows×cols".
std::vector<Input> Sized(std::vector<Input> inputs, const ecc200::EncodeOptions& options)
{
    for (Input& input : inputs) {
        const auto symbol = ecc200::encode(std::string_view(input.bytes), options);
        input.size = symbol ? std::to_string(symbol->rows) + "×" + std::to_string(symbol->cols) : "failed";
    }
    return inputs;
}

} // namespace

std::vector<Input> InputClasses()
{
    std::mt19937 rng(Seed);
    return {
        {"Datamatrix", "Datamatrix"},
        {"6 digits", "123456"},
        {"address label", "ACME Corp, 42 Harbour Road, Leeds LS1 4AP"},
        {"1000 printable", Random(rng, 1000, ' ', '~')},
        {"3116 digits", Random(rng, 3116, '0', '9')},
        {"1500 text", Text(rng, 1500)},
        {"500 bytes 128-255", Random(rng, 500, 128, 255)},
    };
}

std::vector<Input> SizeInputs()
{
    std::mt19937 rng(Seed + 1);
    std::vector<Input> inputs;
    for (const ecc200::SymbolSize& size : ecc200::SquareSizes) {
        inputs.push_back({std::to_string(size.rows) + "x" + std::to_string(size.cols),
                          Random(rng, static_cast<std::size_t>(2 * size.dataCapacity), '0', '9')});
    }
    return inputs;
}

std::vector<Input> RectangleInputs()
{
    return Sized({{"32 digits", "12345678901234567890123456789012"},
                  {"98 digits", std::string(98, '4')},
                  {"part number", "PN 4711-0815 REV C"}},
                 {.shape = ecc200::Shape::Any});
}

std::vector<Input> DmreInputs()
{
    // 65, 75 and 116 codewords: more than 32 x 32, 36 x 36 and 40 x 40 hold,
    // where a DMRE rectangle smaller than the next square holds them.
    return Sized({{"130 digits", std::string(130, '7')},
                  {"150 digits", std::string(150, '3')},
                  {"232 digits", std::string(232, '5')}},
                 {.shape = ecc200::Shape::Any, .dmre = true});
}

std::vector<Input> Gs1Inputs()
{
    return Sized({{"GTIN + expiry + lot + serial", "[01]09506000134352[17]251231[10]ABC123[21]12345678"},
                  {"GTIN + expiry + lot", "[01]09506000134352[17]201225[10]ABC123"},
                  {"GTIN + weight + expiry + lot + serial",
                   "[01]09506000134352[3103]000750[17]251231[10]LOT2024A[21]SN000123456789"}},
                 {.gs1 = true});
}

std::vector<Input> DigitalLinkInputs()
{
    return Sized(
        {{"GTIN", "https://id.gs1.org/01/09520123456788"},
         {"GTIN + batch + serial + expiry", "https://id.gs1.org/01/09520123456788/10/ABC123/21/12345?17=251231"},
         {"brand domain + weight + expiry",
          "https://brand.example.com/products/01/09520123456788/10/LOT2024A?3103=000750&17=251231"}},
        {.gs1DigitalLink = true});
}

} // namespace bench
