// --batch: one symbol per input record, written to the -o pattern with {n}
// replaced by the record's line number (zero-padded to --zero-pad digits) and
// {data} by its bytes made safe for a name (cli/batch/names.h; two records of
// one name: the later fails), on --jobs threads, of which at most two write
// files into the file system at once (cli/batch/writers.h). The list
// streams: records go through a bounded queue to the workers as they are
// read, so memory does not grow with the list (but for the names seen, with
// {data} and no {n}) and the first files appear while a slow pipe is still
// writing. Each file is written whole but not synced one by one
// (cli/io/atomic_file.h); at the end each file system written to is synced once
// (cli/batch/durable.h), unless --no-sync. A record
// that fails is reported with its line number and the others go on, unless
// --fail-fast (then no new record starts); a blank record fails, or with
// --skip-blank is left out; with --verify every symbol is decoded before its
// file is written. Ends with a summary on standard error counting the inputs
// taken up. Returns Ok, or the highest status of the failed records (1 data,
// 2 usage, 3 I/O); a bad pattern, a missing or closed output folder (before
// any work) or an unreadable list throws Failure.
#pragma once

#include "cli/failure.h"
#include "cli/io/input.h"
#include "cli/options.h"

#include <functional>
#include <string>

namespace ecc200::cli {

ExitStatus RunBatch(const Options& options);

// --batch into one PDF or PostScript file (cli/batch/document.cpp): a page
// per record, in the order of the list, each page the label's size.
ExitStatus RunBatchDocument(const Options& options, Format format);

// What every record goes through before it is written: a blank record is a
// Failure(Usage) (unless --allow-empty); escape warnings go to warn; the
// symbol is encoded and its page checked; with --verify it is read back.
Symbol EncodeRecord(const Record& record, const Options& o, Format format,
                    const std::function<void(const std::string&)>& warn);

struct BatchCounts {
    std::size_t records, attempted, written, failed, skipped;
    bool verify;
    bool stopped = false; // --fail-fast left records unread or untaken
};
// "3 inputs: 2 written, 1 failed, in 0.01 s"
std::string BatchSummary(const BatchCounts& counts, double seconds);

} // namespace ecc200::cli
