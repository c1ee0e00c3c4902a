// The module maps against the plain road they are built from: at every size
// and for random codewords, PlaceCodewords draws exactly what
// CreateMappingMatrix and the plain assembly (tests/support/plain_road.h)
// draw for the same codewords.
#include "sizes/symbol_sizes.h"
#include "support/plain_road.h"
#include "symbol/assembly.h"
#include "symbol/module_map.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace ecc200 {
namespace {

TEST(ModuleMap, EverySizeMatchesThePlainAssembly)
{
    std::mt19937 rng(144);
    for (std::size_t index = 0; index < SymbolSizeTable.size(); ++index) {
        const SymbolSize& size = SymbolSizeTable[index];
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
        const auto matrix = CreateMappingMatrix(size.mappingRows(), size.mappingCols());
        ASSERT_TRUE(matrix);
        const ModuleMap& map = ModuleMapFor(static_cast<int>(index));
        ASSERT_EQ(map.bitModule.size(), static_cast<std::size_t>(size.total() * 8));
        for (const int fill : {-1, 0x00, 0xFF}) {
            std::vector<std::uint8_t> codewords(static_cast<std::size_t>(size.total()));
            for (auto& c : codewords)
                c = static_cast<std::uint8_t>(fill < 0 ? rng() : static_cast<unsigned>(fill));
            const auto plain = test::AssembleSymbol(codewords, *matrix, size.regionRows, size.regionCols);
            ASSERT_TRUE(plain);
            ASSERT_EQ(map.rows, plain->rows);
            ASSERT_EQ(map.cols, plain->cols);
            std::vector<std::uint8_t> modules(map.fixed.size());
            PlaceCodewords(map, codewords, modules);
            ASSERT_EQ(modules, plain->modules) << "fill " << fill;
        }
    }
}

// The first use of a size from many threads at once builds it once: every
// thread sees the same, complete map.
TEST(ModuleMap, FirstUseFromManyThreads)
{
    const int largest = static_cast<int>(SquareSizes.size()) - 1;
    std::vector<const ModuleMap*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t, largest] { seen[t] = &ModuleMapFor(largest - static_cast<int>(t % 2)); });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < seen.size(); ++t) {
        EXPECT_EQ(seen[t], seen[t % 2]);
        EXPECT_EQ(seen[t]->rows, t % 2 == 0 ? 144 : 132);
    }
}

} // namespace
} // namespace ecc200
