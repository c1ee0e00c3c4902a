#include "cli/batch/progress.h"

#include <algorithm>
#include <cstdio>

namespace ecc200::cli {

namespace {
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 30;
constexpr int SecondsPerMinute = 60;
} // namespace

std::string ProgressLine(const ProgressState& s)
{
    char line[160];
    const double rate = s.seconds > 0 ? static_cast<double>(s.done) / s.seconds : 0.0;
    if (s.size == 0) {
        std::snprintf(line, sizeof line, "%zu done  %.0f/s", s.done, rate);
        return line;
    }
    const double fraction = std::min(1.0, static_cast<double>(s.read) / static_cast<double>(s.size));
    std::string bar(static_cast<std::size_t>(fraction * BarWidth), '#');
    bar.resize(BarWidth, '.');
    std::snprintf(line, sizeof line, "[%s] %3d%%  %zu done  %.0f/s", bar.c_str(), static_cast<int>(fraction * 100),
                  s.done, rate);
    std::string out = line;
    // The inputs of the whole list, from the bytes they took so far until it
    // is all read; the workers lag the reading by the queue's records.
    if (rate > 0 && fraction > 0) {
        const double all = s.listed ? static_cast<double>(s.found) : static_cast<double>(s.found) / fraction;
        const auto left = static_cast<long>(std::max(0.0, all - static_cast<double>(s.done)) / rate + 0.5);
        std::snprintf(line, sizeof line, "  %ld:%02ld left", left / SecondsPerMinute, left % SecondsPerMinute);
        out += line;
    }
    return out;
}

Progress::Progress(bool bar, const RecordReader& list)
    : bar_(bar), list_(list), start_(std::chrono::steady_clock::now())
{
    if (bar_)
        thread_ = std::thread([this] { run(); });
}

Progress::~Progress()
{
    if (!bar_)
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    clear();
}

double Progress::seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::message(const std::string& line)
{
    const std::lock_guard lock(mutex_);
    clear();
    std::fprintf(stderr, "ecc200: %s\n", line.c_str());
    if (bar_)
        draw();
}

void Progress::run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        draw();
        wake_.wait_for(lock, RedrawInterval, [this] { return stopping_; });
    }
}

void Progress::clear()
{
    if (bar_)
        std::fputs("\r\x1b[K", stderr);
}

void Progress::draw()
{
    const ProgressState state{found_.load(std::memory_order_relaxed),
                              done_.load(std::memory_order_relaxed),
                              listed_.load(std::memory_order_relaxed),
                              list_.consumed(),
                              list_.size(),
                              seconds()};
    std::fprintf(stderr, "\r%s\x1b[K", ProgressLine(state).c_str());
    std::fflush(stderr);
}

} // namespace ecc200::cli
