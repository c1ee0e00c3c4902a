// Checks shared by the KZPB7createCode tests: a bitmap as it comes back, its
// page in millimetres, and the symbol the same settings encode.
#pragma once

#include "render/layout.h"
#include "support/bitmap_pixels.h"
#include <ecc200/ecc200.h>
#include <ecc200/kzpb7.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ecc200::test {

// The host's side of the ownership: delete, through the virtual destructor.
using OwnedBitmap = std::unique_ptr<Gdiplus::Bitmap>;

inline void SetData(std::string data)
{
    KZPB7setDataToEncode(data.data());
}

// The three layout settings in millimetres, as a host sets them.
inline void SetLayout(float moduleSize, float marginX, float marginY)
{
    KZPB7setModuleSize(moduleSize);
    KZPB7setMarginX(marginX);
    KZPB7setMarginY(marginY);
}

inline void ExpectOnlyBlackAndWhite(const ArgbPixels& pixels)
{
    for (const Gdiplus::ARGB argb : pixels.argb)
        ASSERT_TRUE(argb == 0xFF000000u || argb == 0xFFFFFFFFu) << std::hex << argb;
}

// Every module sampled at its centre is black exactly when the pattern says
// dark; every pixel whose centre lies in a margin is white.
inline void ExpectSymbolDrawn(const ArgbPixels& pixels, const Symbol& symbol, float dpi, float moduleSize,
                              float marginX, float marginY)
{
    const auto centre = [&](int index, float margin) {
        return static_cast<int>(MillimetresToPixels(margin + (index + 0.5) * moduleSize, dpi));
    };
    for (int row = 0; row < symbol.rows; ++row) {
        for (int column = 0; column < symbol.cols; ++column) {
            const bool black = pixels.at(centre(column, marginX), centre(row, marginY)) == 0xFF000000u;
            ASSERT_EQ(black, symbol.dark(row, column)) << "module " << row << "," << column;
        }
    }
    // Margins, with a hundredth of a pixel kept clear of the symbol's edges.
    const double left = MillimetresToPixels(marginX, dpi) - 0.01;
    const double right = MillimetresToPixels(marginX + symbol.cols * static_cast<double>(moduleSize), dpi) + 0.01;
    const double top = MillimetresToPixels(marginY, dpi) - 0.01;
    const double bottom = MillimetresToPixels(marginY + symbol.rows * static_cast<double>(moduleSize), dpi) + 0.01;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const bool inMargin = x + 0.5 < left || x + 0.5 > right || y + 0.5 < top || y + 0.5 > bottom;
            if (inMargin) {
                ASSERT_EQ(pixels.at(x, y), 0xFFFFFFFFu) << "margin pixel " << x << "," << y;
            }
        }
    }
}

// The plain rasterisation of render/layout.h, pixel by pixel: white all
// over, then every pixel of each dark module black. The oracle that the
// stand-in's fast fills are checked against.
inline std::vector<Gdiplus::ARGB> LayoutPixels(const Symbol& symbol, float moduleSize, float marginX, float marginY,
                                               float dpi, int width, int height)
{
    std::vector<Gdiplus::ARGB> pixels(static_cast<std::size_t>(width) * height, 0xFFFFFFFFu);
    const auto span = [&](int index, float margin, int limit) {
        const float start = static_cast<float>(index * static_cast<double>(moduleSize) + margin);
        const float end = start + moduleSize;
        return CoveredPixels(MillimetresToPixels(start, dpi), MillimetresToPixels(end, dpi), limit);
    };
    for (int row = 0; row < symbol.rows; ++row) {
        for (int column = 0; column < symbol.cols; ++column) {
            if (!symbol.dark(row, column))
                continue;
            const PixelSpan xs = span(column, marginX, width);
            const PixelSpan ys = span(row, marginY, height);
            for (int y = ys.begin; y < ys.end; ++y) {
                for (int x = xs.begin; x < xs.end; ++x)
                    pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u;
            }
        }
    }
    return pixels;
}

struct DrawLayout {
    const char* name;
    float moduleSize, marginX, marginY, dpi;
};

// KZPB7createCode for data at layout gives exactly the pixels of LayoutPixels.
inline void ExpectLayoutPixels(const std::string& data, const DrawLayout& layout)
{
    SCOPED_TRACE(layout.name);
    SetData(data);
    SetLayout(layout.moduleSize, layout.marginX, layout.marginY);
    OwnedBitmap bitmap(KZPB7createCode(layout.dpi));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
    const ArgbPixels pixels = ReadPixels(*bitmap);
    ASSERT_GT(pixels.width, 0);
    const auto symbol = encode(data, {.encodation = Encodation::Standard, .tildeEscapes = true});
    ASSERT_TRUE(symbol);
    EXPECT_TRUE(pixels.argb == LayoutPixels(*symbol, layout.moduleSize, layout.marginX, layout.marginY, layout.dpi,
                                            pixels.width, pixels.height));
}

// Digits that fill a size exactly: two per data codeword.
inline std::string DigitsFor(int dataCapacity)
{
    std::string digits;
    for (int i = 0; i < 2 * dataCapacity; ++i)
        digits.push_back(static_cast<char>('0' + (i * 7 + i / 10) % 10));
    return digits;
}

} // namespace ecc200::test
