// Every allocation of one encoding made to fail in turn: each time the
// result is the null (or empty) result, and nothing is left allocated.
#include "interface/ecc200.h"
#include "interface/kzpb7.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> allocationsLeft{-1};  // -1: never fail
std::atomic<long> live{0};
std::atomic<bool> counting{false};
}  // namespace

void* operator new(std::size_t size)
{
    if (counting && allocationsLeft.load() >= 0 && allocationsLeft-- == 0)
        throw std::bad_alloc();
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    if (counting)
        ++live;
    return p;
}
void operator delete(void* p) noexcept
{
    if (p && counting)
        --live;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Runs `encode` with the n-th allocation failing, for n = 0, 1, ... until an
// encoding runs without reaching the failure. Returns how many were tried.
template <typename Encode>
int FailEachAllocation(Encode encode)
{
    for (int n = 0;; ++n) {
        live = 0;
        allocationsLeft = n;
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

// The exported function keeps its codewords' room from its first call on
// (taken here, before counting): after that, the pattern from malloc is its
// only allocation, unless the data hold a tilde escape.
TEST(AllocationFailure, ExportReturnsNullAndLeaksNothing)
{
    std::string input = "ABCDEFGH 12345678 abcdefgh";
    std::free(KZPB7bitpattern_datamatrix(input.data()));
    for (std::string escaped : {"~065BCDEFGH", "ABCDEFGH 12345678 abcdefgh"})
        FailEachAllocation([&] {
            char* p = KZPB7bitpattern_datamatrix(escaped.data());
            std::free(p);
            return p != nullptr;
        });
    int sizeBefore = -1;
    FailEachAllocation([&] {
        char* p = KZPB7bitpattern_datamatrix(input.data());
        const bool ok = p != nullptr;
        if (!ok && sizeBefore >= 0) {
            EXPECT_EQ(KZPB7getSymbolRows(), sizeBefore);
        }
        std::free(p);
        sizeBefore = KZPB7getSymbolRows();
        return ok;
    });
}

}  // namespace
