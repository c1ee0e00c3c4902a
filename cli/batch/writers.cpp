#include "cli/batch/writers.h"

#include <utility>

namespace ecc200::cli {

bool WriterPool::full() const
{
    return !left_.empty() && (left_.size() >= MaxFilesLeft || leftBytes_ >= MaxBytesLeft);
}

void WriterPool::deliver(ReadyFile&& file, const Write& write)
{
    std::unique_lock lock(mutex_);
    if (writers_ == places_) {
        ++waiting_;
        roomy_.wait(lock, [this] { return writers_ < places_ || !full(); });
        --waiting_;
    }
    if (writers_ == places_) {
        leftBytes_ += file.bytes.bytes().size();
        left_.push_back(std::move(file));
        return;
    }
    ++writers_;
    lock.unlock();
    write(file);
    std::vector<ReadyFile> taken;
    for (;;) {
        lock.lock();
        if (left_.empty()) {
            --writers_;
            if (waiting_ > 0)
                roomy_.notify_all();
            return;
        }
        taken.swap(left_);
        leftBytes_ = 0;
        if (waiting_ > 0)
            roomy_.notify_all();
        lock.unlock();
        for (ReadyFile& f : taken)
            write(f);
        taken.clear();
    }
}

} // namespace ecc200::cli
