#include "cli/io/sink.h"

#include "cli/io/interrupt.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ecc200::cli {

namespace {
constexpr std::size_t BufferSize = 64 * 1024;
}

// The buffer grows with what is written, up to BufferSize: a label of a few
// hundred bytes never takes 64 KiB from the heap, whose release, one per file,
// would have the allocator hand memory back to the system each time.
Sink::Sink(int fd) : fd_(fd) {}

void Sink::write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    if (fd_ == NoFd) {
        buffer_.insert(buffer_.end(), bytes, bytes + size);
        return;
    }
    while (size > 0) {
        if (buffer_.size() == BufferSize)
            flush();
        const std::size_t n = std::min(size, BufferSize - buffer_.size());
        buffer_.insert(buffer_.end(), bytes, bytes + n);
        bytes += n;
        size -= n;
    }
}

void Sink::flush()
{
    if (error_ == 0 && Interrupted() != 0)
        error_ = EINTR;
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0 && error_ == 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR && Interrupted() == 0)
            continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

int Sink::finish()
{
    if (fd_ == NoFd)
        return 0;
    flush();
    return error_;
}

} // namespace ecc200::cli
