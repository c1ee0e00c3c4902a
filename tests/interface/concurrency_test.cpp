// The C++ API from eight threads at once gives exactly the symbols that
// sequential calls give.
#include "interface/ecc200.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ecc200
