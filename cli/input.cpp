/*
 * Reads a file or standard input through one loop, Read, whose limit is the only difference
 * between ReadData and ReadAll, and cuts a text already in memory into numbered records.
 */
#include "cli/input.h"

#include "cli/failure.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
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
        // Room for the next chunk, cut back below to what arrived, since a pipe may give less. A
        // limit of 100000 asks for 65536 bytes, then 34464.
        out.resize(old + std::min(ChunkSize, limit - old));
        const ssize_t n = ::read(fd, out.data() + old, out.size() - old);
        out.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n < 0 && errno == EINTR)
            continue;
        // Kept now, because close() may change errno.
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

std::string ReadAll(const std::string& path)
{
    return Read(path, std::numeric_limits<std::size_t>::max());
}

std::vector<Record> Records(std::string_view text, char separator)
{
    std::vector<Record> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view record = text.substr(start, end - start);
        if (separator == '\n' && !record.empty() && record.back() == '\r')
            record.remove_suffix(1);
        // Empty records count too: "a\r\n\nb" gives 1 "a", 2 "" and 3 "b". The views point into
        // the caller's text, which must outlive them.
        out.push_back({out.size() + 1, record});
        start = end + 1;
    }
    return out;
}

} // namespace ecc200::cli
