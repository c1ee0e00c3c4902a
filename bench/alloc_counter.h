// Heap accounting for the benchmark: every malloc, calloc, realloc and
// aligned allocation of the process (operator new included, and the peers'
// C allocations) passes through counters that are live only between
// StartCounting and StopCounting. Single-threaded use.
#pragma once

#include <cstddef>

namespace bench {

struct HeapUse {
    std::size_t allocations = 0; // calls that returned a new block
    std::size_t peakBytes = 0;   // most bytes live at once since StartCounting
};

void StartCounting();
HeapUse StopCounting();

} // namespace bench
