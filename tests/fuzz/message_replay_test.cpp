// Every input of the message fuzzer's seed corpus replayed through its checks
// in every build.
#include "support/message_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ecc200::test {
namespace {

TEST(MessageCorpus, EverySeedKeepsEveryInvariant)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ECC200_MESSAGE_CORPUS)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(CheckMessageInput(bytes), "");
        ++seeds;
    }
    EXPECT_GT(seeds, 20);
}

} // namespace
} // namespace ecc200::test
