// The C API's options against the C++ API's: each field of ecc200_options
// reaches its EncodeOptions field, so the C call and the C++ call with the
// same options give the same symbol, or the same status and message. Options
// this build has not implemented yet are refused the same way on both sides.
#include <ecc200/ecc200.h>
#include <ecc200/ecc200_c.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecc200 {
namespace {

struct SymbolDeleter {
    void operator()(ecc200_symbol* symbol) const { ecc200_symbol_free(symbol); }
};
using CSymbol = std::unique_ptr<ecc200_symbol, SymbolDeleter>;

ecc200_status StatusOf(ErrorCode code)
{
    switch (code) {
    case ErrorCode::None:
        return ECC200_OK;
    case ErrorCode::InputTooLong:
        return ECC200_INPUT_TOO_LONG;
    case ErrorCode::DataTooLong:
        return ECC200_DATA_TOO_LONG;
    case ErrorCode::InvalidSize:
        return ECC200_INVALID_SIZE;
    case ErrorCode::InvalidOption:
        return ECC200_INVALID_OPTION;
    case ErrorCode::InvalidGs1:
        return ECC200_INVALID_GS1;
    case ErrorCode::InvalidHibc:
        return ECC200_INVALID_OPTION;
    case ErrorCode::OutOfMemory:
        return ECC200_OUT_OF_MEMORY;
    }
    return ECC200_OUT_OF_MEMORY;
}

// The C symbol's contents are the C++ symbol's.
void ExpectSameSymbol(const ecc200_symbol* c, const Symbol& cpp)
{
    ASSERT_EQ(ecc200_symbol_rows(c), cpp.rows);
    ASSERT_EQ(ecc200_symbol_cols(c), cpp.cols);
    const unsigned char* modules = ecc200_symbol_modules(c);
    std::string pattern;
    for (std::size_t i = 0; i < cpp.modules.size(); ++i)
        pattern += modules[i] ? '1' : '0';
    EXPECT_EQ(pattern, cpp.bitPattern());
    std::size_t count = 0;
    const unsigned char* codewords = ecc200_symbol_codewords(c, &count);
    EXPECT_EQ(std::vector<std::uint8_t>(codewords, codewords + count), cpp.codewords);
    EXPECT_EQ(ecc200_symbol_data_codewords(c), cpp.dataCodewords);
    EXPECT_EQ(ecc200_symbol_used_data_codewords(c), cpp.usedDataCodewords);
    EXPECT_EQ(ecc200_symbol_blocks(c), cpp.blocks);
    ASSERT_EQ(ecc200_symbol_segment_count(c), cpp.segments.size());
    for (std::size_t i = 0; i < cpp.segments.size(); ++i) {
        ecc200_segment segment{};
        ASSERT_EQ(ecc200_symbol_segment(c, i, &segment), ECC200_OK);
        const Segment& s = cpp.segments[i];
        EXPECT_EQ(static_cast<int>(segment.scheme), static_cast<int>(s.scheme));
        EXPECT_EQ(segment.input_begin, s.inputBegin);
        EXPECT_EQ(segment.input_end, s.inputEnd);
        EXPECT_EQ(segment.codeword_begin, s.codewordBegin);
        EXPECT_EQ(segment.codeword_end, s.codewordEnd);
    }
}

TEST(CApi, EveryOptionReachesTheCppApi)
{
    struct Case {
        const char* name;
        std::function<void(ecc200_options&)> c;
        std::function<void(EncodeOptions&)> cpp;
    };
    const Case cases[] = {
        {"defaults", [](ecc200_options&) {}, [](EncodeOptions&) {}},
        {"industry order", [](ecc200_options& o) { o.dm144_order = ECC200_DM144_INDUSTRY; },
         [](EncodeOptions& o) { o.dm144Order = Dm144Order::Industry; }},
        {"rectangle", [](ecc200_options& o) { o.shape = ECC200_SHAPE_RECTANGLE; },
         [](EncodeOptions& o) { o.shape = Shape::Rectangle; }},
        {"any shape", [](ecc200_options& o) { o.shape = ECC200_SHAPE_ANY; },
         [](EncodeOptions& o) { o.shape = Shape::Any; }},
        {"dmre rectangles",
         [](ecc200_options& o) {
             o.shape = ECC200_SHAPE_RECTANGLE;
             o.dmre = ECC200_ON;
         },
         [](EncodeOptions& o) {
             o.shape = Shape::Rectangle;
             o.dmre = true;
         }},
        {"dmre off", [](ecc200_options& o) { o.dmre = ECC200_OFF; }, [](EncodeOptions& o) { o.dmre = false; }},
        {"exact size",
         [](ecc200_options& o) {
             o.rows = 16;
             o.cols = 48;
         },
         [](EncodeOptions& o) {
             o.size = {16, 48};
         }},
        {"exact DMRE size",
         [](ecc200_options& o) {
             o.rows = 8;
             o.cols = 48;
             o.dmre = ECC200_ON;
         },
         [](EncodeOptions& o) {
             o.size = {8, 48};
             o.dmre = true;
         }},
        {"minimum size",
         [](ecc200_options& o) {
             o.shape = ECC200_SHAPE_ANY;
             o.min_rows = 12;
             o.min_cols = 36;
         },
         [](EncodeOptions& o) {
             o.shape = Shape::Any;
             o.minSize = {12, 36};
         }},
        {"size and minimum size",
         [](ecc200_options& o) {
             o.rows = o.cols = 24;
             o.min_rows = o.min_cols = 20;
         },
         [](EncodeOptions& o) {
             o.size = {24, 24};
             o.minSize = {20, 20};
         }},
        {"size not in the table",
         [](ecc200_options& o) {
             o.rows = 13;
             o.cols = 13;
         },
         [](EncodeOptions& o) {
             o.size = {13, 13};
         }},
        {"optimal", [](ecc200_options& o) { o.encodation = ECC200_ENCODATION_OPTIMAL; },
         [](EncodeOptions& o) { o.encodation = Encodation::Optimal; }},
        {"ascii", [](ecc200_options& o) { o.encodation = ECC200_ENCODATION_ASCII; },
         [](EncodeOptions& o) { o.encodation = Encodation::Ascii; }},
        {"c40", [](ecc200_options& o) { o.encodation = ECC200_ENCODATION_C40; },
         [](EncodeOptions& o) { o.encodation = Encodation::C40; }},
        {"text", [](ecc200_options& o) { o.encodation = ECC200_ENCODATION_TEXT; },
         [](EncodeOptions& o) { o.encodation = Encodation::Text; }},
        {"x12", [](ecc200_options& o) { o.encodation = ECC200_ENCODATION_X12; },
         [](EncodeOptions& o) { o.encodation = Encodation::X12; }},
        {"edifact", [](ecc200_options& o) { o.encodation = ECC200_ENCODATION_EDIFACT; },
         [](EncodeOptions& o) { o.encodation = Encodation::Edifact; }},
        {"base256", [](ecc200_options& o) { o.encodation = ECC200_ENCODATION_BASE256; },
         [](EncodeOptions& o) { o.encodation = Encodation::Base256; }},
        {"no tilde escapes", [](ecc200_options& o) { o.tilde_escapes = ECC200_OFF; },
         [](EncodeOptions& o) { o.tildeEscapes = false; }},
        {"tilde escapes on", [](ecc200_options& o) { o.tilde_escapes = ECC200_ON; },
         [](EncodeOptions& o) { o.tildeEscapes = true; }},
        {"gs1", [](ecc200_options& o) { o.gs1 = ECC200_ON; }, [](EncodeOptions& o) { o.gs1 = true; }},
        {"gs1 unchecked",
         [](ecc200_options& o) {
             o.gs1 = ECC200_ON;
             o.gs1_validation = ECC200_OFF;
         },
         [](EncodeOptions& o) {
             o.gs1 = true;
             o.gs1Validation = false;
         }},
        {"eci 3",
         [](ecc200_options& o) {
             o.eci = ECC200_ON;
             o.eci_designator = 3;
         },
         [](EncodeOptions& o) { o.eci = 3; }},
        {"eci 0", [](ecc200_options& o) { o.eci = ECC200_ON; }, [](EncodeOptions& o) { o.eci = 0; }},
        {"eci out of range",
         [](ecc200_options& o) {
             o.eci = ECC200_ON;
             o.eci_designator = 1000000;
         },
         [](EncodeOptions& o) { o.eci = 1000000; }},
        {"designator without eci", [](ecc200_options& o) { o.eci_designator = 26; }, [](EncodeOptions&) {}},
        {"eci off",
         [](ecc200_options& o) {
             o.eci = ECC200_OFF;
             o.eci_designator = 26;
         },
         [](EncodeOptions&) {}},
        {"reader programming", [](ecc200_options& o) { o.reader_programming = ECC200_ON; },
         [](EncodeOptions& o) { o.readerProgramming = true; }},
        {"no macros", [](ecc200_options& o) { o.macros = ECC200_OFF; }, [](EncodeOptions& o) { o.macros = false; }},
    };
    const std::string inputs[] = {
        "ABC123 abc",
        "[)>\x1e"
        "05\x1d"
        "0104012345123452\x1e\x04",
        "01040123451234521719050810ABC123",
        std::string(3116, '7'),
        "\xe9t\xe9 ~126 \x80\xff",
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ecc200_options cOptions{};
        c.c(cOptions);
        EncodeOptions cppOptions;
        c.cpp(cppOptions);
        for (const std::string& input : inputs) {
            SCOPED_TRACE(input.size());
            const auto expected = encode(input, cppOptions);
            ecc200_symbol* raw = nullptr;
            ecc200_error error{};
            const ecc200_status status = ecc200_encode(reinterpret_cast<const unsigned char*>(input.data()),
                                                       input.size(), &cOptions, &raw, &error);
            const CSymbol symbol(raw);
            EXPECT_EQ(error.status, status);
            if (!expected) {
                EXPECT_EQ(status, StatusOf(expected.error().code));
                EXPECT_EQ(std::string(error.message), expected.error().message.substr(0, ECC200_MESSAGE_SIZE - 1));
                EXPECT_EQ(symbol, nullptr);
                continue;
            }
            ASSERT_EQ(status, ECC200_OK) << error.message;
            EXPECT_STREQ(error.message, "");
            ExpectSameSymbol(symbol.get(), *expected);
        }
    }
}

} // namespace
} // namespace ecc200
