// The batch's voice on standard error: a progress line (only when standard
// error is a terminal) redrawn ten times a second from its own thread, and
// the messages of failed lines, which clear the line before they print so
// the two never mix. Safe from any thread. The inputs found grow as the list
// is read (found()); listed() says there are no more.
//
// ProgressLine(state): the line itself. For a list that is a regular file, a
// bar and the share of its bytes read, the inputs done, their rate and the
// time left (from the bytes read, or once the whole list is read from the
// inputs left); for a pipe or a device, whose length is unknown, the inputs
// done and their rate alone.
#pragma once

#include "cli/io/input.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace ecc200::cli {

struct ProgressState {
    std::size_t found = 0, done = 0;  // inputs read, and finished
    bool listed = false;              // the whole list read
    std::uint64_t read = 0, size = 0; // bytes of the list read, of it all (0: not a regular file)
    double seconds = 0;               // since the batch started
};
std::string ProgressLine(const ProgressState& state);

class Progress {
  public:
    Progress(bool bar, const RecordReader& list);
    ~Progress(); // stops the bar and clears its line
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void found() { found_.fetch_add(1, std::memory_order_relaxed); }
    void listed() { listed_.store(true, std::memory_order_relaxed); }
    void advance() { done_.fetch_add(1, std::memory_order_relaxed); }
    void message(const std::string& line); // one line, "ecc200: " prepended
    double seconds() const;

  private:
    void run();
    void draw(); // with mutex_ held
    void clear();
    bool bar_;
    const RecordReader& list_;
    std::atomic<std::size_t> found_{0};
    std::atomic<bool> listed_{false};
    std::atomic<std::size_t> done_{0};
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace ecc200::cli
