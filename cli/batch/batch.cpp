#include "cli/batch/batch.h"

#include "cli/batch/durable.h"
#include "cli/batch/names.h"
#include "cli/batch/progress.h"
#include "cli/batch/record_queue.h"
#include "cli/batch/stop_line.h"
#include "cli/batch/writers.h"
#include "cli/io/atomic_file.h"
#include "cli/io/input.h"
#include "cli/io/interrupt.h"
#include "cli/io/sink.h"
#include "cli/job.h"
#include "cli/verify.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ecc200::cli {

namespace {

// Threads at once in the file system's part of a label (the new file, its
// bytes, closed): 20,000 small files into one folder take least time from
// two or three threads (bench/fs_floor); the others go on encoding
// (cli/batch/writers.h).
constexpr int FolderWriters = 2;

// Records on their way to the workers: each at most MaxInputBytes + 2 bytes,
// so a few megabytes at most, whatever the length of the list.
constexpr std::size_t QueuedRuns = 1024 / RunLength;

struct Shared {
    const Options& options;
    Format format;
    Progress& progress;
    std::optional<FileIdentity> list; // no output replaces it
    RecordQueue queue{QueuedRuns};
    WrittenFolders folders{};
    std::size_t read = 0; // by the reading thread only
    StopLine stop{};
    std::atomic<std::size_t> attempted{0};
    std::atomic<std::size_t> dropped{0}; // taken up, then dropped for the stop
    std::atomic<std::size_t> failed{0};
    std::atomic<std::size_t> skipped{0};
    std::atomic<std::size_t> verified{0};
    std::atomic<int> worst{0};
    WriterPool writers{FolderWriters};
};

// The label's file, whole in memory; none for a blank record skipped.
std::optional<ReadyFile> Encode(Shared& s, const Record& record)
{
    const Options& o = s.options;
    if (record.bytes.empty() && o.skipBlank) {
        s.skipped.fetch_add(1);
        return std::nullopt;
    }
    Sink bytes;
    EncodeRecord(
        record, o, s.format,
        [&](const std::string& warning) {
            s.progress.message("line " + std::to_string(record.number) + ": warning: " + warning);
        },
        &bytes);
    std::string name = OutputName(o.output, record.number, o.zeroPad, record.bytes);
    if (record.sameNameAs != 0)
        throw Failure(ExitStatus::Usage,
                      "the file name '" + name + "' is also that of line " + std::to_string(record.sameNameAs));
    if (o.verify)
        s.verified.fetch_add(1);
    ReadyFile file{std::move(name), std::move(bytes), record.number};
    return file;
}

void Worsen(std::atomic<int>& worst, ExitStatus status)
{
    int now = worst.load();
    while (now < static_cast<int>(status) && !worst.compare_exchange_weak(now, static_cast<int>(status))) {
    }
}

// A line that failed is reported, and with --fail-fast the batch stops at
// it. Once the tool is interrupted a failure is the signal's doing (it ends
// the write): the line is dropped unreported, and the batch stops at it.
void Fail(Shared& s, std::size_t line, ExitStatus status, const char* message)
{
    if (Interrupted() != 0) {
        s.dropped.fetch_add(1);
        s.stop.at(line);
        return;
    }
    s.failed.fetch_add(1);
    Worsen(s.worst, status);
    if (s.options.failFast)
        s.stop.at(line);
    s.progress.message("line " + std::to_string(line) + ": " + message);
}

// One file into its folder, on whichever thread writes it; its folder is
// noted for the final sync (lastFolder: the one noted last on this thread).
// Its failure is reported here; anything that escapes even that ends the
// tool, as it would on a worker's own thread, rather than leave a writer's
// place taken.
void WriteFile(Shared& s, ReadyFile& ready, std::string& lastFolder) noexcept
{
    try {
        if (Interrupted() != 0)
            throw Failure(ExitStatus::Io, "interrupted"); // dropped (Fail)
        OutputFile file(ready.name, Sync::None, NewName::Direct, s.list);
        file.sink().write(ready.bytes.bytes().data(), ready.bytes.bytes().size());
        file.commit();
        if (const std::string folder = DirectoryOf(ready.name); folder != lastFolder) {
            s.folders.add(folder);
            lastFolder = folder;
        }
    } catch (const Failure& f) {
        Fail(s, ready.line, f.status(), f.what());
    } catch (const std::bad_alloc&) {
        Fail(s, ready.line, ExitStatus::Io, "out of memory");
    }
}

void Work(Shared& s)
{
    RecordRun run;
    std::string lastFolder;
    const WriterPool::Write write = [&s, &lastFolder](ReadyFile& file) { WriteFile(s, file, lastFolder); };
    // Every run is taken, to its end or to the stop, so that no line before
    // the stop is left out whichever worker holds it.
    while (s.queue.pop(run)) {
        for (const Record& record : run) {
            if (Interrupted() != 0)
                s.stop.at(record.number);
            if (record.number >= s.stop.line())
                break; // and the rest of the run, which comes after it
            s.attempted.fetch_add(1);
            try {
                if (std::optional<ReadyFile> file = Encode(s, record))
                    s.writers.deliver(std::move(*file), write);
            } catch (const Failure& f) {
                Fail(s, record.number, f.status(), f.what());
            } catch (const std::bad_alloc&) {
                Fail(s, record.number, ExitStatus::Io, "out of memory");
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
    if (HasNameField(folder))
        return;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        ThrowIo("write into", folder, errno);
    if (!S_ISDIR(st.st_mode))
        ThrowIo("write into", folder, ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        ThrowIo("write into", folder, errno);
}

// The list into the queue as it arrives, from --resume-from on: a run goes
// when it is full or when the next record would wait for input, so a slow
// pipe's lines start at once. Names are registered here, in the order of the
// list and lines before --resume-from included, so that of two records of
// one name the later fails whichever worker comes first. Reading ends at
// the end of the list or once the batch has stopped; a read that fails (or
// that an interrupt ends, no failure of its own) stops the batch at the
// first line not read.
std::optional<Failure> ReadList(RecordReader& reader, NameRegister& names, Shared& s)
{
    const std::size_t first = s.options.resumeFrom;
    RecordRun run;
    std::optional<Failure> failure;
    try {
        for (Record record; !s.stop.stopped() && reader.next(record);) {
            ++s.read;
            record.sameNameAs = names.earlier(record);
            if (record.number < first)
                continue;
            s.progress.found();
            run.push_back(std::move(record));
            if (run.size() == RunLength || !reader.buffered())
                s.queue.push(std::exchange(run, {}));
        }
    } catch (const Failure& f) {
        s.stop.at(std::max(s.read + 1, first));
        if (Interrupted() == 0)
            failure = f;
    }
    s.queue.push(std::move(run));
    return failure;
}

} // namespace

Symbol EncodeRecord(const Record& record, const Options& o, Format format,
                    const std::function<void(const std::string&)>& warn, Sink* file)
{
    if (record.bytes.empty() && !o.allowEmpty)
        throw Failure(ExitStatus::Usage, "no data (a blank line; --skip-blank leaves such lines out)");
    const Carried carried = Carry(record.bytes, o.encoding);
    GiveWarnings(carried.warnings, o.werror, warn);
    RefuseEmptied(carried, record.bytes, o.allowEmpty);
    Symbol symbol = EncodeData(carried.bytes, o.encoding);
    CheckPage(symbol, o.layout, format);
    // The layout's warnings are the same for every line: a batch tells of them only to fail the lines.
    if (o.werror)
        GiveWarnings(LayoutWarnings(symbol, o.layout, format), true, warn);
    if (o.verify)
        FlipForTest(symbol);
    if (file != nullptr)
        WriteSymbol(format, symbol, o.layout, *file);
    if (o.verify)
        Verify(symbol, carried.bytes, o.encoding, o.layout, format, file != nullptr ? file->bytes() : "");
    return symbol;
}

std::string BatchSummary(const BatchCounts& c, double seconds)
{
    char line[256];
    std::snprintf(line, sizeof line, "%zu %s: %zu written%s, %zu failed%s%s, in %.2f s", c.records,
                  c.records == 1 ? "input" : "inputs", c.written, c.verify ? " and verified" : "", c.failed,
                  c.skipped > 0 ? (", " + std::to_string(c.skipped) + " blank skipped").c_str() : "",
                  Interrupted() != 0        ? " (interrupted)"
                  : c.stopped && c.failFast ? " (stopped at the first failure)"
                  : c.stopped               ? " (stopped)"
                                            : "",
                  seconds);
    return line;
}

std::string StopMessage(std::size_t line, const std::string& document)
{
    const std::string n = std::to_string(line);
    const std::string before = "stopped at line " + n + ": every line before it is ";
    if (document.empty())
        return before + "written or reported above; --resume-from " + n + " carries on from there";
    return before + "in '" + document + "' or reported above; --resume-from " + n + " with another -o makes the rest";
}

ExitStatus RunBatch(const Options& o)
{
    if (!HasNameField(o.output) && o.output != "-") {
        const Format format = ResolveFormat(o.output, o.format);
        if (formatInfo(format).pages)
            return RunBatchDocument(o, format);
    }
    if (o.skipFailed)
        throw Failure(ExitStatus::Usage, "--skip-failed is for a batch into one PDF or PostScript file: a batch of "
                                         "files leaves out the lines that fail by itself");
    if (!HasNameField(o.output) || o.output == "-")
        throw Failure(ExitStatus::Usage, "--batch needs -o with {n} or {data} in the name, e.g. -o 'label-{n}.png', "
                                         "or one PDF or PostScript file for all, e.g. -o labels.pdf");
    const Format format = ResolveFormat(OutputName(o.output, 1, 0, "x"), o.format);
    CheckOutputFolder(o.output);
    RecordReader reader(o.batchFile, o.nulSeparated ? '\0' : '\n', static_cast<std::size_t>(MaxInputBytes));
    NameRegister names(o.output, o.zeroPad);
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t jobs = o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : cores;
    InterruptsHeldBack held; // from the bar's thread and the workers: this thread reads
    Progress progress(::isatty(STDERR_FILENO) == 1, reader);
    Shared shared{o, format, progress, reader.identity()};
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < jobs; ++t)
        workers.emplace_back([&shared] { Work(shared); });
    held.end();
    const std::optional<Failure> readFailure = ReadList(reader, names, shared);
    progress.listed();
    shared.queue.finish();
    workers.clear(); // joins
    if (readFailure) {
        progress.message(readFailure->what());
        Worsen(shared.worst, readFailure->status());
    }
    if (!o.noSync && Interrupted() == 0) {
        try {
            shared.folders.sync();
        } catch (const Failure& f) {
            progress.message(f.what());
            Worsen(shared.worst, ExitStatus::Io);
        }
    }
    // The inputs done: once stopped, the list may not have been read to its end.
    const std::size_t done = shared.attempted - shared.dropped;
    BatchCounts counts{done, done, done - shared.failed - shared.skipped, shared.failed, shared.skipped, o.verify};
    counts.stopped = shared.stop.stopped();
    counts.failFast = o.failFast && readFailure == std::nullopt;
    progress.message(BatchSummary(counts, progress.seconds()));
    if (counts.stopped)
        progress.message(StopMessage(shared.stop.line(), {}));
    return static_cast<ExitStatus>(shared.worst.load());
}

} // namespace ecc200::cli
