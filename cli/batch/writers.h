// The files of a batch on their way into their folder. The kernel makes one
// name in a folder at a time: threads creating files beyond a few only queue
// for the folder, spinning and then sleeping, and take the cores from the
// encoding; and a limit that puts a worker to sleep and wakes it again for
// every file (a semaphore) spends much of what the limit saves. So at most
// `places` threads write at once, and no worker waits for a place: a worker
// whose file is ready writes it itself when a place is free, and then writes
// whatever the others left meanwhile; when every place is taken it leaves its
// file in a list and goes back to encoding. The list is bounded (MaxFilesLeft
// files, MaxBytesLeft bytes, but one file always goes in); a worker that finds
// it full waits until a writer takes the list, all of it at once, so that the
// workers are woken once a list and not once a file. A writer leaves only
// with the list empty, so no file is left behind once the workers are done.
//
// deliver(file, write): write(file) is called once for every file, on the
// thread that delivers it or on a writer's; it must not throw (it reports the
// file's failure itself). Safe from any thread.
#pragma once

#include "cli/io/sink.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ecc200::cli {

struct ReadyFile {
    std::string name;
    Sink bytes; // in memory
    std::size_t line = 0;
};

class WriterPool {
  public:
    static constexpr std::size_t MaxFilesLeft = 64;
    static constexpr std::size_t MaxBytesLeft = 16U << 20U;
    using Write = std::function<void(ReadyFile&)>;

    explicit WriterPool(int places) : places_(places) {}
    void deliver(ReadyFile&& file, const Write& write);

  private:
    bool full() const;
    int places_;
    std::mutex mutex_;
    std::condition_variable roomy_;
    std::vector<ReadyFile> left_;
    std::size_t leftBytes_ = 0;
    int writers_ = 0;
    int waiting_ = 0;
};

} // namespace ecc200::cli
