// Where a batch stopped: the first line of the list that is not done, once
// something has stopped it (the failure of a line with --fail-fast, a read of
// the list that failed, a signal). at(line) lowers it to `line` when that is
// lower: a line dropped for the stop, or the line that failed. Every line
// before it is then written whole or reported failed; the lines from it on
// are dropped as they come (a worker ahead of the others may have written
// some already), so that --resume-from line() carries on exactly where the
// batch stopped. None until then. Safe from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <limits>

namespace ecc200::cli {

class StopLine {
  public:
    static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

    void at(std::size_t line) noexcept
    {
        std::size_t now = line_.load();
        while (line < now && !line_.compare_exchange_weak(now, line)) {
        }
    }
    std::size_t line() const noexcept { return line_.load(); }
    bool stopped() const noexcept { return line() != None; }

  private:
    std::atomic<std::size_t> line_{None};
};

} // namespace ecc200::cli
