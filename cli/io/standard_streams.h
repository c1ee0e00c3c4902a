// Standard input, output and error as the tool relies on them.
//
// OpenMissingStandardStreams(): any of descriptors 0, 1 and 2 that the tool
// was started without is opened on /dev/null, before anything else opens a
// file. Otherwise the first output file would receive that number, and
// messages meant for standard error (or symbols meant for standard output)
// would land inside it. Call it first thing in main, on one thread.
// StartedClosed(fd): whether fd was one of them; writing the symbol to a
// standard output that was closed is still an error (EBADF), never a
// silent success into /dev/null; so is reading a closed standard input.
// StandardStreamNamed(path): 0, 1 or 2 for a name that stands for one of
// them (/dev/stdout, /dev/fd/1, /proc/self/fd/1, ...), else -1.
#pragma once

#include <string>

namespace ecc200::cli {

void OpenMissingStandardStreams();
bool StartedClosed(int fd);
int StandardStreamNamed(const std::string& path);

} // namespace ecc200::cli
