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

void PrintInfo(const Symbol& symbol, const Options& o)
{
    // With -o - the symbol takes standard output, so the facts go to standard error.
    Sink sink(o.output == "-" ? STDERR_FILENO : STDOUT_FILENO);
    sink.put(Describe(symbol, o.outputSettings.layout));
    if (const int error = sink.finish(); error != 0)
        ThrowIo("write", "-", error);
}

ExitStatus RunOne(const Options& o)
{
    const Format format = ResolveFormat(o.output, o.format);
    const std::string data =
        o.inputFile.empty() ? o.data.value_or(std::string(DefaultData)) : ReadData(o.inputFile, MaxInputBytes);
    for (const std::string& warning : EscapeWarnings(data, o.encodeSettings))
        std::fprintf(stderr, "ecc200: warning: %s\n", warning.c_str());
    const Symbol symbol = EncodeData(data, o.encodeSettings);
    if (o.info) {
        PrintInfo(symbol, o);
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
