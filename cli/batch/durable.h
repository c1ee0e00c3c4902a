// A batch's files on disk before it says "done": the file systems of the
// folders it wrote into, each synced once at the end (syncfs), instead of a
// disk flush per file (cli/io/atomic_file.h Sync::None).
//
// add(folder): after a file is written there; one stat per call, so callers
// skip a folder they added last. sync(): every file system added, once;
// Failure(Io) naming the folder whose sync failed. Safe from any thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace ecc200::cli {

class WrittenFolders {
  public:
    void add(const std::string& folder);
    void sync();

  private:
    std::mutex mutex_;
    std::map<dev_t, std::string> folders_; // one folder of each file system
};

} // namespace ecc200::cli
