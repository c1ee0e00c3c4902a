// Where one output goes, with nothing half-written left behind.
//
// OutputFile(path) decides by what the path names, not by where it is:
//   "-", a character or block device, a FIFO, a socket, or a name that stands
//   for an open descriptor (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/...):
//   opened and written in place, never replaced nor created;
//   anything else (a regular file wherever it is, or a new name): written to an
//   unnamed file in its folder (O_TMPFILE; where the file system has none, a
//   temporary file ".ecc200-PID-N"), which commit() flushes, syncs and links in
//   under the name, or for a file that exists under a short temporary name
//   renamed over it. A new file gets the mode 0666 less the umask; a file
//   replaced keeps its mode, and its owner and group as far as the user may
//   set them (root keeps both, another user the group if a member of it).
//   Replacing needs write access to the folder only, as mv: a read-only file
//   in a writable folder is replaced, and a file in a folder the user may not
//   write is an error that leaves the file untouched.
// Symbolic links are followed: an existing target is replaced where it is,
// the target of a dangling link is created, and a loop is refused (ELOOP).
// NewName::Direct (a batch): a name that does not exist yet is created
// under that name at once (O_CREAT | O_EXCL), one change to the folder and
// no look-up before it, and removed again unless commit() completes; an
// interrupt makes the write fail (cli/io/sink.h), so that too leaves nothing.
// A name that exists, or that cannot be created so, takes the way above.
// Sync::None leaves out the per-file sync (a batch syncs its file systems
// once at the end, cli/batch/durable.h). `kept` names a file that is never
// replaced (a batch's own list, followed through links and hard links alike):
// Failure(Usage). InPlace::Spooled (a print job): what would be written in
// place goes first into an unnamed file of the temporary folder ($TMPDIR,
// else /tmp), which commit() copies to the target, so that a device or pipe
// gets the file whole or nothing. Without commit() (an error, an exception)
// nothing is left behind and the target stays as it was. Failures throw
// Failure(Io) naming the path.
#pragma once

#include "cli/io/sink.h"

#include <optional>
#include <string>
#include <sys/types.h>

struct stat;

namespace ecc200::cli {

enum class Sync { EachFile, None };
enum class NewName { Unnamed, Direct };
enum class InPlace { AsWritten, Spooled };

// A file by its device and inode, whatever the names it goes by.
struct FileIdentity {
    dev_t device;
    ino_t inode;
};

class OutputFile {
  public:
    explicit OutputFile(const std::string& path, Sync sync = Sync::EachFile, NewName newName = NewName::Unnamed,
                        std::optional<FileIdentity> kept = std::nullopt, InPlace inPlace = InPlace::AsWritten);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    Sink& sink() { return *sink_; }
    void commit();
    // commit() but for the last step, for files that appear together
    // (cli/io/file_set.h): the file made whole and synced under a temporary
    // name beside its target, which is returned and is the caller's to
    // rename or remove from then on ("" for a file written in place, which
    // is then done). Not with NewName::Direct.
    std::string stage();
    const std::string& target() const { return target_; } // the name a staged file is to take
    bool inPlace() const { return inPlace_; }             // a device, pipe or socket (spooled or not)

  private:
    bool createDirectly();
    void openInPlace();
    void openSpool();
    void openTemporary(const std::string& target, const struct stat* replaced);
    void linkUnnamed(bool aside);
    void finishWriting(bool aside);
    void linkUnnamed();
    void copySpool();
    std::string path_;      // as the user wrote it, for messages
    std::string target_;    // what the temporary file replaces
    std::string temporary_; // empty when written in place
    int fd_ = -1;
    int spooledTo_ = -1; // the target of a spooled file, written at commit()
    bool spoolOwnsTarget_ = false;
    bool ownsFd_ = false;
    bool sync_ = true;
    bool inPlace_ = false;
    bool unnamed_ = false;   // O_TMPFILE, not linked yet
    bool replacing_ = false; // an existing file: linked under a temporary name, renamed over it
    bool created_ = false;   // made under its name (NewName::Direct), not committed yet
    std::optional<Sink> sink_;
};

// Whether a path names a descriptor the tool has already (/dev/stdout,
// /dev/stderr, /dev/fd/N, anything under /proc/): written in place, never
// replaced, whatever it is.
bool NamesADescriptor(const std::string& path);
// The folder of a path ("." for a bare name, "/" for a name in the root).
std::string DirectoryOf(const std::string& path);
// A new temporary name beside `target` (".ecc200-PID-N"), short whatever
// the target's, unique in the process (O_EXCL or a link settles the rest).
std::string TemporaryName(const std::string& target);

} // namespace ecc200::cli
