// A bitmap of each of the 24 sizes from KZPB7createCode at 300 dpi, read back
// row by row through LockBits as a host would, and decoded by the independent
// readers to the stored data.
#include "faces/kzpb7/bitmap_checks.h"
#include "sizes/symbol_sizes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ecc200 {
// Names the parameter in test listings.
inline void PrintTo(const SymbolSize& size, std::ostream* out)
{
    *out << "capacity " << size.dataCapacity;
}
} // namespace ecc200

namespace {

using namespace ecc200::test;

class CreateCodeReaders : public ::testing::TestWithParam<ecc200::SymbolSize> {};

TEST_P(CreateCodeReaders, BothReadersDecodeTheStoredData)
{
    const std::string data = DigitsFor(GetParam().dataCapacity);
    SetData(data);
    SetLayout(0.5F, 2.0F, 2.0F); // 5.9 pixels per module at 300 dpi
    OwnedBitmap bitmap(KZPB7createCode(300));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    const int size = KZPB7getSymbolRows();
    const auto symbol = ecc200::encode(data, {.encodation = ecc200::Encodation::Standard, .tildeEscapes = true});
    ASSERT_TRUE(symbol);
    ASSERT_EQ(size, symbol->rows);
    EXPECT_EQ(symbol->dataCodewords, GetParam().dataCapacity) << "the digits fill this size exactly";

    const GreyImage image = ToGrey(ReadPixels(*bitmap));
    ASSERT_GT(image.width, 0);
    EXPECT_EQ(ReadWithDmtx(image), data) << size << " x " << size;
    // KZPB7createCode writes the ISO/IEC 16022 order of the ten blocks' check
    // words at 144 x 144, which zxing-cpp does not read (it expects the
    // industry order); libdmtx alone judges that size.
    if (size != 144) {
        EXPECT_EQ(ReadWithZxing(image), data) << size << " x " << size;
    }
}

std::string SizeName(const ::testing::TestParamInfo<ecc200::SymbolSize>& info)
{
    return "Capacity" + std::to_string(info.param.dataCapacity);
}

INSTANTIATE_TEST_SUITE_P(AllSizes, CreateCodeReaders, ::testing::ValuesIn(ecc200::SquareSizes), SizeName);

} // namespace
