// Every allocation of one encoding made to fail in turn: each time the
// result is the null (or empty) result, and nothing is left allocated. The
// allocations are those of operator new and malloc (the pattern that
// KZPB7bitpattern_datamatrix returns is malloc'd).
#include "interface/ecc200.h"
#include "interface/kzpb7.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> allocationsLeft{-1};  // -1: never fail
std::atomic<long> live{0};
std::atomic<bool> counting{false};
std::atomic<bool> mallocFailed{false};  // the failure made was one of malloc

// True when the allocation being made is the one to fail.
bool FailThisAllocation() { return counting && allocationsLeft.load() >= 0 && allocationsLeft-- == 0; }

// The malloc this program's own stands in front of: the C library's, or the
// sanitizer's. Called through a pointer, so the compiler does not pair the
// operator new below with malloc and its operator delete with free.
using MallocFunction = void* (*)(std::size_t);
MallocFunction NextMalloc()
{
    static const auto next = reinterpret_cast<MallocFunction>(dlsym(RTLD_NEXT, "malloc"));
    return next;
}
}  // namespace

// Visible to the shared library too (our build hides symbols by default), so
// its allocations come here as well.
#define ECC200_REPLACEMENT __attribute__((visibility("default")))

extern "C" ECC200_REPLACEMENT void* malloc(std::size_t size)
{
    if (FailThisAllocation()) {
        mallocFailed = true;
        return nullptr;
    }
    return NextMalloc()(size);
}

ECC200_REPLACEMENT void* operator new(std::size_t size)
{
    if (FailThisAllocation())
        throw std::bad_alloc();
    void* p = NextMalloc()(size ? size : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    if (counting)
        ++live;
    return p;
}
ECC200_REPLACEMENT void operator delete(void* p) noexcept
{
    if (p && counting)
        --live;
    std::free(p);
}
ECC200_REPLACEMENT void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Runs `encode` with the n-th allocation failing, for n = 0, 1, ... until an
// encoding runs without reaching the failure. Returns how many were tried.
template <typename Encode>
int FailEachAllocation(Encode encode)
{
    for (int n = 0;; ++n) {
        live = 0;
        allocationsLeft = n;
        mallocFailed = false;
        counting = true;
        const bool succeeded = encode();
        counting = false;
        const bool reachedFailure = allocationsLeft.load() < 0;
        allocationsLeft = -1;
        EXPECT_EQ(live.load(), 0) << "leak with allocation " << n << " failing";
        if (!reachedFailure) {
            EXPECT_TRUE(succeeded);
            return n;
        }
        EXPECT_FALSE(succeeded) << "allocation " << n << " failed, yet a symbol came back";
    }
}

TEST(AllocationFailure, ModernApiReturnsNothingAndLeaksNothing)
{
    for (const std::string& input : {std::string("Datamatrix"), std::string("ABCDEF abcdef 123456 \xE9\xE9\xE9\xE9"),
                                    std::string(3116, '7')}) {
        SCOPED_TRACE(input.substr(0, 12));
        const int tried = FailEachAllocation([&] { return ecc200::encode(input).has_value(); });
        EXPECT_GT(tried, 3);
    }
}

// Each failure, the returned pattern's own malloc included, leaves the size
// of the last symbol as it was. Both sizes are encoded once beforehand, so
// the tables built once per size are in place and every allocation left is
// one of the call itself.
TEST(AllocationFailure, ExportReturnsNullAndLeaksNothing)
{
    std::string input = "ABCDEFGH 12345678 abcdefgh";  // 20 x 20
    char small[] = "A";                                 // 10 x 10
    std::free(KZPB7bitpattern_datamatrix(input.data()));
    std::free(KZPB7bitpattern_datamatrix(small));
    ASSERT_EQ(KZPB7getSymbolRows(), 10);
    bool patternMallocFailed = false;
    const int tried = FailEachAllocation([&] {
        char* p = KZPB7bitpattern_datamatrix(input.data());
        const bool ok = p != nullptr;
        patternMallocFailed = patternMallocFailed || mallocFailed;
        if (!ok) {
            EXPECT_EQ(KZPB7getSymbolRows(), 10);
            EXPECT_EQ(KZPB7getSymbolCols(), 10);
        }
        std::free(p);
        return ok;
    });
    EXPECT_GT(tried, 1);
    EXPECT_TRUE(patternMallocFailed) << "the pattern's own allocation was never made to fail";
    EXPECT_EQ(KZPB7getSymbolRows(), 20);
}

}  // namespace
