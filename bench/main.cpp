// ecc200_bench: ecc200 against zint, libdmtx and zxing-cpp on the same
// inputs in one process. Google Benchmark flags as usual, plus
//   --results=FILE  write the tables as Markdown (bench/RESULTS.md)
//   --commit=TEXT   the commit named in that file
//   --size-check    no timing: only the corpus's symbol sizes against the
//                   peers, the table to standard output; fails when a peer's
//                   symbol is smaller than ecc200's optimal one (a ctest)
#include "corpus.h"
#include "rendering.h"
#include "stages.h"
#include "tables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <string_view>
#include <thread>

namespace {

using bench::Table;

struct Cell {
    Table* table;
    std::size_t input;
    std::size_t encoder;
    double symbolsPerIteration = 1; // a corpus cell encodes a whole class per iteration
};

// The fastest of a benchmark's repetitions. They run in random order among
// all the others' (random interleaving), spread over the whole run: on a
// shared machine whose speed drifts, noise only ever adds time, so the
// fastest repetition of each cell is the one that compares with another's.
double Fastest(const std::vector<double>& times)
{
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}
constexpr const char* FastestName = "fastest";

// Collects the fastest of each benchmark's repetitions, and prints as usual.
class FastestReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, Cell> cells;
    int repetitions = 0;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != FastestName)
                continue;
            const auto it = cells.find(run.run_name.function_name);
            if (it == cells.end() || run.error_occurred)
                continue;
            const Cell& c = it->second;
            c.table->cells[c.input][c.encoder].nanoseconds = run.GetAdjustedCPUTime() / c.symbolsPerIteration;
            repetitions = std::max(repetitions, static_cast<int>(run.repetitions));
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// A benchmark timed in nanoseconds, reported by its fastest repetition.
template <typename Body> void RegisterTimed(const std::string& name, Body body)
{
    benchmark::RegisterBenchmark(name.c_str(), body)
        ->Unit(benchmark::kNanosecond)
        ->ComputeStatistics(FastestName, Fastest);
}

std::string BenchmarkName(const std::string& table, const std::string& input, const char* encoder)
{
    std::string name = table + "/" + input + "/" + encoder;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

// One call first (the peers set up tables on first use), then the heap use
// of a second, then the benchmark itself.
void Register(Table& table, const std::string& key, FastestReporter& reporter)
{
    table.cells.assign(table.inputs.size(), std::vector<bench::Measure>(table.encoders.size()));
    for (std::size_t i = 0; i < table.inputs.size(); ++i) {
        for (std::size_t e = 0; e < table.encoders.size(); ++e) {
            const bench::Input& input = table.inputs[i];
            const bench::Encoder encoder = table.encoders[e];
            bench::Measure& m = table.cells[i][e];
            m.rows = encoder.encode(input.bytes);
            bench::StartCounting();
            encoder.encode(input.bytes);
            m.heap = bench::StopCounting();
            const std::string name = BenchmarkName(key, input.name, encoder.name);
            reporter.cells[name] = {&table, i, e, 1};
            RegisterTimed(name, [&input, encoder](benchmark::State& state) {
                for (auto _ : state) {
                    int rows = encoder.encode(input.bytes);
                    benchmark::DoNotOptimize(rows);
                    if (rows == 0) {
                        state.SkipWithError("encoding failed");
                        break;
                    }
                }
            });
        }
    }
}

// One cell per corpus class and encoder: each iteration encodes all the
// class's inputs, one symbol each, and the cell is the time per symbol; the
// size column is ecc200's largest in the class.
void RegisterCorpus(Table& table, const std::vector<bench::CorpusClass>& corpus, FastestReporter& reporter)
{
    table.cells.assign(corpus.size(), std::vector<bench::Measure>(table.encoders.size()));
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        table.inputs.push_back({corpus[i].name, ""});
        for (std::size_t e = 0; e < table.encoders.size(); ++e) {
            const bench::Encoder encoder = table.encoders[e];
            bench::Measure& m = table.cells[i][e];
            // The largest symbol of the class, and the most heap any of its inputs takes.
            for (const std::string& input : corpus[i].inputs) {
                m.rows = std::max(m.rows, encoder.encode(input));
                bench::StartCounting();
                encoder.encode(input);
                const bench::HeapUse heap = bench::StopCounting();
                m.heap.allocations = std::max(m.heap.allocations, heap.allocations);
                m.heap.peakBytes = std::max(m.heap.peakBytes, heap.peakBytes);
            }
            const std::string name = BenchmarkName("corpus", corpus[i].name, encoder.name);
            reporter.cells[name] = {&table, i, e, static_cast<double>(corpus[i].inputs.size())};
            const std::vector<std::string>* inputs = &corpus[i].inputs;
            RegisterTimed(name, [inputs, encoder](benchmark::State& state) {
                for (auto _ : state)
                    for (const std::string& input : *inputs) {
                        int rows = encoder.encode(input);
                        benchmark::DoNotOptimize(rows);
                    }
            });
        }
    }
}

std::string CpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown CPU";
}

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg has them.
std::string LoadAverages()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(loadavg >> one >> five >> fifteen))
        return "unknown";
    return one + ", " + five + ", " + fifteen;
}

std::string UtcNow()
{
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

std::string Flag(int& argc, char** argv, std::string_view flag)
{
    std::string value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.rfind(flag, 0) == 0)
            value = arg.substr(flag.size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

} // namespace

bool Switch(int& argc, char** argv, std::string_view flag)
{
    const int before = argc;
    Flag(argc, argv, flag);
    return argc != before;
}

int main(int argc, char** argv)
{
    const std::string started = UtcNow();
    const std::string load = LoadAverages();
    const std::string results = Flag(argc, argv, "--results=");
    const std::string commit = Flag(argc, argv, "--commit=");
    if (Switch(argc, argv, "--size-check")) {
        const int smaller = bench::WriteSizeTable(std::cout, bench::Corpus(), bench::Encoders());
        return smaller == 0 && std::cout ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    FastestReporter reporter;
    std::vector<Table> tables(9);
    const std::vector<bench::CorpusClass> corpus = bench::Corpus();
    tables[0] = {.title = "Encoding: the input classes",
                 .note = "Bytes to module matrix, one symbol per call, all set-up and clean-up included.",
                 .inputs = bench::InputClasses(),
                 .encoders = bench::Encoders(),
                 .heapTable = true,
                 .cells = {}};
    tables[1] = {.title = "Encoding: one input per symbol size",
                 .note = "Digits that fill each square size's data capacity exactly.",
                 .inputs = bench::SizeInputs(),
                 .encoders = bench::Encoders(),
                 .heapTable = false,
                 .cells = {}};
    tables[2] = {.kind = bench::Kind::Rendering,
                 .title = "Rendering: KZPB7createCode at 300 dpi",
                 .note = "The stored data to a finished 32-bit bitmap (module 1 mm, margins 5 mm), locked "
                         "for reading as a host does, then deleted; the floor is one memset of the same number of "
                         "32-bit pixels into a buffer "
                         "kept between calls; zint draws its own bitmap (24-bit RGB, 12 px modules, 5-module "
                         "quiet zone). Encoding included in both. The blank page is the same bitmap with no "
                         "module drawn (no encoding): created, filled white, locked and deleted; what "
                         "KZPB7createCode takes beyond it is the encoding and its fills: one GdipFillRectangle call "
                         "per dark module, the drawing's call sequence, shown per dark module.",
                 .inputs = bench::RenderInputs(),
                 .encoders = bench::Renderers(),
                 .heapTable = false,
                 .cells = {}};
    tables[3] = {.kind = bench::Kind::Stages,
                 .title = "Where the time goes: the stages of one symbol",
                 .note = "Each stage alone, from the output of the one before (prepared outside the timing): "
                         "encodation (bytes to data codewords), padding (a copy of those, padded to the size), "
                         "Reed-Solomon (the check words, by the kernel this CPU runs), placement (all codewords "
                         "into the size's module map), rendering (the finished symbol drawn at 300 dpi through "
                         "the GDI+ stand-in, locked and deleted); then the exported function as a whole. What the "
                         "whole call takes beyond the four encoding stages is its fixed cost: the call, the "
                         "size's tables looked up, the one allocation of its result.",
                 .inputs = bench::StageInputs(),
                 .encoders = bench::Stages(),
                 .heapTable = false,
                 .cells = {}};
    tables[4] = {.title = "Encoding: rectangles",
                 .note = "Each encoder choosing among squares and rectangles (zint's default shape, zxing-cpp's, "
                         "ecc200::encode with Shape::Any: the smallest symbol by area); the size is ecc200's.",
                 .inputs = bench::RectangleInputs(),
                 .encoders = bench::RectangleEncoders(),
                 .heapTable = true,
                 .ours = bench::AnyShapeName,
                 .cells = {}};
    tables[5] = {.title = "Encoding: DMRE",
                 .note = "The rectangles of ISO/IEC 21471 allowed too (zint DM_DMRE, ecc200::encode with dmre); "
                         "of the peers only zint makes them.",
                 .inputs = bench::DmreInputs(),
                 .encoders = bench::DmreEncoders(),
                 .heapTable = true,
                 .ours = bench::DmreName,
                 .cells = {}};
    tables[6] = {.title = "Encoding: GS1 with validation",
                 .note = "Bracketed element strings read, checked against the GS1 syntax (check digits, dates, "
                         "lengths, character sets, pairings) and encoded with FNC1 first: zint's GS1_MODE, which "
                         "also validates, and ecc200::encode with gs1 (validation on, the default). Squares.",
                 .inputs = bench::Gs1Inputs(),
                 .encoders = bench::Gs1Encoders(),
                 .heapTable = true,
                 .ours = bench::Gs1Name,
                 .cells = {}};
    tables[7] = {.title = "Encoding: the corpus classes",
                 .note = "Each cell: the mean time per symbol over all 40 inputs of the class (bench/corpus.cpp), "
                         "encoded one after another in each iteration; the size column is ecc200 KZPB7's largest "
                         "symbol in the class, the optimal encoder's heap the most any input of the class takes.",
                 .inputs = {},
                 .encoders = bench::Encoders(),
                 .heapTable = false,
                 .cells = {}};
    tables[8] = {.title = "Encoding: GS1 Digital Link",
                 .note = "A GS1 Digital Link URI checked (scheme, domain, primary key and its qualifiers in order, "
                         "data attributes, percent-encoding, then check digits, dates and pairings as GS1 element "
                         "strings) and encoded as plain data by the optimal encoder: ecc200::encode with "
                         "gs1DigitalLink. zint's GS1_MODE on the same URI (zint --gs1), which zint 2.11 refuses "
                         "(it takes only element strings there), and zint on the URI as plain data, unchecked. "
                         "Squares.",
                 .inputs = bench::DigitalLinkInputs(),
                 .encoders = bench::DigitalLinkEncoders(),
                 .heapTable = true,
                 .ours = bench::DigitalLinkName,
                 .cells = {}};
    Register(tables[0], "classes", reporter);
    RegisterCorpus(tables[7], corpus, reporter);
    Register(tables[1], "sizes", reporter);
    Register(tables[2], "render", reporter);
    Register(tables[3], "stages", reporter);
    Register(tables[4], "rectangles", reporter);
    Register(tables[5], "dmre", reporter);
    Register(tables[6], "gs1", reporter);
    Register(tables[8], "digital-link", reporter);

    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (results.empty())
        return 0;
    const bench::Machine machine{std::thread::hardware_concurrency(),
                                 CpuModel(),
                                 commit.empty() ? "unknown" : commit,
                                 reporter.repetitions,
                                 started,
                                 load};
    if (!bench::WriteResults(results, machine, tables)) {
        std::fprintf(stderr, "cannot write %s\n", results.c_str());
        return 1;
    }
    std::ofstream out(results, std::ios::app);
    const int smaller = bench::WriteSizeTable(out, corpus, bench::Encoders());
    if (smaller != 0)
        std::fprintf(stderr, "a peer's symbol is smaller than ecc200's optimal one on %d inputs\n", smaller);
    return out && smaller == 0 ? 0 : 1;
}
