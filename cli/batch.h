// --batch: one symbol per input record, written to the -o pattern with {n}
// replaced by the record's line number (zero-padded to --zero-pad digits), on
// --jobs threads. The list streams: records go through a bounded queue to the
// workers as they are read, so memory does not grow with the list and the
// first files appear while a slow pipe is still writing. Each file is written
// whole but not synced one by one (cli/atomic_file.h); at the end each file
// system written to is synced once (cli/durable.h), unless --no-sync. A record
// that fails is reported with its line number and the others go on, unless
// --fail-fast (then no new record starts). Ends with a summary on standard
// error counting the inputs taken up. Returns Ok, or the highest status of
// the failed records (1 data, 2 usage, 3 I/O); a bad pattern, a missing or
// closed output folder (before any work) or an unreadable list throws Failure.
#pragma once

#include "cli/failure.h"
#include "cli/options.h"

namespace ecc200::cli {

std::string OutputName(const std::string& pattern, std::size_t number, int zeroPad);

ExitStatus RunBatch(const Options& options);

} // namespace ecc200::cli
