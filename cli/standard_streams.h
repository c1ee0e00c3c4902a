// Standard input, output and error as the tool relies on them.
//
// OpenMissingStandardStreams(): any of descriptors 0, 1 and 2 that the tool
// was started without is opened on /dev/null, before anything else opens a
// file. Otherwise the first output file would receive that number, and
// messages meant for standard error (or symbols meant for standard output)
// would land inside it. Call it first thing in main, on one thread.
// StartedClosed(fd): whether fd was one of them; writing the symbol to a
// standard output that was closed is still an error (EBADF), never a
// silent success into /dev/null.
#pragma once

namespace ecc200::cli {

void OpenMissingStandardStreams();
bool StartedClosed(int fd);

} // namespace ecc200::cli
