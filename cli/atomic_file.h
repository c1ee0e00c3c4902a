// Where one output goes, with nothing half-written left behind.
//
// OutputFile(path):
//   "-"                      standard output, written directly;
//   under /dev/ or /proc/, or an existing file that is not a regular file
//   (a device, a pipe, a socket): opened and written directly, never replaced
//   nor created;
//   an existing file: a temporary file ".NAME.PID.N.tmp" beside it (beside
//   the target of a symbolic link), with the mode of the file it replaces;
//   commit() flushes, syncs and renames it into place;
//   a new file: an unnamed file in its folder (O_TMPFILE), mode 0666 less the
//   umask, that commit() flushes, syncs and links in under its name (or, where
//   the system has no unnamed files, a temporary file renamed into place).
// Sync::None leaves out the sync (a batch of many small files, where a disk
// flush per file would cost more than all the rest). Without commit() (an
// error, an exception) nothing is left behind and the target stays as it
// was. Failures throw Failure(Io) naming the path.
#pragma once

#include "cli/sink.h"

#include <optional>
#include <string>

namespace ecc200::cli {

enum class Sync { EachFile, None };

class OutputFile {
  public:
    explicit OutputFile(const std::string& path, Sync sync = Sync::EachFile);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    Sink& sink() { return *sink_; }
    void commit();

  private:
    void openTemporary(const std::string& target, int mode);
    bool openUnnamed(const std::string& target);
    std::string nextTemporaryName() const;
    void linkUnnamed();
    std::string path_;      // as the user wrote it, for messages
    std::string target_;    // what the temporary file replaces
    std::string temporary_; // empty when written directly
    int fd_ = -1;
    bool ownsFd_ = false;
    bool sync_ = true;
    bool unnamed_ = false; // O_TMPFILE, not linked yet
    std::optional<Sink> sink_;
};

} // namespace ecc200::cli
