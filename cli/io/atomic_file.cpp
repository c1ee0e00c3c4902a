#include "cli/io/atomic_file.h"

#include "cli/failure.h"
#include "cli/io/interrupt.h"
#include "cli/io/standard_streams.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr int NewFileMode = 0666; // less the umask, which open() applies
constexpr int ModeBits = 07777;
constexpr int TemporaryAttempts = 100;
constexpr int MaxLinkHops = 40; // as the kernel, before ELOOP
constexpr const char* ProcFds = "/proc/self/fd";
constexpr std::size_t SpoolCopyBytes = 1 << 20;

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// An existing file, symbolic links resolved, so that a link keeps pointing at
// the new file.
std::string ResolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

// A name that does not exist: where its chain of symbolic links ends (itself
// when it is no link), so that a dangling link gets its target created.
std::string NewTarget(const std::string& path)
{
    std::string at = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), link, sizeof link - 1);
        if (n < 0)
            return at;
        const std::string next(link, static_cast<std::size_t>(n));
        at = next.front() == '/' ? next : DirectoryOf(at) + "/" + next;
    }
    ThrowIo("write", path, ELOOP);
}

} // namespace

// Names that stand for a descriptor the tool already has: following them to
// a regular file and replacing that would break a redirection such as >>.
bool NamesADescriptor(const std::string& path)
{
    return StartsWith(path, "/proc/") || StartsWith(path, "/dev/fd/") || path == "/dev/stdout" || path == "/dev/stderr";
}

// Short, so that a name at the file system's limit can be replaced too.
std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    return DirectoryOf(target) + "/.ecc200-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void ThrowIo(const std::string& what, const std::string& path, int error)
{
    const std::string name = path != "-" ? "'" + path + "'" : what == "read" ? "standard input" : "standard output";
    throw Failure(ExitStatus::Io, "cannot " + what + " " + name + ": " + std::strerror(error));
}

OutputFile::OutputFile(const std::string& path, Sync sync, NewName newName, std::optional<FileIdentity> kept,
                       InPlace inPlace)
    : path_(path), sync_(sync == Sync::EachFile)
{
    if (newName == NewName::Direct && path != "-" && createDirectly()) {
        sink_.emplace(fd_);
        return;
    }
    struct stat st {};
    // lstat first: a new name, the common case in a batch, costs one look-up.
    const bool found = path != "-" && ::lstat(path.c_str(), &st) == 0;
    if (path == "-") {
        if (StartedClosed(STDOUT_FILENO))
            ThrowIo("write", path, EBADF);
        fd_ = STDOUT_FILENO;
        inPlace_ = true;
        if (inPlace == InPlace::Spooled)
            openSpool();
    } else if (!found && errno == ENOENT) {
        openTemporary(path, nullptr);
    } else if (!found) {
        ThrowIo("write", path, errno); // a file used as a folder, no access
    } else if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            ThrowIo("write", path, errno); // a loop of links
        openTemporary(NewTarget(path), nullptr);
    } else if (kept && st.st_dev == kept->device && st.st_ino == kept->inode) {
        throw Failure(ExitStatus::Usage, "'" + path + "' is the list being read: a batch does not write over its list");
    } else if (S_ISREG(st.st_mode) && !NamesADescriptor(path)) {
        openTemporary(ResolvedTarget(path), &st);
    } else {
        openInPlace(); // a directory fails here with EISDIR
        if (inPlace == InPlace::Spooled)
            openSpool();
    }
    sink_.emplace(fd_);
}

// The file to write instead of the target: unnamed in the temporary folder
// (O_TMPFILE), or named there and unlinked at once.
void OutputFile::openSpool()
{
    const char* folder = std::getenv("TMPDIR");
    const std::string tmp = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    int spool = ::open(tmp.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (spool < 0) {
        std::string name = tmp + "/.ecc200-spool-XXXXXX";
        spool = ::mkostemp(name.data(), O_CLOEXEC);
        if (spool >= 0)
            ::unlink(name.c_str());
    }
    if (spool < 0)
        ThrowIo("write a spool file in", tmp, errno);
    spooledTo_ = fd_;
    spoolOwnsTarget_ = ownsFd_;
    fd_ = spool;
    ownsFd_ = true; // inPlace_ stays: a spool is never synced
}

// The spool, whole, to its target.
void OutputFile::copySpool()
{
    if (::lseek(fd_, 0, SEEK_SET) != 0)
        ThrowIo("write", path_, errno);
    Sink target(spooledTo_);
    std::vector<char> buffer(SpoolCopyBytes);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR && Interrupted() == 0)
            continue;
        if (n < 0)
            ThrowIo("write", path_, errno);
        if (n == 0)
            break;
        target.write(buffer.data(), static_cast<std::size_t>(n));
    }
    if (const int error = target.finish(); error != 0)
        ThrowIo("write", path_, error);
}

// A new name made at once, in one call to the folder. O_EXCL fails on any
// name that exists, a dangling symbolic link included, and that goes the
// way of the look-up, as does any other failure (its message comes from
// there).
bool OutputFile::createDirectly()
{
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
    if (fd_ < 0)
        return false;
    ownsFd_ = true;
    created_ = true;
    return true;
}

// Devices and pipes exist already: never create a file among them.
void OutputFile::openInPlace()
{
    // /dev/stdout and its kin are /dev/null when the stream started closed.
    if (const int stream = StandardStreamNamed(path_); stream >= 0 && StartedClosed(stream))
        ThrowIo("write", path_, EBADF);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0)
        ThrowIo("write", path_, errno);
    ownsFd_ = true;
    inPlace_ = true;
}

// An unnamed file in the target's folder (O_TMPFILE) when the file system
// and /proc allow it: commit() links a new file in under its name, one change
// to the folder where a named file takes two (create, rename), which is what
// bounds a batch writing into one folder. Otherwise a short-named temporary.
void OutputFile::openTemporary(const std::string& target, const struct stat* replaced)
{
    target_ = target;
    static const bool procFds = ::access(ProcFds, X_OK) == 0;
    if (procFds) {
        fd_ = ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode);
        unnamed_ = fd_ >= 0;
    }
    for (int attempt = 0; fd_ < 0 && attempt < TemporaryAttempts; ++attempt) {
        temporary_ = TemporaryName(target_);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        ThrowIo("write", path_, errno);
    }
    ownsFd_ = true;
    replacing_ = replaced != nullptr;
    if (replaced == nullptr)
        return;
    // Owner and group first: a change of owner clears the set-ID bits.
    if (::fchown(fd_, replaced->st_uid, replaced->st_gid) != 0 &&
        ::fchown(fd_, static_cast<uid_t>(-1), replaced->st_gid) != 0) {
        // Neither is permitted: the new file is the user's, as a copy would be.
    }
    if (::fchmod(fd_, static_cast<mode_t>(replaced->st_mode & ModeBits)) != 0)
        ThrowIo("write", path_, errno);
}

// The unnamed file under the target's name when the target is new; under a
// temporary name for commit() to rename over the target when it replaces
// one (or the name has appeared in the meantime), or when it is to be set
// `aside` for stage().
void OutputFile::linkUnnamed(bool aside)
{
    const std::string self = std::string(ProcFds) + "/" + std::to_string(fd_);
    replacing_ = replacing_ || aside;
    if (!replacing_ && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
    for (int attempt = 0; (replacing_ || errno == EEXIST) && attempt < TemporaryAttempts; ++attempt) {
        replacing_ = false;
        temporary_ = TemporaryName(target_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
    }
    temporary_.clear();
    ThrowIo("write", path_, errno);
}

// The bytes out, synced, the file closed (and linked in or aside when unnamed).
void OutputFile::finishWriting(bool aside)
{
    if (int error = sink_->finish(); error != 0)
        ThrowIo("write", path_, error);
    if (spooledTo_ >= 0) {
        copySpool();
        const int target = std::exchange(spooledTo_, -1);
        if (spoolOwnsTarget_ && ::close(target) != 0)
            ThrowIo("write", path_, errno);
    }
    if (sync_ && ownsFd_ && !inPlace_ && ::fsync(fd_) != 0)
        ThrowIo("write", path_, errno);
    if (unnamed_)
        linkUnnamed(aside);
    unnamed_ = false;
    if (ownsFd_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            ThrowIo("write", path_, errno);
    }
}

std::string OutputFile::stage()
{
    finishWriting(true);
    return std::exchange(temporary_, {});
}

void OutputFile::commit()
{
    finishWriting(false);
    if (!temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0)
            ThrowIo("write", path_, errno);
        temporary_.clear();
    }
    created_ = false;
}

OutputFile::~OutputFile()
{
    if (ownsFd_ && fd_ >= 0)
        ::close(fd_);
    if (spooledTo_ >= 0 && spoolOwnsTarget_)
        ::close(spooledTo_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    if (created_)
        ::unlink(path_.c_str());
}

} // namespace ecc200::cli
