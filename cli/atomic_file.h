// Where one output goes, with nothing half-written left behind.
//
// OutputFile(path):
//   "-"                      standard output, written directly;
//   under /dev/ or /proc/, or an existing file that is not a regular file
//   (a device, a pipe, a socket): opened and written directly, never replaced
//   nor created;
//   any other path: a temporary file ".NAME.PID.N.tmp" beside it (beside the
//   target of a symbolic link), with the mode of the file it replaces, else
//   0666 less the umask. commit() flushes, syncs and renames it into place.
// Without commit() (an error, an exception) the temporary file is removed and
// the target stays as it was. Failures throw Failure(Io) naming the path.
#pragma once

#include "cli/sink.h"

#include <optional>
#include <string>

namespace ecc200::cli {

class OutputFile {
  public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    Sink& sink() { return *sink_; }
    void commit();

  private:
    void openTemporary(const std::string& target, int mode);
    std::string path_;      // as the user wrote it, for messages
    std::string target_;    // what the temporary file replaces
    std::string temporary_; // empty when written directly
    int fd_ = -1;
    bool ownsFd_ = false;
    std::optional<Sink> sink_;
};

} // namespace ecc200::cli
