// ecc200.dll under Windows (Wine in `make test`): the export table, the state
// at load, the bit patterns through the exported functions, and settings that
// outlive the threads of the host.
#include "loaded_dll.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace ecc200::windows_test {
namespace {

// A bit pattern from the DLL, released with free as a host does.
struct Pattern {
    char* bytes;
    ~Pattern() { std::free(bytes); }
    std::string row(int index, int cols) const
    {
        return std::string(bytes + index * cols, static_cast<std::size_t>(cols));
    }
};

TEST(Exports, EveryDeclarationUnderBothNames)
{
    const std::set<std::string> expected = {
        "KZPB7getModuleSize",   "KZPB7setModuleSize", "KZPB7getMarginX",      "KZPB7setMarginX",
        "KZPB7getMarginY",      "KZPB7setMarginY",    "KZPB7getDataToEncode", "KZPB7setDataToEncode",
        "KZPB7resetToDefaults", "KZPB7getSymbolRows", "KZPB7getSymbolCols",   "KZPB7bitpattern_datamatrix",
        "KZPB7createCode",      "CPlomvar::operator="};
    std::set<std::string> derived;
    const LoadedDll dll;
    ASSERT_NE(dll.module(), nullptr);
    for (const ExportNames& e : Exports) {
        SCOPED_TRACE(e.name);
        derived.insert(e.name);
        EXPECT_EQ(e.msvc[0], '?');                    // Microsoft's C++ decoration
        EXPECT_EQ(std::strncmp(e.mingw, "_Z", 2), 0); // the Itanium C++ ABI's
        const FARPROC mingw = GetProcAddress(dll.module(), e.mingw);
        EXPECT_NE(mingw, nullptr);
        // One entry point under both names, but for KZPB7createCode, whose
        // Microsoft name returns the bitmap in Microsoft's layout.
        if (e.name == std::string("KZPB7createCode")) {
            EXPECT_STREQ(e.msvcEntry, "ecc200MsvcCreateCode");
            EXPECT_NE(GetProcAddress(dll.module(), e.msvc), nullptr);
            EXPECT_NE(GetProcAddress(dll.module(), e.msvc), mingw);
        } else {
            EXPECT_STREQ(e.msvcEntry, "");
            EXPECT_EQ(GetProcAddress(dll.module(), e.msvc), mingw);
        }
    }
    EXPECT_EQ(derived, expected);
    // The function behind the Microsoft name is exported by that name alone.
    EXPECT_EQ(GetProcAddress(dll.module(), "ecc200MsvcCreateCode"), nullptr);
}

TEST_F(Ecc200Dll, DefaultsAtLoad)
{
    EXPECT_EQ(api.getModuleSize(), 1.0F);
    EXPECT_EQ(api.getMarginX(), 5.0F);
    EXPECT_EQ(api.getMarginY(), 5.0F);
    EXPECT_STREQ(api.getDataToEncode(), "Datamatrix");
    EXPECT_EQ(api.getSymbolRows(), 0);
    EXPECT_EQ(api.getSymbolCols(), 0);
}

TEST_F(Ecc200Dll, SettersGettersAndReset)
{
    char* const buffer = api.getDataToEncode();
    api.setModuleSize(-1.0F);
    api.setMarginX(0.25F);
    api.setMarginY(12.5F);
    char text[] = "stored";
    api.setDataToEncode(text);
    EXPECT_EQ(api.getModuleSize(), -1.0F);
    EXPECT_EQ(api.getMarginX(), 0.25F);
    EXPECT_EQ(api.getMarginY(), 12.5F);
    EXPECT_EQ(api.getDataToEncode(), buffer);
    EXPECT_STREQ(buffer, "stored");

    std::vector<char> tooLong(4096, 'x');
    tooLong.back() = '\0'; // 4095 bytes before the terminator: refused
    api.setDataToEncode(tooLong.data());
    EXPECT_STREQ(buffer, "stored");

    api.resetToDefaults();
    EXPECT_EQ(api.getModuleSize(), 1.0F);
    EXPECT_EQ(api.getMarginX(), 5.0F);
    EXPECT_EQ(api.getMarginY(), 5.0F);
    EXPECT_STREQ(buffer, "Datamatrix");
}

TEST_F(Ecc200Dll, BitPatternsOfTheExamples)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"Digits_123456",
         "123456",
         {"1010101010", "1100101101", "1100000100", "1100011101", "1100001000", "1000001111", "1110110000",
          "1111011001", "1001110100", "1111111111"}},
        {"Empty",
         "",
         {"1010101010", "1101101001", "1101000010", "1111000101", "1010001000", "1110100001", "1001011010",
          "1010111101", "1110000000", "1111111111"}},
        {"Text_Datamatrix",
         "Datamatrix",
         {"1010101010101010", "1111001100010111", "1101101110100100", "1111100101010101", "1011100010011010",
          "1101011011011011", "1101011110110000", "1001001101000101", "1010000000011110", "1110011000101101",
          "1111010100010010", "1110100111011101", "1000010110010100", "1100101001010101", "1010001110010010",
          "1111111111111111"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        const Pattern p{api.bitpatternDatamatrix(text.data())};
        ASSERT_NE(p.bytes, nullptr);
        const int size = static_cast<int>(c.rows.size());
        ASSERT_EQ(api.getSymbolRows(), size);
        ASSERT_EQ(api.getSymbolCols(), size);
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(p.row(i, size), c.rows[static_cast<std::size_t>(i)]) << "row " << i;
    }
}

TEST_F(Ecc200Dll, LargestSymbolAndTheFirstThatDoesNotFit)
{
    std::string digits(3116, '7');
    const Pattern largest{api.bitpatternDatamatrix(digits.data())};
    ASSERT_NE(largest.bytes, nullptr);
    ASSERT_EQ(api.getSymbolRows(), 144);
    ASSERT_EQ(api.getSymbolCols(), 144);
    // ISO/IEC 16022 finder pattern: solid left edge and bottom row, alternating top row.
    for (int i = 0; i < 144; ++i) {
        EXPECT_EQ(largest.bytes[i * 144], '1');
        EXPECT_EQ(largest.bytes[143 * 144 + i], '1');
        EXPECT_EQ(largest.bytes[i], i % 2 == 0 ? '1' : '0');
    }

    std::string small = "123456";
    const Pattern ten{api.bitpatternDatamatrix(small.data())};
    ASSERT_EQ(api.getSymbolRows(), 10);
    digits.append("77"); // 3118 digits: 1559 codewords, one more than 144 x 144 holds
    const Pattern none{api.bitpatternDatamatrix(digits.data())};
    EXPECT_EQ(none.bytes, nullptr);
    EXPECT_EQ(api.getSymbolRows(), 10);
    EXPECT_EQ(api.getSymbolCols(), 10);
}

TEST_F(Ecc200Dll, CPlomvarAssignmentReturnsItsObject)
{
    CPlomvar target, source;
    EXPECT_EQ(&api.assign(&target, source), &target);
}

DWORD WINAPI ReadModuleSize(LPVOID context)
{
    auto* const api = static_cast<Kzpb7*>(context);
    return api->getModuleSize() == 2.5F ? 1 : 0;
}

// Windows tells the DLL of every thread of the host that starts and ends;
// only loading the library applies the defaults, so settings stay.
TEST_F(Ecc200Dll, SettingsSurviveThreadsOfTheHost)
{
    api.setModuleSize(2.5F);
    api.setMarginX(0.5F);
    api.setMarginY(7.0F);
    char text[] = "kept";
    api.setDataToEncode(text);
    for (int i = 0; i < 3; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, ReadModuleSize, &api, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        DWORD sawSetting = 0;
        ASSERT_TRUE(GetExitCodeThread(thread, &sawSetting));
        CloseHandle(thread);
        EXPECT_EQ(sawSetting, 1U) << "a new thread saw other settings";
    }
    EXPECT_EQ(api.getModuleSize(), 2.5F);
    EXPECT_EQ(api.getMarginX(), 0.5F);
    EXPECT_EQ(api.getMarginY(), 7.0F);
    EXPECT_STREQ(api.getDataToEncode(), "kept");
}

} // namespace
} // namespace ecc200::windows_test
