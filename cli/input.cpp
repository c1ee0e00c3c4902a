#include "cli/input.h"

#include "cli/failure.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ecc200::cli {

namespace {

constexpr std::size_t ChunkSize = 64 * 1024;

std::string Read(const std::string& path, std::size_t limit)
{
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowIo("read", path, errno);
    std::string out;
    int error = 0;
    while (out.size() < limit) {
        const std::size_t old = out.size();
        out.resize(old + std::min(ChunkSize, limit - old));
        const ssize_t n = ::read(fd, out.data() + old, out.size() - old);
        out.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
    }
    if (!standardInput)
        ::close(fd);
    if (error != 0)
        ThrowIo("read", path, error);
    return out;
}

} // namespace

std::string ReadData(const std::string& path, std::size_t limit)
{
    return Read(path, limit + 1);
}

BatchRecords::BatchRecords(const std::string& path, char separator) : path_(path), separator_(separator)
{
    if (path == "-") {
        fd_ = STDIN_FILENO;
        return;
    }
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        ThrowIo("read", path, errno);
    ownsFd_ = true;
}

BatchRecords::~BatchRecords()
{
    if (ownsFd_)
        ::close(fd_);
}

// The bytes not yet given moved to the front, a block read behind them.
bool BatchRecords::fill()
{
    if (end_)
        return false;
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + ChunkSize);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + old, ChunkSize);
        if (n < 0 && errno == EINTR)
            continue;
        buffer_.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n < 0)
            errno_ = errno;
        end_ = n <= 0;
        return n > 0;
    }
}

bool BatchRecords::next(Record& record)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    std::size_t searched = at_;
    for (;;) {
        const std::size_t found = buffer_.find(separator_, searched);
        if (found != std::string::npos || (end_ && errno_ == 0 && at_ < buffer_.size())) {
            const std::size_t stop = found != std::string::npos ? found : buffer_.size();
            std::size_t length = stop - at_;
            if (separator_ == '\n' && length > 0 && buffer_[at_ + length - 1] == '\r')
                --length;
            record.bytes.assign(buffer_, at_, length);
            record.number = ++taken_;
            at_ = found != std::string::npos ? found + 1 : buffer_.size();
            return true;
        }
        if (end_)
            return false;
        searched = buffer_.size() - at_; // where the search goes on once the unsearched bytes move up
        fill();
    }
}

std::size_t BatchRecords::taken() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return taken_;
}

void BatchRecords::error() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (errno_ != 0)
        ThrowIo("read", path_, errno_);
}

} // namespace ecc200::cli
