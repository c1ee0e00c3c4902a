// The fixture of the GDI+ stand-in's tests: GDI+ started for each case and
// shut down after it.
#pragma once

#include <gdiplus.h>
#include <gtest/gtest.h>

namespace ecc200::test {

inline constexpr Gdiplus::ARGB Transparent = 0;

class GdiplusStarted : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok); }
    void TearDown() override { Gdiplus::GdiplusShutdown(token); }

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
};

} // namespace ecc200::test
