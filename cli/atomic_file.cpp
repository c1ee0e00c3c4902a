#include "cli/atomic_file.h"

#include "cli/failure.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace ecc200::cli {

namespace {

constexpr int NewFileMode = 0666; // less the umask, which open() applies
constexpr int ModeBits = 07777;
constexpr int TemporaryAttempts = 100;
constexpr const char* ProcFds = "/proc/self/fd";

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// Symbolic links are followed, so that a link keeps pointing at the new file.
std::string ResolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void ThrowIo(const std::string& what, const std::string& path, int error)
{
    const std::string name = path != "-" ? "'" + path + "'" : what == "read" ? "standard input" : "standard output";
    throw Failure(ExitStatus::Io, "cannot " + what + " " + name + ": " + std::strerror(error));
}

OutputFile::OutputFile(const std::string& path, Sync sync) : path_(path), sync_(sync == Sync::EachFile)
{
    if (path == "-") {
        fd_ = STDOUT_FILENO;
        sink_.emplace(fd_);
        return;
    }
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    const bool direct = StartsWith(path, "/dev/") || StartsWith(path, "/proc/") || (exists && !S_ISREG(st.st_mode));
    if (direct) {
        // Devices and pipes exist already: never create a file among them.
        fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0)
            ThrowIo("write", path, errno);
        ownsFd_ = true;
    } else if (exists) {
        openTemporary(ResolvedTarget(path), static_cast<int>(st.st_mode) & ModeBits);
    } else if (!openUnnamed(path)) {
        openTemporary(path, -1);
    }
    sink_.emplace(fd_);
}

// A new file without a name in the target's folder (O_TMPFILE), linked in by
// commit(): one change to the folder instead of a create and a rename, which
// threads writing into one folder would queue for. False where the file
// system or a missing /proc does not allow it.
bool OutputFile::openUnnamed(const std::string& target)
{
    static const bool procFds = ::access(ProcFds, X_OK) == 0;
    if (!procFds)
        return false;
    fd_ = ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode);
    if (fd_ < 0)
        return false;
    target_ = target;
    ownsFd_ = true;
    unnamed_ = true;
    return true;
}

std::string OutputFile::nextTemporaryName() const
{
    static std::atomic<unsigned> counter{0};
    return DirectoryOf(target_) + "/." + BaseOf(target_) + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter++) + ".tmp";
}

// The unnamed file under the target's name; if that name has appeared in the
// meantime, under a temporary name that commit() renames over it.
void OutputFile::linkUnnamed()
{
    const std::string self = std::string(ProcFds) + "/" + std::to_string(fd_);
    // One link at a time: the file system changes a folder one entry at a
    // time anyway, and threads of a batch queued in the kernel would spin
    // for it; here they sleep, and leave their cores to those encoding.
    static std::mutex folderChanges;
    const std::lock_guard<std::mutex> lock(folderChanges);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
    for (int attempt = 0; errno == EEXIST && attempt < TemporaryAttempts; ++attempt) {
        temporary_ = nextTemporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
    }
    temporary_.clear();
    ThrowIo("write", path_, errno);
}

void OutputFile::openTemporary(const std::string& target, int mode)
{
    target_ = target;
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        temporary_ = nextTemporaryName();
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        ThrowIo("write", path_, errno);
    }
    ownsFd_ = true;
    if (mode >= 0 && ::fchmod(fd_, static_cast<mode_t>(mode)) != 0)
        ThrowIo("write", path_, errno);
}

void OutputFile::commit()
{
    if (int error = sink_->finish(); error != 0)
        ThrowIo("write", path_, error);
    if (sync_ && (unnamed_ || !temporary_.empty()) && ::fsync(fd_) != 0)
        ThrowIo("write", path_, errno);
    if (unnamed_)
        linkUnnamed();
    if (ownsFd_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            ThrowIo("write", path_, errno);
    }
    if (!temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0)
            ThrowIo("write", path_, errno);
        temporary_.clear();
    }
}

OutputFile::~OutputFile()
{
    if (ownsFd_ && fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

} // namespace ecc200::cli
