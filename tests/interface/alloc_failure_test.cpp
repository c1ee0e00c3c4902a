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

TEST(AllocationFailure, EveryEncodationReturnsNothingAndLeaksNothing)
{
    using ecc200::Encodation;
    // Long enough that the optimal encoder's tables leave the stack.
    const std::string input = "ABCDEF abcdef 123456 \xE9\xE9\xE9\xE9 UNB+UNOC:3' A*B>C\r" + std::string(40, 'X');
    for (const Encodation e : {Encodation::Optimal, Encodation::C40, Encodation::X12, Encodation::Edifact,
                               Encodation::Base256}) {
        SCOPED_TRACE(static_cast<int>(e));
        const int tried =
            FailEachAllocation([&] { return ecc200::encode(input, {.encodation = e}).has_value(); });
        EXPECT_GT(tried, 3);
    }
}

// The rectangles too, chosen and exact (their module maps built under failure
// on first use), and a failure that gives its reason.
TEST(AllocationFailure, SizeOptionsReturnNothingAndLeakNothing)
{
    const ecc200::EncodeOptions options[] = {
        {.shape = ecc200::Shape::Rectangle},
        {.dmre = true, .size = {26, 40}},
        {.shape = ecc200::Shape::Any, .dmre = true, .minSize = {20, 20}},
    };
    for (const ecc200::EncodeOptions& o : options) {
        const int tried = FailEachAllocation([&] { return ecc200::encode("ABCDEF abcdef 123456", o).has_value(); });
        EXPECT_GT(tried, 3);
    }
    const std::string tooLong(60, '!');
    FailEachAllocation([&] {
        const auto refused = ecc200::encode(tooLong, {.size = {16, 48}});
        return refused.error().code == ecc200::ErrorCode::DataTooLong;
    });
}

TEST(AllocationFailure, ExportReturnsNullAndLeaksNothing)
{
    std::string input = "ABCDEFGH 12345678 abcdefgh";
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
