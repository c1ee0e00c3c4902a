#include "cli/batch.h"

#include "cli/input.h"
#include "cli/interrupt.h"
#include "cli/job.h"
#include "cli/progress.h"
#include "cli/sink.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <semaphore>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr std::string_view Number = "{n}";

// Threads at once in the file system's part of a label (the new file, its
// bytes, its link into the folder). Writers into one folder beyond a few
// only queue in the kernel for the folder, and the queue grows slower the
// longer it is: 20,000 small files into one folder take least time from
// about four threads. The others go on encoding meanwhile.
constexpr std::ptrdiff_t FolderWriters = 4;

struct Shared {
    const Options& options;
    Format format;
    BatchRecords& records;
    Progress& progress;
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> failed{0};
    std::atomic<int> worst{0};
    std::counting_semaphore<FolderWriters> writers{FolderWriters};
};

// Holds one of the writers' places while it lives.
class WriterPlace {
  public:
    explicit WriterPlace(std::counting_semaphore<FolderWriters>& places) : places_(places) { places_.acquire(); }
    ~WriterPlace() { places_.release(); }
    WriterPlace(const WriterPlace&) = delete;
    WriterPlace& operator=(const WriterPlace&) = delete;

  private:
    std::counting_semaphore<FolderWriters>& places_;
};

void Encode(Shared& s, const Record& record)
{
    const Options& o = s.options;
    const Symbol symbol = EncodeData(record.bytes, o.encodeSettings);
    CheckPage(symbol, o.outputSettings, s.format);
    // The whole file in memory first, then into the folder among at most
    // FolderWriters threads.
    Sink bytes;
    WriteSymbol(s.format, symbol, o.outputSettings, bytes);
    const WriterPlace place(s.writers);
    OutputFile file(OutputName(o.output, record.number, o.zeroPad), Sync::None);
    file.sink().write(bytes.bytes().data(), bytes.bytes().size());
    file.commit();
}

void Fail(Shared& s, const Record& record, ExitStatus status, const char* message)
{
    s.failed.fetch_add(1);
    int worst = s.worst.load();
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
    Record record;
    while (!s.stop && Interrupted() == 0) {
        if (!s.records.next(record))
            return;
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
    const char separator = o.nulSeparated ? '\0' : '\n';
    BatchRecords records(o.batchFile, separator);
    const bool bar = ::isatty(STDERR_FILENO) == 1;
    // The bar's total: the list counted once beforehand, where it can be
    // read twice (not standard input).
    std::size_t total = 0;
    if (bar && o.batchFile != "-") {
        BatchRecords counting(o.batchFile, separator);
        for (Record r; counting.next(r);)
            ++total;
    }
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t jobs = o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : cores;
    Progress progress(total, bar);
    Shared shared{o, format, records, progress};
    {
        std::vector<std::jthread> workers;
        for (std::size_t t = 0; t < jobs; ++t)
            workers.emplace_back([&shared] { Work(shared); });
    }
    records.error();
    const std::size_t failed = shared.failed;
    const std::size_t attempted = records.taken();
    for (Record rest; records.next(rest);) { // the lines left unread, counted
    }
    records.error();
    const std::size_t inputs = records.taken();
    const bool whole = inputs == attempted;
    char summary[160];
    std::snprintf(summary, sizeof summary, "%zu %s: %zu written, %zu failed%s, in %.2f s", inputs,
                  inputs == 1 ? "input" : "inputs", attempted - failed, failed,
                  whole                ? ""
                  : Interrupted() != 0 ? " (interrupted)"
                                       : " (stopped at the first failure)",
                  progress.seconds());
    progress.message(summary);
    return static_cast<ExitStatus>(shared.worst.load());
}

} // namespace ecc200::cli
