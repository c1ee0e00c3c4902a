/*
 * Defines malloc, free and related functions for the whole process and forwards them to glibc.
 * Counted and Released keep the shared totals while the counting flag is set. StartCounting zeroes
 * the totals and StopCounting reads them, so the two calls must enclose the measured code.
 */
#include "alloc_counter.h"

#include <malloc.h>

// glibc's own entry points, which the definitions below forward to.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
bool counting = false;
std::size_t allocations = 0;
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;

void* Counted(void* p)
{
    if (counting && p != nullptr) {
        ++allocations;
        liveBytes += malloc_usable_size(p);
        if (liveBytes > peakBytes)
            peakBytes = liveBytes;
    }
    return p;
}

void Released(void* p)
{
    if (counting && p != nullptr) {
        const std::size_t size = malloc_usable_size(p);
        // A block from before StartCounting was never added, so subtracting it could wrap the
        // unsigned total; the total stops at 0 instead.
        liveBytes = size > liveBytes ? 0 : liveBytes - size;
    }
}
} // namespace

namespace bench {

void StartCounting()
{
    allocations = liveBytes = peakBytes = 0;
    counting = true;
}

HeapUse StopCounting()
{
    counting = false;
    return {allocations, peakBytes};
}

} // namespace bench

extern "C" {
void* malloc(std::size_t size) noexcept
{
    return Counted(__libc_malloc(size));
}
void* calloc(std::size_t n, std::size_t size) noexcept
{
    return Counted(__libc_calloc(n, size));
}
void free(void* p) noexcept
{
    // The size must be read while the block still exists.
    Released(p);
    __libc_free(p);
}
void* realloc(void* p, std::size_t size) noexcept
{
    Released(p);
    return Counted(__libc_realloc(p, size));
}
void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    // memalign does the counting, so the block counts once.
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    void* p = memalign(alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
}
