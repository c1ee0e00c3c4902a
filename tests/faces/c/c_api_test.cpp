// The values the C API's header forbids, each refused with the field's name.
// (That every field reaches its EncodeOptions field the three faces' tests
// hold: python/tests/test_faces_encode.py gives the tool, Python and the C
// API the same options and compares their symbols module for module.)
#include "support/test_support.h"
#include "support/utf8_cases.h"
#include <ecc200/ecc200_c.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ecc200 {
namespace {

struct SymbolDeleter {
    void operator()(ecc200_symbol* symbol) const { ecc200_symbol_free(symbol); }
};
using CSymbol = std::unique_ptr<ecc200_symbol, SymbolDeleter>;

// Every value the header forbids is refused, the field named in the message
// (the part after it the C++ API's own words for the value).
TEST(CApi, RefusesWhatTheHeaderForbids)
{
    struct Case {
        const char* name;
        std::function<void(ecc200_options&)> set;
        const char* message;
    };
    const Case cases[] = {
        {"negative designator",
         [](ecc200_options& o) {
             o.eci = ECC200_ON;
             o.eci_designator = -1;
         },
         "eci_designator: -1 is out of range (0 to 999999)"},
        {"designator over 999999",
         [](ecc200_options& o) {
             o.eci = ECC200_ON;
             o.eci_designator = 1000000;
         },
         "eci_designator: 1000000 is out of range (0 to 999999)"},
        {"negative minimum",
         [](ecc200_options& o) {
             o.min_rows = -1;
             o.min_cols = 5;
         },
         "min_rows, min_cols: -1x5 is out of range (rows and columns 1 to 144)"},
        {"half a size",
         [](ecc200_options& o) {
             o.rows = 0;
             o.cols = 10;
         },
         "rows, cols: 0x10 is out of range (rows and columns 1 to 144)"},
        {"negative size",
         [](ecc200_options& o) {
             o.rows = -16;
             o.cols = -16;
         },
         "rows, cols: -16x-16 is out of range (rows and columns 1 to 144)"},
        {"size beyond 144", [](ecc200_options& o) { o.rows = o.cols = 1000; },
         "rows, cols: 1000x1000 is out of range (rows and columns 1 to 144)"},
        {"reserved", [](ecc200_options& o) { o.reserved[3] = 7; }, "reserved[3]: must be zero, not 7"},
        {"switch", [](ecc200_options& o) { o.gs1 = 3; }, "gs1: 3 is none of ECC200_DEFAULT, ECC200_ON, ECC200_OFF"},
        {"eci switch", [](ecc200_options& o) { o.eci = -1; },
         "eci: -1 is none of ECC200_DEFAULT, ECC200_ON, ECC200_OFF"},
        {"shape", [](ecc200_options& o) { o.shape = 9; }, "shape: 9 is none of ECC200_SHAPE_*"},
        {"encodation", [](ecc200_options& o) { o.encodation = -1; }, "encodation: -1 is none of ECC200_ENCODATION_*"},
        {"encodation beyond standard", [](ecc200_options& o) { o.encodation = ECC200_ENCODATION_STANDARD + 1; },
         "encodation: 9 is none of ECC200_ENCODATION_*"},
        {"order", [](ecc200_options& o) { o.dm144_order = 2; }, "dm144_order: 2 is none of ECC200_DM144_*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ecc200_options options{};
        c.set(options);
        ecc200_symbol* raw = reinterpret_cast<ecc200_symbol*>(&options);
        ecc200_error error{};
        EXPECT_EQ(ecc200_encode(reinterpret_cast<const unsigned char*>("A"), 1, &options, &raw, &error),
                  ECC200_INVALID_OPTION);
        EXPECT_EQ(raw, nullptr);
        EXPECT_EQ(error.status, ECC200_INVALID_OPTION);
        EXPECT_STREQ(error.message, c.message);
    }
}

// Zeroed options are the optimal encoder; ECC200_ENCODATION_STANDARD, a value
// of its own, the standard planner ("Datamatrix": 14 x 14 against 16 x 16).
TEST(CApi, DefaultEncodationIsTheOptimalEncoder)
{
    const struct {
        int encodation;
        int side;
    } cases[] = {{ECC200_ENCODATION_DEFAULT, 14}, {ECC200_ENCODATION_OPTIMAL, 14}, {ECC200_ENCODATION_STANDARD, 16}};
    for (const auto& c : cases) {
        ecc200_options options{};
        options.encodation = c.encodation;
        ecc200_symbol* raw = nullptr;
        ASSERT_EQ(ecc200_encode(reinterpret_cast<const unsigned char*>("Datamatrix"), 10, &options, &raw, nullptr),
                  ECC200_OK);
        const CSymbol symbol(raw);
        EXPECT_EQ(ecc200_symbol_rows(symbol.get()), c.side) << c.encodation;
    }
}

TEST(CApi, RefusesRenderValuesTheHeaderForbids)
{
    struct Case {
        const char* name;
        std::function<void(ecc200_render_options&)> set;
        const char* message;
    };
    const Case cases[] = {
        {"scale", [](ecc200_render_options& o) { o.scale = ECC200_MAX_SCALE + 1; },
         "scale: 10001 is out of range (1 to 10000)"},
        {"negative scale", [](ecc200_render_options& o) { o.scale = -1; }, "scale: -1 is out of range (1 to 10000)"},
        {"quiet zone", [](ecc200_render_options& o) { o.quiet_zone = -2; },
         "quiet_zone: -2 is out of range (0 to 10000)"},
        {"format", [](ecc200_render_options& o) { o.format = 5; }, "format: 5 is none of ECC200_PIXELS_*"},
        {"reserved", [](ecc200_render_options& o) { o.reserved[0] = 1; }, "reserved[0]: must be zero, not 1"},
    };
    ecc200_symbol* symbol = nullptr;
    ASSERT_EQ(ecc200_encode(reinterpret_cast<const unsigned char*>("A"), 1, nullptr, &symbol, nullptr), ECC200_OK);
    const CSymbol owned(symbol);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ecc200_render_options options{};
        c.set(options);
        ecc200_image image{};
        ecc200_error error{};
        EXPECT_EQ(ecc200_render_raster(symbol, &options, nullptr, 0, &image, &error), ECC200_INVALID_OPTION);
        EXPECT_STREQ(error.message, c.message);
        std::size_t length = 0;
        EXPECT_EQ(ecc200_render_svg(symbol, &options, nullptr, 0, &length, &error), ECC200_INVALID_OPTION);
        EXPECT_STREQ(error.message, c.message);
    }
}

// Bytes behind ECI 26 are UTF-8, or ECC200_INVALID_TEXT with the library's
// message; text is read back as it went in.
TEST(CApi, TextBehindEci26IsUtf8)
{
    ecc200_options options{};
    options.eci = ECC200_ON;
    options.eci_designator = 26;
    for (const test::Utf8Case& c : test::Utf8Cases()) {
        SCOPED_TRACE(c.name);
        ecc200_symbol* raw = nullptr;
        ecc200_error error{};
        const ecc200_status status = ecc200_encode(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                   c.bytes.size(), &options, &raw, &error);
        const CSymbol symbol(raw);
        if (!c.fault.empty()) {
            EXPECT_EQ(status, ECC200_INVALID_TEXT);
            EXPECT_EQ(error.message, c.fault);
            EXPECT_EQ(symbol, nullptr);
            continue;
        }
        ASSERT_EQ(status, ECC200_OK) << error.message;
        const int rows = ecc200_symbol_rows(symbol.get()), cols = ecc200_symbol_cols(symbol.get());
        std::string modules(static_cast<std::size_t>(rows * cols), '0');
        for (std::size_t i = 0; i < modules.size(); ++i)
            modules[i] = static_cast<char>('0' + ecc200_symbol_modules(symbol.get())[i]);
        const auto read = test::ReadWithZxingFully(test::RenderModules(modules, rows, cols));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->hasEci);
        EXPECT_EQ(read->text, c.bytes);
    }
}

} // namespace
} // namespace ecc200
