// ecc200: Data Matrix ECC 200 symbols from the command line. See --help and
// docs/ecc200.1.
#include "cli/batch.h"
#include "cli/failure.h"
#include "cli/input.h"
#include "cli/interrupt.h"
#include "cli/job.h"
#include "cli/options.h"
#include "cli/sink.h"

#include <csignal>
#include <cstdio>
#include <new>
#include <unistd.h>

namespace ecc200::cli {

namespace {

constexpr int SignalExitBase = 128;

void PrintInfo(const Symbol& symbol, const Options& o, const std::string& more)
{
    // With -o - the symbol takes standard output, so the facts go to standard error.
    Sink sink(o.output == "-" ? STDERR_FILENO : STDOUT_FILENO);
    sink.put(more + Describe(symbol, o.outputSettings.layout));
    if (const int error = sink.finish(); error != 0)
        ThrowIo("write", "-", error);
}

// --structured-append: the set, symbol {n} of it to the -o pattern.
ExitStatus RunSet(const Options& o, const std::string& data)
{
    if (o.output.find("{n}") == std::string::npos || o.output == "-")
        throw Failure(ExitStatus::Usage, "--structured-append needs -o with {n} in the name, e.g. -o 'part-{n}.png'");
    const Format format = ResolveFormat(OutputName(o.output, 1, 0), o.format);
    const std::vector<Symbol> set = EncodeSet(data, o.encodeSettings);
    for (const Symbol& symbol : set)
        CheckPage(symbol, o.outputSettings, format);
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (o.info)
            PrintInfo(set[i], o, "symbol       " + std::to_string(i + 1) + " of " + std::to_string(set.size()) + "\n");
        WriteOutput(OutputName(o.output, i + 1, o.zeroPad), format, set[i], o.outputSettings);
    }
    return ExitStatus::Ok;
}

ExitStatus RunOne(const Options& o)
{
    const bool set = o.encodeSettings.structuredAppend >= 0;
    const std::size_t limit = static_cast<std::size_t>(MaxInputBytes) * (set ? MaxStructuredAppendSymbols : 1);
    const std::string data =
        o.inputFile.empty() ? o.data.value_or(std::string(DefaultData)) : ReadData(o.inputFile, limit);
    if (set)
        return RunSet(o, data);
    const Format format = ResolveFormat(o.output, o.format);
    const Symbol symbol = EncodeData(data, o.encodeSettings);
    if (o.info) {
        PrintInfo(symbol, o, o.encodeSettings.gs1 ? DescribeElements(data, o.encodeSettings) : "");
        if (o.output.empty())
            return ExitStatus::Ok;
    }
    CheckPage(symbol, o.outputSettings, format);
    WriteOutput(o.output.empty() ? "-" : o.output, format, symbol, o.outputSettings);
    return ExitStatus::Ok;
}

int Run(int argc, char** argv)
{
    try {
        const auto options = ParseOptions(argc, argv);
        if (!options)
            return 0;
        const ExitStatus status = options->batchFile.empty() ? RunOne(*options) : RunBatch(*options);
        return static_cast<int>(status);
    } catch (const Failure& f) {
        if (Interrupted() == 0)
            std::fprintf(stderr, "ecc200: %s\n", f.what());
        return static_cast<int>(f.status());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "ecc200: out of memory\n");
        return static_cast<int>(ExitStatus::Io);
    }
}

} // namespace

int Main(int argc, char** argv)
{
    CatchInterrupts();
    const int status = Run(argc, argv);
    if (const int signal = Interrupted(); signal != 0) {
        std::fprintf(stderr, "ecc200: interrupted\n");
        // Die of the signal, so that a calling shell or script sees it.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return SignalExitBase + signal;
    }
    return status;
}

} // namespace ecc200::cli

int main(int argc, char** argv)
{
    return ecc200::cli::Main(argc, argv);
}
