// ecc200: Data Matrix ECC 200 symbols from the command line. See --help and
// docs/ecc200.1.
#include "cli/batch/batch.h"
#include "cli/batch/names.h"
#include "cli/failure.h"
#include "cli/io/file_set.h"
#include "cli/io/input.h"
#include "cli/io/interrupt.h"
#include "cli/io/sink.h"
#include "cli/io/standard_streams.h"
#include "cli/job.h"
#include "cli/options.h"
#include "cli/verify.h"
#include <ecc200/options.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ecc200::cli {

namespace {

constexpr int SignalExitBase = 128;

// Facts for people; with -o - the symbol takes standard output, so they go
// to standard error.
void Print(const Options& o, const std::string& text)
{
    const int fd = o.output == "-" ? STDERR_FILENO : STDOUT_FILENO;
    if (StartedClosed(fd))
        ThrowIo("write", "-", EBADF);
    Sink sink(fd);
    sink.put(text);
    if (const int error = sink.finish(); error != 0)
        ThrowIo("write", "-", error);
}

void PrintInfo(const Symbol& symbol, const Options& o, Format format, const std::string& more)
{
    Print(o, more + Describe(symbol, o.layout) + "encodation   " + std::string(nameOf(o.encoding.options.encodation)) +
                 "\n" + DescribeFile(format, o.layout));
}

// The data: DATA or -d, else -i FILE, else standard input when it is open
// and not a terminal (one final line end dropped: piped text is a line).
std::string ReadInput(const Options& o, std::size_t limit)
{
    if (o.data)
        return *o.data;
    if (!o.inputFile.empty())
        return ReadData(o.inputFile, limit);
    if (StartedClosed(STDIN_FILENO) || ::isatty(STDIN_FILENO) == 1)
        throw Failure(ExitStatus::Usage, "no data: give DATA, -d DATA or -i FILE, or pipe the data in");
    // Two bytes more than the limit, so that a line end dropped never brings
    // data that are too long under it.
    std::string data = ReadData("-", limit + 2);
    if (!data.empty() && data.back() == '\n')
        data.pop_back();
    if (!data.empty() && data.back() == '\r')
        data.pop_back();
    return data;
}

void Warn(const std::string& message)
{
    std::fprintf(stderr, "ecc200: warning: %s\n", message.c_str());
}

// The terminal drawing on standard output: in colour when that is a terminal
// (unless --color never), and then no wider than the terminal.
void PrepareTerminal(const Symbol& symbol, Options& o)
{
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    if (o.colour == ColourMode::Auto && terminal)
        o.layout.terminalColours = true;
    winsize size{};
    if (!terminal || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return;
    const int columns = TerminalColumns(symbol, o.layout);
    if (columns > size.ws_col)
        throw Failure(ExitStatus::Usage, "the symbol is " + std::to_string(columns) +
                                             " columns wide and the terminal " + std::to_string(size.ws_col) +
                                             ": widen the terminal, or write a file with -o");
}

// The file in memory, read back, then written: --verify keeps only what reads back.
void WriteVerified(const std::string& path, Format format, Symbol symbol, const Options& o, std::string_view carried)
{
    FlipForTest(symbol);
    Sink bytes;
    WriteSymbol(format, symbol, o.layout, bytes);
    Verify(symbol, carried, o.encoding, o.layout, format, bytes.bytes());
    OutputFile file(path);
    file.sink().put(bytes.bytes());
    file.commit();
}

// --structured-append: the set, symbol {n} of it to the -o pattern, all
// of its files in place together or none (cli/io/file_set.h); with --verify
// every file is made in memory and the set read back before any is written.
ExitStatus RunSet(const Options& o, const std::string& carried, Format format)
{
    std::vector<Symbol> set = EncodeSet(carried, o.encoding);
    for (Symbol& symbol : set) {
        CheckPage(symbol, o.layout, format);
        GiveWarnings(LayoutWarnings(symbol, o.layout, format), o.werror, Warn);
        if (o.verify)
            FlipForTest(symbol);
    }
    std::vector<Sink> made(o.verify ? set.size() : 0);
    std::vector<std::string_view> written;
    for (std::size_t i = 0; i < made.size(); ++i) {
        WriteSymbol(format, set[i], o.layout, made[i]);
        written.push_back(made[i].bytes());
    }
    if (o.verify)
        VerifySet(set, carried, o.encoding, o.layout, format, written);
    FileSet files;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (o.info)
            PrintInfo(set[i], o, format,
                      "symbol       " + std::to_string(i + 1) + " of " + std::to_string(set.size()) + "\n");
        Sink& file = files.add(OutputName(o.output, i + 1, o.zeroPad));
        if (o.verify)
            file.put(written[i]);
        else
            WriteSymbol(format, set[i], o.layout, file);
    }
    files.commit();
    return ExitStatus::Ok;
}

ExitStatus RunOne(Options o)
{
    const bool set = o.encoding.append.has_value();
    if (set && (o.output.find("{n}") == std::string::npos || o.output == "-"))
        throw Failure(ExitStatus::Usage, "--structured-append needs -o with {n} in the name, e.g. -o 'part-{n}.png'");
    // A name of no known format is an error before any data are read.
    const Format format = ResolveFormat(set ? OutputName(o.output, 1, 0) : o.output, o.format);
    const std::size_t limit = static_cast<std::size_t>(MaxInputBytes) * (set ? MaxStructuredAppendSymbols : 1);
    const bool segments = !o.encoding.segments.empty();
    const std::string data = segments ? std::string() : ReadInput(o, limit);
    if (data.empty() && !o.allowEmpty && !segments)
        throw Failure(ExitStatus::Usage, "no data: the data are empty (--allow-empty encodes an empty symbol)");
    Carried carried = Carry(data, o.encoding);
    GiveWarnings(carried.warnings, o.werror, Warn);
    RefuseEmptied(carried, data, o.allowEmpty);
    if (o.toDigitalLink) {
        // The element strings' URI, printed; or, asked for a symbol, encoded.
        carried.bytes = DigitalLinkUri(carried.bytes, *o.toDigitalLink, o.encoding);
        if (o.output.empty() && !o.info) {
            Print(o, carried.bytes + "\n");
            return ExitStatus::Ok;
        }
        o.encoding.options.gs1 = false;
        o.encoding.options.gs1DigitalLink = true;
    }
    if (set)
        return RunSet(o, carried.bytes, format);
    const Symbol symbol = segments ? EncodeSegments(o.encoding) : EncodeData(carried.bytes, o.encoding);
    if (o.info) {
        PrintInfo(symbol, o, format,
                  (o.toDigitalLink ? "uri          " + carried.bytes + "\n" : std::string()) +
                      DescribeMessage(carried.bytes, o.encoding));
        if (o.output.empty())
            return ExitStatus::Ok;
    }
    if (format == Format::Terminal && (o.output.empty() || o.output == "-"))
        PrepareTerminal(symbol, o);
    CheckPage(symbol, o.layout, format);
    GiveWarnings(LayoutWarnings(symbol, o.layout, format), o.werror, Warn);
    const std::string path = o.output.empty() ? "-" : o.output;
    if (o.verify)
        WriteVerified(path, format, symbol, o, carried.bytes);
    else
        WriteOutput(path, format, symbol, o.layout);
    return ExitStatus::Ok;
}

int Run(int argc, char** argv)
{
    try {
        const auto options = ParseOptions(argc, argv);
        if (!options)
            return 0;
        if (options->verify)
            RequireReaders(); // before any input is read or file written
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
    OpenMissingStandardStreams();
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
