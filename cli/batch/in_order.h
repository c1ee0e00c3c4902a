// The results of a batch's workers back in the order of the list, for a
// print job, whose pages follow the list whichever worker finished first.
//
// deliver(number, item, write): item `number` (0, 1, 2, ..., each once)
// goes to write() in the order of the numbers, on the thread that delivers
// the next one: it writes that item and every later one already waiting,
// one writer at a time, outside the lock; other threads leave their item
// and go back to work. A thread more than `window` items ahead of the next
// to be written waits first, so memory stays bounded. write() must not
// throw. close(): waiting threads return at once and the items left are
// dropped (the job stopped: --fail-fast, an interrupt). Safe from any
// thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>

namespace ecc200::cli {

template <class T> class InOrder {
  public:
    explicit InOrder(std::size_t window) : window_(window) {}

    void deliver(std::size_t number, T&& item, const std::function<void(T&)>& write)
    {
        std::unique_lock lock(mutex_);
        behind_.wait(lock, [&] { return closed_ || number < next_ + window_; });
        if (closed_)
            return;
        waiting_.emplace(number, std::move(item));
        if (writing_)
            return;
        writing_ = true;
        for (auto at = waiting_.find(next_); at != waiting_.end() && !closed_; at = waiting_.find(next_)) {
            T next = std::move(at->second);
            waiting_.erase(at);
            lock.unlock();
            write(next);
            lock.lock();
            ++next_;
            behind_.notify_all();
        }
        writing_ = false;
    }

    void close()
    {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            waiting_.clear();
        }
        behind_.notify_all();
    }

  private:
    std::size_t window_;
    std::mutex mutex_;
    std::condition_variable behind_;
    std::map<std::size_t, T> waiting_;
    std::size_t next_ = 0;
    bool writing_ = false;
    bool closed_ = false;
};

} // namespace ecc200::cli
