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
// --fail-fast; a blank record fails, or with --skip-blank is left out; with
// --verify every symbol is decoded before its file is written. The batch
// stops at a failure with --fail-fast, at a read of the list that fails and
// at a signal (cli/batch/stop_line.h): the lines before the stop are all
// finished, on whichever thread holds them, those after it dropped. Lines
// before --resume-from are read (their names count) but not encoded. Ends
// with a summary on standard error counting the inputs done and, once
// stopped, the line to resume from. Returns Ok, or the highest status of the
// failed records and of a failed read (1 data, 2 usage, 3 I/O); a bad
// pattern, a missing or closed output folder (before any work) or a list
// that cannot be opened throws Failure.
#pragma once

#include "cli/failure.h"
#include "cli/io/input.h"
#include "cli/io/sink.h"
#include "cli/options.h"

#include <functional>
#include <string>

namespace ecc200::cli {

ExitStatus RunBatch(const Options& options);

// --batch into one PDF or PostScript file (cli/batch/document.cpp): a page
// per record, in the order of the list, each page the label's size; the file
// appears only when every record has its page (--skip-failed: the others;
// the failed lines then listed in NAME.failed).
ExitStatus RunBatchDocument(const Options& options, Format format);

// What every record goes through before it is written: a blank record is a
// Failure(Usage) (unless --allow-empty); its warnings (escapes; with --werror
// the quiet zone too, which is the layout's) go to warn, or fail it with
// --werror; the symbol is encoded and its page checked; its file, when `file`
// is given, made into it; with --verify what was made is read back (a page
// of a document: as drawn).
Symbol EncodeRecord(const Record& record, const Options& o, Format format,
                    const std::function<void(const std::string&)>& warn, Sink* file = nullptr);

struct BatchCounts {
    std::size_t records, attempted, written, failed, skipped;
    bool verify;
    bool stopped = false;  // a stop left lines unread or untaken
    bool failFast = false; // and it was a failure with --fail-fast
};
// "3 inputs: 2 written, 1 failed, in 0.01 s"
std::string BatchSummary(const BatchCounts& counts, double seconds);
// "stopped at line 7: every line before it is written or reported above;
// --resume-from 7 carries on from there"; of a batch into one document,
// that it holds them.
std::string StopMessage(std::size_t line, const std::string& document);

} // namespace ecc200::cli
