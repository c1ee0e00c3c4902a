#include "cli/batch/progress.h"

#include <cstdio>

namespace ecc200::cli {

namespace {
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 30;
constexpr int SecondsPerMinute = 60;
} // namespace

Progress::Progress(bool bar) : bar_(bar), start_(std::chrono::steady_clock::now())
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
    const std::size_t done = done_.load(std::memory_order_relaxed);
    const std::size_t total = total_.load(std::memory_order_relaxed);
    const bool listed = listed_.load(std::memory_order_relaxed);
    const double fraction = total ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    const double elapsed = seconds();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;
    const int filled = static_cast<int>(fraction * BarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(BarWidth, '.');
    std::fprintf(stderr, "\r[%s] %3d%% %zu/%zu%s  %.0f/s", bar.c_str(), static_cast<int>(fraction * 100), done, total,
                 listed ? "" : "+", rate);
    if (rate > 0 && listed && total >= done) {
        const auto left = static_cast<long>(static_cast<double>(total - done) / rate);
        std::fprintf(stderr, "  %ld:%02ld left", left / SecondsPerMinute, left % SecondsPerMinute);
    }
    std::fputs("\x1b[K", stderr);
    std::fflush(stderr);
}

} // namespace ecc200::cli
