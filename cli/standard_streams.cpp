#include "cli/standard_streams.h"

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
        // Going upwards, a lower number is free here only if its own open failed; a descriptor
        // that lands there is closed again.
        if (opened >= 0 && opened != fd)
            ::close(opened);
    }
}

bool StartedClosed(int fd)
{
    return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closedAtStart[fd];
}

} // namespace ecc200::cli
