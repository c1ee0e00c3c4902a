// --batch into one PDF or PostScript file: every record a page of its own size, in the order of
// the list, so that a print job is one file. Records are encoded one after
// the other (a page costs microseconds; the document is written once).
#include "cli/batch/batch.h"

#include "cli/batch/progress.h"
#include "cli/io/atomic_file.h"
#include "cli/io/interrupt.h"
#include "cli/job.h"

#include <unistd.h>

namespace ecc200::cli {

ExitStatus RunBatchDocument(const Options& o, Format format)
{
    // The list streams here too; the pages are the document's.
    RecordReader reader(o.batchFile, o.nulSeparated ? '\0' : '\n', static_cast<std::size_t>(MaxInputBytes));
    Progress progress(::isatty(STDERR_FILENO) == 1, reader);
    Document document(format);
    BatchCounts counts{0, 0, 0, 0, 0, o.verify};
    int worst = 0;
    std::size_t stop = 0; // the line that failed with --fail-fast
    for (Record record; reader.next(record);) {
        if (Interrupted() != 0 || stop != 0) {
            counts.stopped = true;
            break;
        }
        if (record.number < o.resumeFrom)
            continue;
        progress.found();
        ++counts.records;
        ++counts.attempted;
        progress.advance();
        if (record.bytes.empty() && o.skipBlank) {
            ++counts.skipped;
            continue;
        }
        const std::string line = "line " + std::to_string(record.number) + ": ";
        try {
            const Symbol symbol = EncodeRecord(
                record, o, format, [&](const std::string& warning) { progress.message(line + "warning: " + warning); });
            if (const auto bad = document.add(symbol, o.layout))
                throw Failure(StatusOf(*bad), bad->message);
            ++counts.written;
        } catch (const Failure& f) {
            ++counts.failed;
            worst = std::max(worst, static_cast<int>(f.status()));
            progress.message(line + f.what());
            if (o.failFast)
                stop = record.number;
        }
    }
    progress.listed();
    if (Interrupted() == 0 && document.pages() > 0) {
        const auto file = document.finish();
        if (!file)
            throw Failure(ExitStatus::Io, file.error().message);
        OutputFile out(o.output, Sync::EachFile, NewName::Unnamed, reader.identity());
        out.sink().put(*file);
        out.commit();
    } else if (Interrupted() == 0) {
        progress.message("no page to write: " + o.output + " left as it was");
    }
    counts.failFast = o.failFast;
    progress.message(BatchSummary(counts, progress.seconds()));
    if (stop != 0 && document.pages() > 0)
        progress.message(StopMessage(stop, o.output));
    return static_cast<ExitStatus>(worst);
}

} // namespace ecc200::cli
