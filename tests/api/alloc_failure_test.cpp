// Every allocation of one encoding made to fail in turn: each time the
// result is the null (or empty) result, and nothing is left allocated. The
// allocations are those of operator new and malloc (the pattern that
// KZPB7bitpattern_datamatrix returns is malloc'd).
#include <ecc200/ecc200.h>
#include <ecc200/ecc200_c.h>
#include <ecc200/kzpb7.h>
#include <ecc200/output.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

namespace {
// Plain variables: the tests allocate from one thread, and malloc reads them
// before any atomic's (instrumented) member functions could be called.
long allocationsLeft = -1; // -1: never fail
long live = 0;
bool counting = false;
bool mallocFailed = false; // the failure made was one of malloc

// malloc is called before the sanitizer has set itself up (by the loader, by
// the sanitizer's own start): these two stay uninstrumented.
#define ECC200_UNINSTRUMENTED __attribute__((no_sanitize_address, no_sanitize_thread))

// True when the allocation being made is the one to fail.
ECC200_UNINSTRUMENTED bool FailThisAllocation()
{
    if (!counting || allocationsLeft < 0)
        return false;
    return allocationsLeft-- == 0;
}

// The allocator behind this program's own malloc: the sanitizer's when there
// is one (its malloc is a weak alias of this), the C library's otherwise.
// Named, not looked up with dlsym, which may itself allocate. Called through
// a pointer, so the compiler does not pair the operator new below with malloc
// and its operator delete with free.
extern "C" void* __interceptor_malloc(std::size_t) __attribute__((weak));
extern "C" void* __libc_malloc(std::size_t);

using MallocFunction = void* (*)(std::size_t);
MallocFunction NextMalloc()
{
    return __interceptor_malloc != nullptr ? __interceptor_malloc : __libc_malloc;
}
} // namespace

// Visible to the shared library too (our build hides symbols by default), so
// its allocations come here as well.
#define ECC200_REPLACEMENT __attribute__((visibility("default")))

extern "C" ECC200_REPLACEMENT ECC200_UNINSTRUMENTED void* malloc(std::size_t size)
{
    if (FailThisAllocation()) {
        mallocFailed = true;
        return nullptr;
    }
    return NextMalloc()(size);
}

// The loader's own allocations (a library loaded for the first exception)
// come through this malloc too, which hides from LeakSanitizer that the
// loader made them; they are the loader's to keep.
extern "C" ECC200_REPLACEMENT const char* __lsan_default_suppressions()
{
    return "leak:dl_open_worker\n";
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
ECC200_REPLACEMENT void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

// Runs `encode` with the n-th allocation failing, for n = 0, 1, ... until an
// encoding runs without reaching the failure. Returns how many were tried.
template <typename Encode> int FailEachAllocation(Encode encode)
{
    for (int n = 0;; ++n) {
        live = 0;
        allocationsLeft = n;
        mallocFailed = false;
        counting = true;
        const bool succeeded = encode();
        counting = false;
        const bool reachedFailure = allocationsLeft < 0;
        allocationsLeft = -1;
        EXPECT_EQ(live, 0) << "leak with allocation " << n << " failing";
        if (!reachedFailure) {
            EXPECT_TRUE(succeeded);
            return n;
        }
        EXPECT_FALSE(succeeded) << "allocation " << n << " failed, yet a symbol came back";
    }
}

TEST(AllocationFailure, ModernApiReturnsNothingAndLeaksNothing)
{
    for (const std::string& input :
         {std::string("Datamatrix"), std::string("ABCDEF abcdef 123456 \xE9\xE9\xE9\xE9"), std::string(3116, '7')}) {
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
    for (const Encodation e :
         {Encodation::Optimal, Encodation::C40, Encodation::X12, Encodation::Edifact, Encodation::Base256}) {
        SCOPED_TRACE(static_cast<int>(e));
        const int tried = FailEachAllocation([&] { return ecc200::encode(input, {.encodation = e}).has_value(); });
        EXPECT_GE(tried, 3); // at least the codewords, the programme's work and the modules
    }
}

TEST(AllocationFailure, OutputFunctionsSayOutOfMemoryAndLeakNothing)
{
    const auto symbol = ecc200::encode("Output under allocation failure");
    ASSERT_TRUE(symbol);
    const ecc200::OutputOptions turned{.scale = 2, .rotation = ecc200::Rotation::Clockwise90};
    const auto expectOutOfMemory = [](const auto& result) {
        if (!result) {
            EXPECT_EQ(result.error().code, ecc200::ErrorCode::OutOfMemory);
        }
        return result.has_value();
    };
    const std::function<bool()> outputs[] = {
        [&] { return expectOutOfMemory(ecc200::rasterize(*symbol, turned)); },
        [&] { return expectOutOfMemory(ecc200::svg(*symbol)); },
        [&] { return expectOutOfMemory(ecc200::eps(*symbol, turned)); },
        [&] { return expectOutOfMemory(ecc200::pdf(*symbol)); },
        [&] { return expectOutOfMemory(ecc200::postscript(std::span(&*symbol, 1), turned)); },
    };
    for (const auto& output : outputs)
        EXPECT_GT(FailEachAllocation(output), 1);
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
    const std::string tooLong(60, '{'); // 60 codewords in every encodation
    FailEachAllocation([&] {
        const auto refused = ecc200::encode(tooLong, {.size = {16, 48}});
        return refused.error().code == ecc200::ErrorCode::DataTooLong;
    });
}

// Each failure, the returned pattern's own malloc included, leaves the size
// of the last symbol as it was. Both sizes are encoded once beforehand, so
// the tables built once per size and the codewords' room that the exported
// road keeps are in place: the pattern is then the call's one allocation,
// and data with a tilde escape add only their escaped copy.
TEST(AllocationFailure, ExportReturnsNullAndLeaksNothing)
{
    std::string input = "ABCDEFGH 12345678 abcdefgh"; // 20 x 20
    char small[] = "A";                               // 10 x 10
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
    EXPECT_EQ(tried, 1);
    EXPECT_TRUE(patternMallocFailed) << "the pattern's own allocation was never made to fail";
    EXPECT_EQ(KZPB7getSymbolRows(), 20);
    std::string escaped = "~065BCDEFGH 12345678 abcdefgh";
    EXPECT_EQ(FailEachAllocation([&] {
                  char* p = KZPB7bitpattern_datamatrix(escaped.data());
                  std::free(p);
                  return p != nullptr;
              }),
              2);
}

// The C API: a failing allocation is ECC200_OUT_OF_MEMORY with its message,
// no symbol and nothing left allocated, in encoding and in drawing the SVG.
TEST(AllocationFailure, CApiReportsOutOfMemoryAndLeaksNothing)
{
    const std::string input = "ABCDEF abcdef 123456";
    const auto* data = reinterpret_cast<const unsigned char*>(input.data());
    FailEachAllocation([&] {
        ecc200_symbol* symbol = nullptr;
        ecc200_error error{};
        const ecc200_status status = ecc200_encode(data, input.size(), nullptr, &symbol, &error);
        if (status != ECC200_OK) {
            EXPECT_EQ(status, ECC200_OUT_OF_MEMORY);
            EXPECT_STREQ(error.message, "out of memory");
            EXPECT_EQ(symbol, nullptr);
        }
        ecc200_symbol_free(symbol);
        return status == ECC200_OK;
    });
    ecc200_symbol* symbol = nullptr;
    ASSERT_EQ(ecc200_encode(data, input.size(), nullptr, &symbol, nullptr), ECC200_OK);
    FailEachAllocation([&] {
        char* svg = nullptr;
        std::size_t length = 0;
        const ecc200_status status = ecc200_render_svg_alloc(symbol, nullptr, &svg, &length, nullptr);
        EXPECT_TRUE(status == ECC200_OK || status == ECC200_OUT_OF_MEMORY) << status;
        ecc200_free(svg);
        return status == ECC200_OK;
    });
    ecc200_symbol_free(symbol);
}

} // namespace
