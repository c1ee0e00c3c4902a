#include "cli/batch/durable.h"

#include "cli/failure.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ecc200::cli {

void WrittenFolders::add(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return; // gone since the file was written there: nothing left to sync
    const std::lock_guard lock(mutex_);
    folders_.try_emplace(st.st_dev, folder);
}

void WrittenFolders::sync()
{
    const std::lock_guard lock(mutex_);
    for (const auto& [device, folder] : folders_) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            ThrowIo("sync", folder, errno);
        const int synced = ::syncfs(fd);
        const int error = errno;
        ::close(fd);
        if (synced != 0)
            ThrowIo("sync", folder, error);
    }
}

} // namespace ecc200::cli
