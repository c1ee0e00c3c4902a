// The values the C API's header forbids, each refused with the field's name; the data
// profiles' switches and conversions.
// (That every field reaches its EncodeOptions field the three faces' tests
// hold: python/tests/test_faces_encode.py gives the tool, Python and the C
// API the same options and compares their symbols module for module.)
#include "support/test_support.h"
#include "support/utf8_cases.h"
#include <ecc200/ecc200_c.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace ecc200 {
namespace {

// Gives unique_ptr the library's own release call in place of delete. unique_ptr never calls a
// deleter on null, so the null symbol left by a refused encode can be wrapped as well.
struct SymbolDeleter {
    void operator()(ecc200_symbol* symbol) const { ecc200_symbol_free(symbol); }
};
using CSymbol = std::unique_ptr<ecc200_symbol, SymbolDeleter>;

// Every value the header forbids is refused, the field named in the message
// (the part after it the C++ API's own words for the value).
TEST(CApi, RefusesWhatTheHeaderForbids)
{
    // One refused value. The setter runs on zeroed options, so whatever it does not touch stays at
    // its default and the refusal can only come from the fields it names. The message is compared
    // whole.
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
             // One past the top of the range, 999999.
             o.eci_designator = 1000000;
         },
         "eci_designator: 1000000 is out of range (0 to 999999)"},
        {"negative minimum",
         [](ecc200_options& o) {
             // The 5 lies inside 1 to 144, so the negative row count alone makes the pair fail,
             // yet the message names both fields and prints the pair as -1x5.
             o.min_rows = -1;
             o.min_cols = 5;
         },
         "min_rows, min_cols: -1x5 is out of range (rows and columns 1 to 144)"},
        {"half a size",
         [](ecc200_options& o) {
             // Zero in both fields is what zeroed options hold, and those encode in the tests
             // below. Zero beside a 10 is a size given by half, and that is refused.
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
        // Starts as a non-null address that is no symbol, so the null check below shows that the
        // refused call cleared the pointer itself. It must never be dereferenced or freed.
        ecc200_symbol* raw = reinterpret_cast<ecc200_symbol*>(&options);
        ecc200_error error{};
        EXPECT_EQ(ecc200_encode(reinterpret_cast<const unsigned char*>("A"), 1, &options, &raw, &error),
                  ECC200_INVALID_OPTION);
        EXPECT_EQ(raw, nullptr);
        EXPECT_EQ(error.status, ECC200_INVALID_OPTION);
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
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
        // The length 10 counts the letters without the terminator. The last argument is null
        // because a caller may do without the error details.
        ASSERT_EQ(ecc200_encode(reinterpret_cast<const unsigned char*>("Datamatrix"), 10, &options, &raw, nullptr),
                  ECC200_OK);
        const CSymbol symbol(raw);
        // The loop sets no trace, so the encodation is streamed to tell which case failed.
        EXPECT_EQ(ecc200_symbol_rows(symbol.get()), c.side) << c.encodation;
    }
}

// Each bad value goes to both the raster and the SVG call, and both must refuse it in the same
// words, even the pixel format.
TEST(CApi, RefusesRenderValuesTheHeaderForbids)
{
    struct Case {
        const char* name;
        std::function<void(ecc200_render_options&)> set;
        const char* message;
    };
    // In the cases after the two for scale, scale stays 0 and the message expected is about
    // another field. So 0 passes as the default, although the range given for explicit values
    // starts at 1.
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
    // Null options encode with the defaults. One symbol serves all the cases, since only the
    // render options change.
    ASSERT_EQ(ecc200_encode(reinterpret_cast<const unsigned char*>("A"), 1, nullptr, &symbol, nullptr), ECC200_OK);
    // Owns the symbol to the end of the test; the loop goes on using the raw pointer, which stays
    // valid that long.
    const CSymbol owned(symbol);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ecc200_render_options options{};
        c.set(options);
        ecc200_image image{};
        ecc200_error error{};
        // No buffer is handed over, and still the answer must be the bad option.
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
    // Set once for all the cases, which differ only in their bytes.
    ecc200_options options{};
    options.eci = ECC200_ON;
    options.eci_designator = 26;
    for (const test::Utf8Case& c : test::Utf8Cases()) {
        SCOPED_TRACE(c.name);
        ecc200_symbol* raw = nullptr;
        ecc200_error error{};
        const ecc200_status status = ecc200_encode(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                   c.bytes.size(), &options, &raw, &error);
        // Wrapped before the status is looked at, so the symbol is released on every path,
        // including an early return from an ASSERT.
        const CSymbol symbol(raw);
        // A non-empty fault marks bytes that must be refused, and holds the whole message
        // expected.
        if (!c.fault.empty()) {
            EXPECT_EQ(status, ECC200_INVALID_TEXT);
            EXPECT_EQ(error.message, c.fault);
            EXPECT_EQ(symbol, nullptr);
            continue;
        }
        ASSERT_EQ(status, ECC200_OK) << error.message;
        const int rows = ecc200_symbol_rows(symbol.get()), cols = ecc200_symbol_cols(symbol.get());
        // One character a module, row after row: a 14 x 14 symbol gives 196.
        std::string modules(static_cast<std::size_t>(rows * cols), '0');
        // Adding the module to '0' gives '0' or '1', which holds only while modules are stored as
        // 0 and 1.
        for (std::size_t i = 0; i < modules.size(); ++i)
            modules[i] = static_cast<char>('0' + ecc200_symbol_modules(symbol.get())[i]);
        const auto read = test::ReadWithZxingFully(test::RenderModules(modules, rows, cols));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->hasEci);
        EXPECT_EQ(read->text, c.bytes);
    }
}

// Text from the conversion calls goes back through ecc200_free, while symbols have a release
// function of their own.
struct StringDeleter {
    void operator()(char* text) const { ecc200_free(text); }
};
using CString = std::unique_ptr<char, StringDeleter>;

// The data profiles' switches: each symbol read back by both readers as what
// it carries (zxing-cpp with its symbology identifier), each refusal with its
// status and the library's message.
TEST(CApi, DataProfiles)
{
    // The read field depends on status: the bytes both readers must return for ECC200_OK, the
    // error message otherwise. The identifier matters only for symbols that are read back, and
    // just the GS1 case replaces its default.
    struct Case {
        const char* name;
        std::function<void(ecc200_options&)> set;
        std::string data;
        ecc200_status status;
        std::string read; // the readers' bytes, or the message
        const char* identifier = "]d1";
    };
    const Case cases[] = {
        {"digital link", [](ecc200_options& o) { o.gs1_digital_link = ECC200_ON; },
         "https://id.gs1.org/01/09506000134352/10/ABC123?17=201225", ECC200_OK,
         "https://id.gs1.org/01/09506000134352/10/ABC123?17=201225"},
        {"hibc", [](ecc200_options& o) { o.hibc = ECC200_ON; }, "A123BJC5D6E71/$$52001510X3", ECC200_OK,
         "+A123BJC5D6E71/$$52001510X3C"},
        {"gs separator",
         [](ecc200_options& o) {
             // Batch (10) varies in length, so the separator 0x1d must end ABC before (21); the
             // fixed-length (01) needs none. The expected literal is split after \x1d because a
             // hex escape takes in every hex digit that follows, and would swallow 21123.
             o.gs1 = ECC200_ON;
             o.gs_separator = ECC200_ON;
         },
         "[01]09506000134352[10]ABC[21]123", ECC200_OK,
         "0109506000134352"
         "10ABC\x1d"
         "21123",
         "]d2"},
        {"digital link check digit", [](ecc200_options& o) { o.gs1_digital_link = ECC200_ON; },
         "https://id.gs1.org/01/09506000134353", ECC200_INVALID_GS1,
         "primary key (01) GTIN: check digit should be 2, not 3 (character 36)"},
        {"hibc unit of measure", [](ecc200_options& o) { o.hibc = ECC200_ON; }, "A123BJC5D6E7X", ECC200_INVALID_HIBC,
         "unit of measure: 'X' is not a digit (character 13)"},
        {"separator without gs1", [](ecc200_options& o) { o.gs_separator = ECC200_ON; }, "ABC", ECC200_INVALID_OPTION,
         "the GS separator is for GS1 data only"},
        {"hibc switch", [](ecc200_options& o) { o.hibc = 3; }, "A123BJC5D6E71", ECC200_INVALID_OPTION,
         "hibc: 3 is none of ECC200_DEFAULT, ECC200_ON, ECC200_OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ecc200_options options{};
        c.set(options);
        ecc200_symbol* symbol = nullptr;
        ecc200_error error{};
        ASSERT_EQ(ecc200_encode(reinterpret_cast<const unsigned char*>(c.data.data()), c.data.size(), &options, &symbol,
                                &error),
                  c.status);
        const CSymbol owned(symbol);
        if (c.status != ECC200_OK) {
            EXPECT_EQ(error.message, c.read);
            continue;
        }
        std::string pattern;
        const int rows = ecc200_symbol_rows(symbol), cols = ecc200_symbol_cols(symbol);
        // Any non-zero module counts as dark here.
        for (int i = 0; i < rows * cols; ++i)
            pattern += ecc200_symbol_modules(symbol)[i] ? '1' : '0';
        const test::GreyImage image = test::RenderModules(pattern, rows, cols);
        const auto z = test::ReadWithZxingFully(image);
        ASSERT_TRUE(z);
        EXPECT_EQ(z->bytes, c.read);
        EXPECT_EQ(z->symbologyIdentifier, c.identifier);
        // The flag is true only for the identifier "]d2", so this reader is told when the symbol
        // carries GS1 data.
        EXPECT_EQ(test::ReadWithDmtx(image, std::strcmp(c.identifier, "]d2") == 0), c.read);
    }
}

// The conversions: element strings to a URI (tilde escapes as the options
// say) and back, the HIBC message; each refusal with its status and reason.
TEST(CApi, DataProfileConversions)
{
    // The lambdas below capture nothing and so convert to this plain function pointer, which lets
    // one loop drive three calls with different parameters. For a refusal, an empty result means
    // that only the presence of a message is checked.
    struct Case {
        const char* name;
        ecc200_status (*convert)(const std::string& data, char** result, std::size_t* size, ecc200_error* error);
        std::string data;
        ecc200_status status;
        std::string result; // or the message
    };
    // With tilde escapes on, ~047 is the character with decimal code 47, a slash. So ABC~0471
    // becomes ABC/1 and stands in the URI as ABC%2F1. The key (01) moves to the front, (10)
    // follows in the path and (17) goes to the query, whatever the input order.
    const auto toUri = [](const std::string& data, char** result, std::size_t* size, ecc200_error* error) {
        ecc200_options options{};
        options.tilde_escapes = ECC200_ON;
        return ecc200_gs1_digital_link_uri(data.data(), data.size(), "https://example.com/", &options, result, size,
                                           error);
    };
    // Elements come back in the URI's order, path before query, in square brackets and with %2F
    // decoded to a slash.
    const auto fromUri = [](const std::string& data, char** result, std::size_t* size, ecc200_error* error) {
        return ecc200_gs1_digital_link_elements(data.data(), data.size(), result, size, error);
    };
    // The call adds the leading + and a check character, the sum of the character values modulo
    // 43. For +/ACMRN12345 the sum is 190, which leaves 18, the letter I.
    const auto hibc = [](const std::string& data, char** result, std::size_t* size, ecc200_error* error) {
        return ecc200_hibc_message(data.data(), data.size(), nullptr, result, size, error);
    };
    const Case cases[] = {
        {"to uri", toUri, "(17)201225(10)ABC~0471(01)09520123456788", ECC200_OK,
         "https://example.com/01/09520123456788/10/ABC%2F1?17=201225"},
        {"from uri", fromUri, "https://example.com/01/09520123456788/10/ABC%2F1?17=201225", ECC200_OK,
         "[01]09520123456788[10]ABC/1[17]201225"},
        {"hibc", hibc, "/ACMRN12345", ECC200_OK, "+/ACMRN12345I"},
        {"to uri without a key", toUri, "[10]ABC", ECC200_INVALID_GS1, ""},
        {"from a uri with a bad date", fromUri, "https://example.com/01/09520123456788?17=201335", ECC200_INVALID_GS1,
         ""},
        {"bad hibc", hibc, "A123BJC5D6E7X", ECC200_INVALID_HIBC, "unit of measure: 'X' is not a digit (character 13)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points at itself, just to be non-null: the null check after a refusal then shows that
        // the call cleared it.
        char* result = reinterpret_cast<char*>(&result);
        // 99 is the length of none of the expected results, so a size left unwritten would show.
        std::size_t size = 99;
        ecc200_error error{};
        ASSERT_EQ(c.convert(c.data, &result, &size, &error), c.status) << error.message;
        // Takes ownership before the status is examined, so both the refusal path and the normal
        // one release the text.
        const CString owned(result);
        if (c.status != ECC200_OK) {
            EXPECT_EQ(result, nullptr);
            EXPECT_NE(error.message[0], '\0');
            if (!c.result.empty()) {
                EXPECT_EQ(error.message, c.result);
            }
            continue;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result, c.result);
        // The size leaves out the terminator: 13 for +/ACMRN12345I.
        EXPECT_EQ(size, c.result.size());
    }
    ecc200_error error{};
    // Null options are accepted in the conversion above, so what is refused here is having nowhere
    // to put the result.
    EXPECT_EQ(ecc200_hibc_message("A", 1, nullptr, nullptr, nullptr, &error), ECC200_INVALID_ARGUMENT);
    char* result = nullptr;
    // The data is sound, 18 characters with the brackets; the null third argument stands where
    // toUri passes the start of the URI.
    EXPECT_EQ(ecc200_gs1_digital_link_uri("[01]09520123456788", 18, nullptr, nullptr, &result, nullptr, &error),
              ECC200_INVALID_ARGUMENT);
    EXPECT_EQ(result, nullptr);
}

} // namespace
} // namespace ecc200
