/*
 * Encodes a list of records into one symbol file each, on several threads. RunBatch reads the
 * whole list and works out the name collisions before any thread starts, so the workers share both
 * read-only and need no lock for them. Each worker claims the next index from an atomic counter,
 * builds the file in memory and then takes one of a few writer places to put it in the folder.
 * Failures are caught per record and folded into shared counters, which RunBatch reads only once
 * the workers have been joined. An output name without a field that resolves to PDF or PostScript
 * goes to RunBatchDocument instead.
 */
#include "cli/batch.h"

#include "cli/batch_names.h"
#include "cli/input.h"
#include "cli/interrupt.h"
#include "cli/job.h"
#include "cli/progress.h"
#include "cli/sink.h"
#include "cli/verify.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <semaphore>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace ecc200::cli {

namespace {

// Threads at once in the file system's part of a label (the new file, its
// bytes, its link into the folder). Writers into one folder beyond a few
// only queue in the kernel for the folder, and the queue grows slower the
// longer it is: 20,000 small files into one folder take least time from
// about four threads. The others go on encoding meanwhile.
constexpr std::ptrdiff_t FolderWriters = 4;

// The references point at the caller's objects, so these must outlive every worker; RunBatch joins
// the workers before any of them goes.
struct Shared {
    const Options& options;
    Format format;
    const std::vector<Record>& records;
    Progress& progress;
    // Keyed by the line number of the later record, giving the earlier line with the same file
    // name.
    const std::unordered_map<std::size_t, std::size_t>& collisions;
    // Runs past the end of the list, since each worker that finds nothing left has still added
    // one.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> failed{0};
    std::atomic<std::size_t> skipped{0};
    std::atomic<std::size_t> verified{0};
    std::atomic<int> worst{0};
    std::counting_semaphore<FolderWriters> writers{FolderWriters};
};

// Holds one of the writers' places while it lives.
class WriterPlace {
  public:
    explicit WriterPlace(std::counting_semaphore<FolderWriters>& places) : places_(places) { places_.acquire(); }
    ~WriterPlace() { places_.release(); }
    // A copy would give back the same place twice and let in more writers than the limit.
    WriterPlace(const WriterPlace&) = delete;
    WriterPlace& operator=(const WriterPlace&) = delete;

  private:
    std::counting_semaphore<FolderWriters>& places_;
};

void Encode(Shared& s, const Record& record)
{
    const Options& o = s.options;
    // Tested before EncodeRecord, which throws on a blank record unless empty ones are allowed;
    // with both options set, skipping wins.
    if (record.bytes.empty() && o.skipBlank) {
        s.skipped.fetch_add(1);
        return;
    }
    const Symbol symbol = EncodeRecord(record, o, s.format, [&](const std::string& warning) {
        s.progress.message("line " + std::to_string(record.number) + ": warning: " + warning);
    });
    if (const auto earlier = s.collisions.find(record.number); earlier != s.collisions.end())
        throw Failure(ExitStatus::Usage, "the file name '" +
                                             OutputName(o.output, record.number, o.zeroPad, record.bytes) +
                                             "' is also that of line " + std::to_string(earlier->second));
    if (o.verify) {
        Verify(symbol, CarriedBytes(record.bytes, o.encodeSettings), o.outputSettings, s.format,
               o.encodeSettings.dm144Order);
        s.verified.fetch_add(1);
    }
    // The whole file in memory first, then into the folder among at most
    // FolderWriters threads.
    Sink bytes;
    WriteSymbol(s.format, symbol, o.outputSettings, bytes);
    // Declared before the file, so it is destroyed after it: the place stays taken until the file
    // is closed or dropped, on an exception too.
    const WriterPlace place(s.writers);
    OutputFile file(OutputName(o.output, record.number, o.zeroPad, record.bytes), Sync::None);
    file.sink().write(bytes.bytes().data(), bytes.bytes().size());
    file.commit();
}

void Fail(Shared& s, const Record& record, ExitStatus status, const char* message)
{
    s.failed.fetch_add(1);
    int worst = s.worst.load();
    // A failed exchange reloads worst, so the loop ends once the stored status is at least this
    // one: 1 then 3 gives 3, and a later 2 leaves it at 3.
    while (worst < static_cast<int>(status) && !s.worst.compare_exchange_weak(worst, static_cast<int>(status))) {
    }
    if (s.options.failFast)
        s.stop = true;
    if (Interrupted() != 0)
        return; // the file was dropped because of the signal, not because of its line
    s.progress.message("line " + std::to_string(record.number) + ": " + message);
}

void Work(Shared& s)
{
    while (!s.stop && Interrupted() == 0) {
        // Stopping is tested only before a claim, so a record once claimed is carried through to
        // written, skipped or failed, which the counts in RunBatch rely on.
        const std::size_t k = s.next.fetch_add(1);
        if (k >= s.records.size())
            return;
        const Record& record = s.records[k];
        try {
            Encode(s, record);
        } catch (const Failure& f) {
            Fail(s, record, f.status(), f.what());
        } catch (const std::bad_alloc&) {
            Fail(s, record, ExitStatus::Io, "out of memory");
        }
        s.progress.advance();
    }
}

} // namespace

Symbol EncodeRecord(const Record& record, const Options& o, Format format,
                    const std::function<void(const std::string&)>& warn)
{
    if (record.bytes.empty() && !o.allowEmpty)
        throw Failure(ExitStatus::Usage, "no data (a blank line; --skip-blank leaves such lines out)");
    // Warnings go out before encoding, so they are seen even when the encoding then fails.
    for (const std::string& warning : EscapeWarnings(record.bytes, o.encodeSettings))
        warn(warning);
    Symbol symbol = EncodeData(record.bytes, o.encodeSettings);
    CheckPage(symbol, o.outputSettings, format);
    return symbol;
}

std::string BatchSummary(const BatchCounts& c, double seconds)
{
    char line[256];
    // The strings made for the skipped part live until the call ends, so their c_str() stays
    // valid. With 5 records, 3 attempted and 1 failed under fail-fast: "5 inputs: 2 written, 1
    // failed (stopped at the first failure), in 0.10 s".
    std::snprintf(line, sizeof line, "%zu %s: %zu written%s, %zu failed%s%s, in %.2f s", c.records,
                  c.records == 1 ? "input" : "inputs", c.written, c.verify ? " and verified" : "", c.failed,
                  c.skipped > 0 ? (", " + std::to_string(c.skipped) + " blank skipped").c_str() : "",
                  c.attempted == c.records ? ""
                  : Interrupted() != 0     ? " (interrupted)"
                                           : " (stopped at the first failure)",
                  seconds);
    return line;
}

ExitStatus RunBatch(const Options& o)
{
    if (!HasNameField(o.output) && o.output != "-") {
        const Format format = ResolveFormat(o.output, o.format);
        if (format == Format::Pdf || format == Format::Ps)
            return RunBatchDocument(o, format);
    }
    if (!HasNameField(o.output) || o.output == "-")
        throw Failure(ExitStatus::Usage, "--batch needs -o with {n} or {data} in the name, e.g. -o 'label-{n}.png', "
                                         "or one PDF or PostScript file for all, e.g. -o labels.pdf");
    const Format format = ResolveFormat(OutputName(o.output, 1, 0, "x"), o.format);
    const std::string text = ReadAll(o.batchFile);
    const std::vector<Record> records = Records(text, o.nulSeparated ? '\0' : '\n');
    const auto collisions = NameCollisions(o.output, records, o.zeroPad);
    // hardware_concurrency may return 0 when the number is not known.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    // No more threads than records, but at least one: 8 jobs for 3 records start 3 threads, and an
    // empty list starts one that returns at once.
    const std::size_t jobs = std::min<std::size_t>(o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : cores,
                                                   std::max<std::size_t>(records.size(), 1));
    Progress progress(records.size(), ::isatty(STDERR_FILENO) == 1);
    Shared shared{o, format, records, progress, collisions};
    {
        // Leaving this block joins the threads, so the counters below are final.
        std::vector<std::jthread> workers;
        for (std::size_t t = 0; t < jobs; ++t)
            workers.emplace_back([&shared] { Work(shared); });
    }
    // Cuts off the overshoot of next: 2 workers on 3 records leave it at 5, and 3 were attempted.
    const std::size_t attempted = std::min(shared.next.load(), records.size());
    const BatchCounts counts{records.size(), attempted,      attempted - shared.failed - shared.skipped,
                             shared.failed,  shared.skipped, o.verify};
    progress.message(BatchSummary(counts, progress.seconds()));
    return static_cast<ExitStatus>(shared.worst.load());
}

} // namespace ecc200::cli
