#include "cli/atomic_file.h"

#include "cli/failure.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ecc200::cli {

namespace {

constexpr int NewFileMode = 0666; // less the umask, which open() applies
constexpr int ModeBits = 07777;
constexpr int TemporaryAttempts = 100;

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

OutputFile::OutputFile(const std::string& path) : path_(path)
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
    } else {
        openTemporary(exists ? ResolvedTarget(path) : path, exists ? static_cast<int>(st.st_mode) & ModeBits : -1);
    }
    sink_.emplace(fd_);
}

void OutputFile::openTemporary(const std::string& target, int mode)
{
    static std::atomic<unsigned> counter{0};
    target_ = target;
    const std::string stem = DirectoryOf(target) + "/." + BaseOf(target) + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        temporary_ = stem + std::to_string(counter++) + ".tmp";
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
    if (!temporary_.empty() && ::fsync(fd_) != 0)
        ThrowIo("write", path_, errno);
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
