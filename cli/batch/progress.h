// The batch's voice on standard error: a progress bar (only when standard
// error is a terminal) redrawn ten times a second from its own thread with
// the rate and, once the whole list is read, the time left; and the messages
// of failed lines, which clear the bar before they print so the two never
// mix. Safe from any thread. The total grows as lines are read (found());
// listed() says there are no more.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace ecc200::cli {

class Progress {
  public:
    explicit Progress(bool bar);
    ~Progress(); // stops the bar and clears its line
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void found() { total_.fetch_add(1, std::memory_order_relaxed); }
    void listed() { listed_.store(true, std::memory_order_relaxed); }
    void advance() { done_.fetch_add(1, std::memory_order_relaxed); }
    void message(const std::string& line); // one line, "ecc200: " prepended
    double seconds() const;

  private:
    void run();
    void draw(); // with mutex_ held
    void clear();
    bool bar_;
    std::atomic<std::size_t> total_{0};
    std::atomic<bool> listed_{false};
    std::atomic<std::size_t> done_{0};
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace ecc200::cli
