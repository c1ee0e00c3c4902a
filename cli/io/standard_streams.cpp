#include "cli/io/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace ecc200::cli {

namespace {
bool closedAtStart[STDERR_FILENO + 1] = {}; // written before any thread starts
}

void OpenMissingStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        closedAtStart[fd] = true;
        // open() returns the lowest free number, which is fd itself.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            ::close(opened);
    }
}

bool StartedClosed(int fd)
{
    return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closedAtStart[fd];
}

int StandardStreamNamed(const std::string& path)
{
    static const char* const names[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        const std::string number = std::to_string(fd);
        if (path == names[fd] || path == "/dev/fd/" + number || path == "/proc/self/fd/" + number)
            return fd;
    }
    return -1;
}

} // namespace ecc200::cli
