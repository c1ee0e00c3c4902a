// --batch into one PDF or PostScript file: a page per record, in the order
// of the list, each page the label's size, so that a print job is one file,
// and one that is whole or not there at all. The list streams to workers on
// --jobs threads as a batch of files does (encoding and --verify on every
// core); their pages come back in the order of the list
// (cli/batch/in_order.h) into the document, written as it is made
// (<ecc200/output.h>) into an unnamed file (a device or pipe gets a spool,
// cli/io/atomic_file.h) that takes its name only when every line has made
// its page. With --skip-failed the job is written without the lines that
// failed, which are listed, in order, in NAME.failed beside it (a file
// left from an earlier job goes when one is written whole). Memory stays
// the same for any length of job.
#include "cli/batch/batch.h"

#include "cli/batch/in_order.h"
#include "cli/batch/progress.h"
#include "cli/batch/record_queue.h"
#include "cli/io/atomic_file.h"
#include "cli/io/interrupt.h"
#include "cli/job.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr std::size_t QueuedRuns = 1024 / RunLength;

// One record's result, made by a worker.
struct Outcome {
    std::size_t line = 0;
    std::optional<Symbol> page; // none when the line failed or is a blank left out
    bool skipped = false;
    std::vector<std::string> warnings;
    ExitStatus status = ExitStatus::Ok;
    std::string failure;
};
using Outcomes = std::vector<Outcome>;

struct Job {
    const Options& options;
    Format format;
    Progress& progress;
    Document& document;
    Sink* failedList; // --skip-failed: the list of NAME.failed
    RecordQueue queue{QueuedRuns};
    InOrder<Outcomes> pages;
    // Written by the one thread that writes pages at a time (InOrder).
    std::size_t taken = 0;
    std::size_t failed = 0;
    std::size_t skipped = 0;
    int worst = 0;
    std::atomic<bool> stopped{false}; // --fail-fast, an interrupt: no more lines are taken
};

Outcome Make(const Job& j, const Record& record)
{
    Outcome out;
    out.line = record.number;
    if (record.bytes.empty() && j.options.skipBlank) {
        out.skipped = true;
        return out;
    }
    try {
        out.page = EncodeRecord(record, j.options, j.format,
                                [&](const std::string& warning) { out.warnings.push_back(warning); });
    } catch (const Failure& f) {
        out.status = f.status();
        out.failure = f.what();
    } catch (const std::bad_alloc&) {
        out.status = ExitStatus::Io;
        out.failure = "out of memory";
    }
    return out;
}

void Fail(Job& j, const Outcome& out, const std::string& line)
{
    ++j.failed;
    j.worst = std::max(j.worst, static_cast<int>(out.status));
    j.progress.message(line + out.failure);
    if (j.failedList != nullptr)
        j.failedList->put(line + out.failure + "\n");
    if (j.options.failFast) {
        j.stopped = true;
        j.pages.close();
    }
}

// The pages of a run into the document, in order. Once a line has failed
// without --skip-failed the job is not written, and the rest are only checked.
void Write(Job& j, Outcomes& run) noexcept
{
    for (Outcome& out : run) {
        if (j.stopped || Interrupted() != 0)
            return;
        ++j.taken;
        j.progress.advance();
        const std::string line = "line " + std::to_string(out.line) + ": ";
        for (const std::string& warning : out.warnings)
            j.progress.message(line + "warning: " + warning);
        if (out.skipped) {
            ++j.skipped;
            continue;
        }
        if (out.page && (j.failed == 0 || j.options.skipFailed)) {
            const auto bad = j.document.add(*out.page, j.options.layout);
            if (!bad)
                continue;
            out.status = StatusOf(*bad);
            out.failure = bad->message;
        }
        if (!out.page || !out.failure.empty())
            Fail(j, out, line);
    }
}

void Work(Job& j)
{
    const std::function<void(Outcomes&)> write = [&j](Outcomes& run) { Write(j, run); };
    RecordRun run;
    std::size_t place = 0;
    while (j.queue.pop(run, &place)) {
        Outcomes outcomes;
        outcomes.reserve(run.size());
        for (const Record& record : run) {
            if (Interrupted() != 0 || j.stopped)
                break;
            outcomes.push_back(Make(j, record));
        }
        j.pages.deliver(place, std::move(outcomes), write);
    }
}

// The list into the queue as it arrives, from --resume-from on (a run goes
// when full or when the next record would wait for input), until the job
// stops. A read that fails ends the list and the job; one that an interrupt
// ended is no failure of its own.
std::optional<Failure> ReadList(RecordReader& reader, Job& j, std::size_t& read)
{
    RecordRun run;
    try {
        for (Record record; !j.stopped && Interrupted() == 0 && reader.next(record);) {
            if (record.number < j.options.resumeFrom)
                continue;
            ++read;
            j.progress.found();
            run.push_back(std::move(record));
            if (run.size() == RunLength || !reader.buffered())
                j.queue.push(std::exchange(run, {}));
        }
    } catch (const Failure& f) {
        if (Interrupted() == 0)
            return f;
    }
    j.queue.push(std::move(run));
    return std::nullopt;
}

std::string Lines(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " line" : " lines");
}

} // namespace

ExitStatus RunBatchDocument(const Options& o, Format format)
{
    RecordReader reader(o.batchFile, o.nulSeparated ? '\0' : '\n', static_cast<std::size_t>(MaxInputBytes));
    const Sync sync = o.noSync ? Sync::None : Sync::EachFile;
    OutputFile file(o.output, sync, NewName::Unnamed, reader.identity(), InPlace::Spooled);
    const std::string listName = o.output + ".failed";
    // Beside a file; a device or pipe has no place beside it, and standard error says it all.
    std::optional<OutputFile> list;
    if (o.skipFailed && !file.inPlace())
        list.emplace(listName, sync);
    ToolSink sink(file.sink());
    Document document(format, sink);
    Progress progress(::isatty(STDERR_FILENO) == 1, reader);
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t jobs = o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : cores;
    Job j{o,
          format,
          progress,
          document,
          list ? &list->sink() : nullptr,
          RecordQueue{QueuedRuns},
          InOrder<Outcomes>{4 * jobs + QueuedRuns}};
    std::size_t read = 0;
    InterruptsHeldBack held; // from the bar's thread and the workers: this thread reads
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < jobs; ++t)
        workers.emplace_back([&j] { Work(j); });
    held.end();
    const std::optional<Failure> readFailure = ReadList(reader, j, read);
    progress.listed();
    j.queue.finish();
    workers.clear(); // joins
    const bool whole = j.failed == 0 || (o.skipFailed && !j.stopped);
    bool written = false;
    if (Interrupted() != 0 || readFailure) {
    } else if (!whole) {
        progress.message(o.output + " not written: " + Lines(j.failed) + " failed" +
                         (j.stopped ? "" : " (--skip-failed writes the job without them)"));
    } else if (document.pages() == 0) {
        progress.message("no page to write: " + o.output + " left as it was");
    } else {
        if (const auto bad = document.end())
            throw Failure(StatusOf(*bad), bad->message);
        file.commit();
        written = true;
        if (j.failed > 0 && list) {
            list->commit();
            progress.message(o.output + " written without " + Lines(j.failed) + ", listed in " + listName);
        } else if (j.failed > 0) {
            progress.message(o.output + " written without " + Lines(j.failed) + ", listed above");
        } else if (!file.inPlace() && ::unlink(listName.c_str()) != 0 && errno != ENOENT) {
            ThrowIo("remove the list of failed lines", listName, errno);
        }
    }
    BatchCounts counts{j.taken, j.taken, written ? document.pages() : 0, j.failed, j.skipped, o.verify};
    counts.stopped = j.stopped || j.taken < read;
    counts.failFast = o.failFast && !readFailure;
    progress.message(BatchSummary(counts, progress.seconds()));
    if (readFailure)
        throw *readFailure;
    return static_cast<ExitStatus>(j.worst);
}

} // namespace ecc200::cli
