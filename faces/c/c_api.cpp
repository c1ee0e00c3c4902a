// The C API (ecc200_c.h): options and errors translated to and from the C++
// API, the symbol behind an opaque handle. Nothing throws out of here.
#include "faces/c/c_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace ecc200 {

namespace {

// The C enums carry the C++ enums' values.
static_assert(static_cast<int>(Shape::Any) == ECC200_SHAPE_ANY);
static_assert(static_cast<int>(Encodation::Base256) == ECC200_ENCODATION_BASE256);
static_assert(static_cast<int>(Encodation::Edifact) == ECC200_ENCODATION_EDIFACT);
static_assert(static_cast<int>(Scheme::Base256) == ECC200_SCHEME_BASE256);
static_assert(static_cast<int>(Scheme::Edifact) == ECC200_SCHEME_EDIFACT);
static_assert(MaxInputBytes == ECC200_MAX_INPUT_BYTES);

bool InRange(int value, int last)
{
    return value >= 0 && value <= last;
}

// A switch onto a C++ default: ON / OFF set it, DEFAULT leaves it.
bool Switch(int value, bool& field)
{
    if (value == ECC200_ON)
        field = true;
    else if (value == ECC200_OFF)
        field = false;
    return InRange(value, ECC200_OFF);
}

// The C++ options of a C struct, or the reason it names none.
std::optional<EncodeOptions> Translate(const ecc200_options& in, const char*& reason)
{
    EncodeOptions out;
    reason = nullptr;
    if (!InRange(in.dm144_order, ECC200_DM144_INDUSTRY))
        reason = "dm144_order is none of ECC200_DM144_*";
    else if (!InRange(in.shape, ECC200_SHAPE_ANY))
        reason = "shape is none of ECC200_SHAPE_*";
    else if (!InRange(in.encodation, ECC200_ENCODATION_BASE256))
        reason = "encodation is none of ECC200_ENCODATION_*";
    else if (!Switch(in.dmre, out.dmre) || !Switch(in.tilde_escapes, out.tildeEscapes) || !Switch(in.gs1, out.gs1) ||
             !Switch(in.gs1_validation, out.gs1Validation) || !Switch(in.reader_programming, out.readerProgramming) ||
             !Switch(in.macros, out.macros) || !InRange(in.eci, ECC200_OFF))
        reason = "a switch is none of ECC200_DEFAULT, ECC200_ON, ECC200_OFF";
    else if (std::any_of(std::begin(in.reserved), std::end(in.reserved), [](int v) { return v != 0; }))
        reason = "reserved fields must be zero";
    if (reason)
        return std::nullopt;
    out.dm144Order = in.dm144_order == ECC200_DM144_INDUSTRY ? Dm144Order::Industry : Dm144Order::Iso;
    out.shape = static_cast<Shape>(in.shape);
    out.encodation = static_cast<Encodation>(in.encodation);
    out.size = {in.rows, in.cols};
    out.minSize = {in.min_rows, in.min_cols};
    if (in.eci == ECC200_ON)
        out.eci = in.eci_designator;
    return out;
}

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
    case ErrorCode::InvalidHibc: // no C option asks for HIBC data yet
        return ECC200_INVALID_OPTION;
    case ErrorCode::OutOfMemory:
        return ECC200_OUT_OF_MEMORY;
    }
    return ECC200_INVALID_OPTION;
}

} // namespace

ecc200_status Report(ecc200_error* error, const Error& failure) noexcept
{
    return Report(error, StatusOf(failure.code), failure.message.c_str());
}

ecc200_status Report(ecc200_error* error, ecc200_status status, const char* message) noexcept
{
    if (error) {
        error->status = status;
        const std::size_t n = std::min(std::strlen(message), sizeof error->message - 1);
        std::memcpy(error->message, message, n);
        error->message[n] = '\0';
    }
    return status;
}

} // namespace ecc200

using ecc200::Report;

extern "C" {

const char* ecc200_version(void)
{
    return ECC200_VERSION_STRING;
}

int ecc200_version_number(void)
{
    return ECC200_VERSION;
}

ecc200_status ecc200_encode(const unsigned char* data, size_t length, const ecc200_options* options,
                            ecc200_symbol** symbol, ecc200_error* error)
{
    if (!symbol)
        return Report(error, ECC200_INVALID_ARGUMENT, "no place for the symbol (symbol is NULL)");
    *symbol = nullptr;
    if (!data && length != 0)
        return Report(error, ECC200_INVALID_ARGUMENT, "data is NULL with a length above 0");
    const ecc200_options defaults{};
    const char* reason = nullptr;
    const auto translated = ecc200::Translate(options ? *options : defaults, reason);
    if (!translated)
        return Report(error, ECC200_INVALID_OPTION, reason);
    auto result = ecc200::encode(std::span<const std::uint8_t>(data, length), *translated);
    if (!result)
        return Report(error, result.error());
    try {
        std::unique_ptr<ecc200_symbol> made(new ecc200_symbol{std::move(*result), {}});
        made->modules.resize(made->symbol.modules.size());
        std::transform(made->symbol.modules.begin(), made->symbol.modules.end(), made->modules.begin(),
                       [](std::uint8_t m) { return static_cast<unsigned char>(m == '1'); });
        *symbol = made.release();
    } catch (const std::bad_alloc&) {
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    }
    return Report(error, ECC200_OK, "");
}

void ecc200_symbol_free(ecc200_symbol* symbol)
{
    delete symbol;
}

int ecc200_symbol_rows(const ecc200_symbol* symbol)
{
    return symbol ? symbol->symbol.rows : 0;
}

int ecc200_symbol_cols(const ecc200_symbol* symbol)
{
    return symbol ? symbol->symbol.cols : 0;
}

const unsigned char* ecc200_symbol_modules(const ecc200_symbol* symbol)
{
    return symbol ? symbol->modules.data() : nullptr;
}

int ecc200_symbol_dark(const ecc200_symbol* symbol, int row, int col)
{
    if (!symbol || row < 0 || col < 0 || row >= symbol->symbol.rows || col >= symbol->symbol.cols)
        return 0;
    return symbol->symbol.dark(row, col) ? 1 : 0;
}

const unsigned char* ecc200_symbol_codewords(const ecc200_symbol* symbol, size_t* count)
{
    if (count)
        *count = symbol ? symbol->symbol.codewords.size() : 0;
    return symbol ? symbol->symbol.codewords.data() : nullptr;
}

int ecc200_symbol_data_codewords(const ecc200_symbol* symbol)
{
    return symbol ? symbol->symbol.dataCodewords : 0;
}

int ecc200_symbol_used_data_codewords(const ecc200_symbol* symbol)
{
    return symbol ? symbol->symbol.usedDataCodewords : 0;
}

int ecc200_symbol_blocks(const ecc200_symbol* symbol)
{
    return symbol ? symbol->symbol.blocks : 0;
}

size_t ecc200_symbol_segment_count(const ecc200_symbol* symbol)
{
    return symbol ? symbol->symbol.segments.size() : 0;
}

ecc200_status ecc200_symbol_segment(const ecc200_symbol* symbol, size_t index, ecc200_segment* segment)
{
    if (!symbol || !segment || index >= symbol->symbol.segments.size())
        return ECC200_INVALID_ARGUMENT;
    const ecc200::Segment& s = symbol->symbol.segments[index];
    *segment = {static_cast<ecc200_scheme>(s.scheme), s.inputBegin, s.inputEnd, s.codewordBegin, s.codewordEnd};
    return ECC200_OK;
}

void ecc200_free(void* buffer)
{
    std::free(buffer);
}

} // extern "C"
