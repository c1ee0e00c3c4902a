// The records of a batch on their way from the reader to the workers, in runs
// of up to RunLength records (one lock per run, not per record: the workers
// would queue for it), at most `capacity` runs at a time, so that memory does
// not grow with the list.
//
// push() waits while the queue is full; false once the queue is closed.
// pop() waits while it is empty; false once it is closed, or finished and
// drained. finish(): no more records will come. close(): stop now, the
// records still queued are dropped (the first failure with --fail-fast, an
// interrupt); closed() tells a worker half-way through a run. Safe from any
// thread.
#pragma once

#include "cli/io/input.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace ecc200::cli {

using RecordRun = std::vector<Record>;
inline constexpr std::size_t RunLength = 64;

class RecordQueue {
  public:
    explicit RecordQueue(std::size_t capacity) : capacity_(capacity) {}

    bool push(RecordRun&& records)
    {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [this] { return closed_ || records_.size() < capacity_; });
        if (closed_)
            return false;
        records_.push_back(std::move(records));
        notEmpty_.notify_one();
        return true;
    }

    bool pop(RecordRun& records)
    {
        std::unique_lock lock(mutex_);
        notEmpty_.wait(lock, [this] { return closed_ || finished_ || !records_.empty(); });
        if (closed_ || records_.empty())
            return false;
        records = std::move(records_.front());
        records_.pop_front();
        notFull_.notify_one();
        return true;
    }

    void finish() { end(finished_); }
    void close()
    {
        closedFlag_.store(true, std::memory_order_relaxed);
        end(closed_);
    }
    bool closed() const { return closedFlag_.load(std::memory_order_relaxed); }

  private:
    void end(bool& flag)
    {
        {
            const std::lock_guard lock(mutex_);
            flag = true;
        }
        notEmpty_.notify_all();
        notFull_.notify_all();
    }
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable notFull_;
    std::condition_variable notEmpty_;
    std::deque<RecordRun> records_;
    bool finished_ = false;
    bool closed_ = false;
    std::atomic<bool> closedFlag_{false};
};

} // namespace ecc200::cli
