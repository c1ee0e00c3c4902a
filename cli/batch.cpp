#include "cli/batch.h"

#include "cli/atomic_file.h"
#include "cli/durable.h"
#include "cli/input.h"
#include "cli/interrupt.h"
#include "cli/job.h"
#include "cli/progress.h"
#include "cli/record_queue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr std::string_view Number = "{n}";
// Records on their way to the workers: each at most MaxInputBytes + 2 bytes,
// so a few megabytes at most, whatever the length of the list.
constexpr std::size_t QueuedRuns = 1024 / RunLength;

struct Shared {
    const Options& options;
    Format format;
    Progress& progress;
    RecordQueue queue{QueuedRuns};
    WrittenFolders folders{};
    std::size_t read = 0; // by the reading thread only
    std::atomic<std::size_t> attempted{0};
    std::atomic<std::size_t> failed{0};
    std::atomic<int> worst{0};
};

std::string Encode(Shared& s, const Record& record)
{
    const Options& o = s.options;
    const Symbol symbol = EncodeData(record.bytes, o.encodeSettings);
    CheckPage(symbol, o.outputSettings, s.format);
    std::string name = OutputName(o.output, record.number, o.zeroPad);
    WriteOutput(name, s.format, symbol, o.outputSettings, Sync::None);
    return name;
}

void Worsen(std::atomic<int>& worst, ExitStatus status)
{
    int now = worst.load();
    while (now < static_cast<int>(status) && !worst.compare_exchange_weak(now, static_cast<int>(status))) {
    }
}

void Fail(Shared& s, const Record& record, ExitStatus status, const char* message)
{
    s.failed.fetch_add(1);
    Worsen(s.worst, status);
    if (s.options.failFast)
        s.queue.close();
    if (Interrupted() != 0)
        return; // the file was dropped because of the signal, not because of its line
    s.progress.message("line " + std::to_string(record.number) + ": " + message);
}

void Work(Shared& s)
{
    RecordRun run;
    std::string lastFolder;
    while (s.queue.pop(run)) {
        for (const Record& record : run) {
            if (Interrupted() != 0 || s.queue.closed()) {
                s.queue.close();
                return;
            }
            s.attempted.fetch_add(1);
            try {
                const std::string folder = DirectoryOf(Encode(s, record));
                if (folder != lastFolder)
                    s.folders.add(folder);
                lastFolder = folder;
            } catch (const Failure& f) {
                Fail(s, record, f.status(), f.what());
            } catch (const std::bad_alloc&) {
                Fail(s, record, ExitStatus::Io, "out of memory");
            }
            s.progress.advance();
        }
    }
}

// One error before any work, rather than one per line, when the folder of
// every output is missing or closed to the user.
void CheckOutputFolder(const std::string& pattern)
{
    const std::string folder = DirectoryOf(pattern);
    if (folder.find(Number) != std::string::npos)
        return;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        ThrowIo("write into", folder, errno);
    if (!S_ISDIR(st.st_mode))
        ThrowIo("write into", folder, ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        ThrowIo("write into", folder, errno);
}

// The list into the queue as it arrives: a run goes when it is full or when
// the next record would wait for input, so a slow pipe's lines start at once.
// A read that fails ends the list; one that an interrupt ended is no failure
// of its own.
std::optional<Failure> ReadList(RecordReader& reader, Shared& s)
{
    RecordRun run;
    try {
        for (Record record; reader.next(record);) {
            ++s.read;
            s.progress.found();
            run.push_back(std::move(record));
            if ((run.size() == RunLength || !reader.buffered()) && !s.queue.push(std::exchange(run, {})))
                return std::nullopt;
        }
    } catch (const Failure& f) {
        if (Interrupted() == 0) {
            s.queue.push(std::move(run));
            return f;
        }
    }
    s.queue.push(std::move(run));
    return std::nullopt;
}

void Summarise(Shared& s, bool stopped)
{
    const std::size_t attempted = s.attempted;
    const std::size_t failed = s.failed;
    char summary[160];
    std::snprintf(summary, sizeof summary, "%zu %s: %zu written, %zu failed%s, in %.2f s", attempted,
                  attempted == 1 ? "input" : "inputs", attempted - failed, failed,
                  Interrupted() != 0 ? " (interrupted)"
                  : stopped          ? " (stopped at the first failure)"
                                     : "",
                  s.progress.seconds());
    s.progress.message(summary);
}

} // namespace

std::string OutputName(const std::string& pattern, std::size_t number, int zeroPad)
{
    std::string digits = std::to_string(number);
    if (digits.size() < static_cast<std::size_t>(zeroPad))
        digits.insert(0, static_cast<std::size_t>(zeroPad) - digits.size(), '0');
    std::string out;
    for (std::size_t at = 0;;) {
        const auto found = pattern.find(Number, at);
        out += pattern.substr(at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos)
            return out;
        out += digits;
        at = found + Number.size();
    }
}

ExitStatus RunBatch(const Options& o)
{
    if (o.output.find(Number) == std::string::npos || o.output == "-")
        throw Failure(ExitStatus::Usage, "--batch needs -o with {n} in the name, e.g. -o 'label-{n}.png'");
    const Format format = ResolveFormat(OutputName(o.output, 1, 0), o.format);
    CheckOutputFolder(o.output);
    RecordReader reader(o.batchFile, o.nulSeparated ? '\0' : '\n', static_cast<std::size_t>(MaxInputBytes));
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t jobs = o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : cores;
    InterruptsHeldBack held; // from the bar's thread and the workers: this thread reads
    Progress progress(::isatty(STDERR_FILENO) == 1);
    Shared shared{o, format, progress};
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < jobs; ++t)
        workers.emplace_back([&shared] { Work(shared); });
    held.end();
    const std::optional<Failure> readFailure = ReadList(reader, shared);
    progress.listed();
    shared.queue.finish();
    workers.clear(); // joins
    if (!o.noSync && Interrupted() == 0) {
        try {
            shared.folders.sync();
        } catch (const Failure& f) {
            progress.message(f.what());
            Worsen(shared.worst, ExitStatus::Io);
        }
    }
    Summarise(shared, shared.attempted < shared.read);
    if (readFailure)
        throw *readFailure;
    return static_cast<ExitStatus>(shared.worst.load());
}

} // namespace ecc200::cli
