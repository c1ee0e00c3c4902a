// The C++ API from eight threads at once gives exactly the symbols that
// sequential calls give, with the caches (module maps, Reed-Solomon tables)
// warm and, in a fresh process, cold.
#include "sizes/symbol_sizes.h"
#include "support/test_support.h"
#include <ecc200/ecc200.h>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace ecc200 {
namespace {

TEST(Concurrency, EightThreadsMatchSequentialCalls)
{
    std::vector<std::string> inputs;
    for (int i = 0; i < 64; ++i)
        inputs.push_back(test::RandomPrintable(static_cast<unsigned>(i), static_cast<std::size_t>(10 + 20 * i)));
    std::vector<std::string> expected;
    for (const auto& input : inputs)
        expected.emplace_back(encode(input)->bitPattern());

    constexpr int Threads = 8;
    std::vector<std::vector<std::string>> results(Threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < Threads; ++t) {
        pool.emplace_back([&, t] {
            for (int round = 0; round < 4; ++round)
                for (std::size_t i = 0; i < inputs.size(); ++i) {
                    const auto& input = inputs[(i + static_cast<std::size_t>(t) * 7) % inputs.size()];
                    const auto symbol = encode(input);
                    results[static_cast<std::size_t>(t)].emplace_back(symbol ? std::string(symbol->bitPattern()) : "");
                }
        });
    }
    for (auto& thread : pool)
        thread.join();
    for (int t = 0; t < Threads; ++t)
        for (std::size_t i = 0; i < results[static_cast<std::size_t>(t)].size(); ++i)
            ASSERT_EQ(results[static_cast<std::size_t>(t)][i],
                      expected[(i % inputs.size() + static_cast<std::size_t>(t) * 7) % inputs.size()])
                << "thread " << t << " call " << i;
}

// Eight threads released at once, before any other call in the process (CTest
// runs each case in a process of its own), encode one symbol of every size,
// each thread in its own order: every module map and Reed-Solomon table is
// first built while other threads want it. The symbols are then compared with
// sequential calls. Under ThreadSanitizer (scripts/test.d/25-tsan.sh) this is
// where a race in building the caches would show.
TEST(Concurrency, CachesFirstBuiltUnderContention)
{
    std::vector<std::string> inputs;
    for (const SymbolSize& size : SymbolSizeTable)
        inputs.push_back(std::string(static_cast<std::size_t>(2 * size.dataCapacity), '7'));
    constexpr int Threads = 8;
    std::vector<std::vector<std::string>> results(Threads, std::vector<std::string>(inputs.size()));
    std::latch start(Threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < Threads; ++t) {
        pool.emplace_back([&, t] {
            start.arrive_and_wait();
            for (std::size_t n = 0; n < inputs.size(); ++n) {
                const std::size_t i = t % 2 ? inputs.size() - 1 - (n + static_cast<std::size_t>(t)) % inputs.size()
                                            : (n + static_cast<std::size_t>(t)) % inputs.size();
                const auto symbol = encode(inputs[i], {.dm144Order = t % 3 ? Dm144Order::Iso : Dm144Order::Industry});
                results[static_cast<std::size_t>(t)][i] = symbol ? std::string(symbol->bitPattern()) : "";
            }
        });
    }
    for (auto& thread : pool)
        thread.join();
    for (int t = 0; t < Threads; ++t) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const auto symbol = encode(inputs[i], {.dm144Order = t % 3 ? Dm144Order::Iso : Dm144Order::Industry});
            ASSERT_TRUE(symbol);
            ASSERT_EQ(results[static_cast<std::size_t>(t)][i], symbol->bitPattern()) << "thread " << t << " size " << i;
        }
    }
}

} // namespace
} // namespace ecc200
