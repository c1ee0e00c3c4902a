// The records of a batch on their way from the reader to the workers, in runs
// of up to RunLength records (one lock per run, not per record: the workers
// would queue for it), at most `capacity` runs at a time, so that memory does
// not grow with the list.
//
// push() waits while the queue is full. pop() waits while it is empty;
// false once it is finished and drained; `place`, when given, gets the run's
// place in the order pushed (0, 1, 2, ...). finish(): no more records will
// come. Every run pushed is popped: a batch that stops drops the lines at and
// after its stop as they come (cli/batch/stop_line.h), never a run of lines
// before it. Safe from any thread.
#pragma once

#include "cli/io/input.h"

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

    void push(RecordRun&& records)
    {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [this] { return records_.size() < capacity_; });
        records_.push_back(std::move(records));
        notEmpty_.notify_one();
    }

    bool pop(RecordRun& records, std::size_t* place = nullptr)
    {
        std::unique_lock lock(mutex_);
        notEmpty_.wait(lock, [this] { return finished_ || !records_.empty(); });
        if (records_.empty())
            return false;
        records = std::move(records_.front());
        records_.pop_front();
        if (place != nullptr)
            *place = popped_;
        ++popped_;
        notFull_.notify_one();
        return true;
    }

    void finish()
    {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        notEmpty_.notify_all();
    }

  private:
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable notFull_;
    std::condition_variable notEmpty_;
    std::deque<RecordRun> records_;
    std::size_t popped_ = 0;
    bool finished_ = false;
};

} // namespace ecc200::cli
