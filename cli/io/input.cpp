#include "cli/io/input.h"

#include "cli/failure.h"
#include "cli/io/interrupt.h"
#include "cli/io/standard_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ecc200::cli {

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;

int OpenInput(const std::string& path)
{
    if (path == "-" && StartedClosed(STDIN_FILENO))
        ThrowIo("read", path, EBADF); // not an empty input from /dev/null
    const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowIo("read", path, errno);
    return fd;
}

// One read(): the bytes read, 0 at the end, or the errno negated. A signal
// that interrupts it retries unless it is one the tool stops for.
ssize_t ReadSome(int fd, char* to, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, to, size);
        if (n >= 0)
            return n;
        if (errno != EINTR || Interrupted() != 0)
            return -errno;
    }
}

} // namespace

std::string ReadData(const std::string& path, std::size_t limit)
{
    const int fd = OpenInput(path);
    std::string out;
    ssize_t n = 1;
    while (out.size() <= limit && n > 0) {
        const std::size_t old = out.size();
        out.resize(old + std::min(ChunkSize, limit + 1 - old));
        n = ReadSome(fd, out.data() + old, out.size() - old);
        out.resize(old + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    if (fd != STDIN_FILENO)
        ::close(fd);
    if (n < 0)
        ThrowIo("read", path, static_cast<int>(-n));
    return out;
}

RecordReader::RecordReader(const std::string& path, char separator, std::size_t limit)
    : path_(path), fd_(OpenInput(path)), separator_(separator), limit_(limit), buffer_(ChunkSize)
{
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR); // standard input may start part way
        size_ = static_cast<std::uint64_t>(st.st_size - std::clamp<off_t>(at, 0, st.st_size));
    }
}

std::optional<FileIdentity> RecordReader::identity() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

RecordReader::~RecordReader()
{
    if (fd_ != STDIN_FILENO)
        ::close(fd_);
}

bool RecordReader::fill()
{
    // A source that never blocks (/dev/zero) must stop for a signal too.
    if (Interrupted() != 0)
        ThrowIo("read", path_, EINTR);
    const ssize_t n = ReadSome(fd_, buffer_.data(), buffer_.size());
    if (n < 0)
        ThrowIo("read", path_, static_cast<int>(-n));
    at_ = 0;
    end_ = static_cast<std::size_t>(n);
    filled_ += end_;
    return n > 0;
}

bool RecordReader::next(Record& out)
{
    out.bytes.clear();
    // Room for a CR after a record of exactly limit bytes; past that the rest is skipped.
    const std::size_t keep = limit_ + 2;
    bool any = false;
    for (;;) {
        if (at_ == end_ && !fill()) {
            if (!any)
                return false;
            break;
        }
        any = true;
        const char* begin = buffer_.data() + at_;
        const void* found = std::memchr(begin, separator_, end_ - at_);
        const char* stop = found != nullptr ? static_cast<const char*>(found) : buffer_.data() + end_;
        const auto length = static_cast<std::size_t>(stop - begin);
        out.bytes.append(begin, std::min(length, keep - std::min(keep, out.bytes.size())));
        at_ += length;
        if (at_ < end_) {
            ++at_; // the separator
            break;
        }
    }
    if (separator_ == '\n' && out.bytes.size() < keep && !out.bytes.empty() && out.bytes.back() == '\r')
        out.bytes.pop_back();
    out.number = ++count_;
    consumed_.store(filled_ - (end_ - at_), std::memory_order_relaxed);
    return true;
}

} // namespace ecc200::cli
