// ecc200_web_corpus: the native side of the JavaScript package's checks and
// benchmark (web/tests/, bench/web_bench.mjs), the same inputs as the native
// benchmark's:
//   ecc200_web_corpus --modules   one JSON line per input class and corpus
//                                 input x option set, and per size of the
//                                 table (in Base256, pseudo-random bytes that
//                                 fill it; 144 x 144 in both orders): the
//                                 data (hex), the options as the JavaScript
//                                 call writes them, and the native symbol's
//                                 rows, cols, modules
//   ecc200_web_corpus --time      one JSON line per input class: its data and
//                                 the fastest native ecc200::encode of it, ns
#include "corpus.h"
#include "inputs.h"

#include <ecc200/ecc200.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct OptionSet {
    const char* json; // as the JavaScript call writes them
    ecc200::EncodeOptions options;
};

const OptionSet OptionSets[] = {
    {"{}", {}},
    {R"({"encodation":"optimal"})", {.encodation = ecc200::Encodation::Optimal}},
    {R"({"shape":"rectangle","dmre":true})", {.shape = ecc200::Shape::Rectangle, .dmre = true}},
    {R"({"shape":"any","dm144Order":"industry"})",
     {.dm144Order = ecc200::Dm144Order::Industry, .shape = ecc200::Shape::Any}},
    {R"({"eci":3,"encodation":"base256"})", {.encodation = ecc200::Encodation::Base256, .eci = 3}},
};

std::string Hex(std::string_view bytes)
{
    constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += Digits[static_cast<unsigned char>(c) >> 4];
        out += Digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

void Line(const std::string& set, const std::string& name, const std::string& data, const std::string& json,
          const ecc200::EncodeOptions& options)
{
    const auto symbol = ecc200::encode(data, options);
    std::printf("{\"set\":\"%s\",\"name\":\"%s\",\"data\":\"%s\",\"options\":%s,", set.c_str(), name.c_str(),
                Hex(data).c_str(), json.c_str());
    if (symbol)
        std::printf("\"rows\":%d,\"cols\":%d,\"modules\":\"%s\"}\n", symbol->rows, symbol->cols,
                    std::string(symbol->bitPattern()).c_str());
    else
        std::printf("\"error\":%d}\n", static_cast<int>(symbol.error().code));
}

void Modules(const std::string& set, const std::string& name, const std::string& data)
{
    for (const OptionSet& o : OptionSets)
        Line(set, name, data, o.json, o.options);
}

// Every size full of codewords that look random (Base256's, from bytes of a
// fixed seed): each Reed-Solomon block length and interleaving, against the
// native check words.
void EverySize()
{
    std::uint32_t state = 2027;
    for (const ecc200::SizeInfo& info : ecc200::symbolSizes()) {
        const int room = info.dataCodewords - (info.dataCodewords > 250 ? 3 : 2); // latch, length
        std::string data;
        for (int k = 0; k < room; ++k) {
            state = state * 1664525U + 1013904223U;
            data += static_cast<char>(state >> 24);
        }
        const ecc200::Dimensions size = info.size;
        const std::string name = std::to_string(size.rows) + "x" + std::to_string(size.cols);
        for (const auto order : {ecc200::Dm144Order::Iso, ecc200::Dm144Order::Industry}) {
            const bool industry = order == ecc200::Dm144Order::Industry;
            if (industry && size.rows != 144)
                continue;
            const std::string json = R"({"encodation":"base256","size":")" + name + R"(","dmre":)" +
                                     (info.dmre ? "true" : "false") + (industry ? R"(,"dm144Order":"industry"})" : "}");
            Line("sizes", name, data, json,
                 {.dm144Order = order, .dmre = info.dmre, .size = size, .encodation = ecc200::Encodation::Base256});
        }
    }
}

// The fastest of 15 rounds of the mean time of one encode, for ~20 ms a round.
double Nanoseconds(const std::string& data)
{
    using Clock = std::chrono::steady_clock;
    int calls = 1;
    for (;; calls *= 2) {
        const auto begin = Clock::now();
        for (int k = 0; k < calls; ++k)
            (void)ecc200::encode(data);
        if (Clock::now() - begin > std::chrono::milliseconds(20))
            break;
    }
    double best = 1e30;
    for (int round = 0; round < 15; ++round) {
        const auto begin = Clock::now();
        for (int k = 0; k < calls; ++k)
            (void)ecc200::encode(data);
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / calls);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--modules") {
        for (const bench::Input& input : bench::InputClasses())
            Modules("classes", input.name, input.bytes);
        for (const bench::CorpusClass& c : bench::Corpus())
            for (const std::string& input : c.inputs)
                Modules("corpus", c.name, input);
        EverySize();
        return 0;
    }
    if (mode == "--time") {
        for (const bench::Input& input : bench::InputClasses())
            std::printf("{\"name\":\"%s\",\"data\":\"%s\",\"nanoseconds\":%.1f}\n", input.name.c_str(),
                        Hex(input.bytes).c_str(), Nanoseconds(input.bytes));
        return 0;
    }
    std::fprintf(stderr, "usage: ecc200_web_corpus --modules | --time\n");
    return 2;
}
