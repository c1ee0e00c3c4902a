// The C API (ecc200_c.h): options and errors translated to and from the C++
// API, the symbol behind an opaque handle. Nothing throws out of here.
#include "faces/c/c_api.h"

#include <ecc200/options.h>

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

// The C enums carry the C++ enums' values, and end where they end.
static_assert(static_cast<int>(Dm144Order::Industry) == ECC200_DM144_INDUSTRY &&
              Dm144OrderNames.size() == ECC200_DM144_INDUSTRY + 1);
// Matching the last enumerator and the size of the name table pins both ends of each enum. That is
// what lets TranslateFields cast a checked int straight to the C++ type.
static_assert(static_cast<int>(Shape::Rectangle) == ECC200_SHAPE_RECTANGLE &&
              static_cast<int>(Shape::Any) == ECC200_SHAPE_ANY && ShapeNames.size() == ECC200_SHAPE_ANY + 1);
// ECC200_ENCODATION_DEFAULT (0) is the optimal encoder and
// ECC200_ENCODATION_STANDARD (8) the standard planner, whose C++ enumerator
// is 0: TranslateFields maps those two; every other value is the C++ enum's.
static_assert(static_cast<int>(Encodation::Optimal) == ECC200_ENCODATION_OPTIMAL &&
              static_cast<int>(Encodation::Standard) == 0 && EncodationNames.size() == ECC200_ENCODATION_STANDARD);
// Together with the assertion above, this makes ECC200_ENCODATION_BASE256 one less than
// ECC200_ENCODATION_STANDARD: eight names, so Base256 is 7 and the standard planner takes 8 after
// it.
static_assert(EncodationNames.size() == ECC200_ENCODATION_BASE256 + 1 &&
              SchemeNames.size() == ECC200_SCHEME_BASE256 + 1);
static_assert(static_cast<int>(Encodation::Base256) == ECC200_ENCODATION_BASE256);
static_assert(static_cast<int>(Encodation::Edifact) == ECC200_ENCODATION_EDIFACT);
// ecc200_symbol_segment casts a segment's Scheme to ecc200_scheme unchecked, so the two enums have
// to keep the same numbers.
static_assert(static_cast<int>(Scheme::Base256) == ECC200_SCHEME_BASE256);
static_assert(static_cast<int>(Scheme::Edifact) == ECC200_SCHEME_EDIFACT);
static_assert(MaxInputBytes == ECC200_MAX_INPUT_BYTES);

// ecc200_symbol_segment_eci hands out a segment's eci as it is stored, so the C++ and C values for
// no ECI must be equal.
static_assert(MaxEci == ECC200_MAX_ECI && LargestSymbolSide == ECC200_MAX_SIDE && NoEci == ECC200_NO_ECI);

Error Refused(const std::string& field, const std::string& reason)
{
    return {ErrorCode::InvalidOption, field + ": " + reason};
}

// A size of two fields, {0, 0} for not given; else each side in range. A
// value the header forbids, as every other: ECC200_INVALID_OPTION.
std::optional<Error> CheckSize(const char* fields, int rows, int cols)
{
    // Only the pair 0, 0 means not given. A single zero, as in 0, 24, still goes to checkSize.
    if (rows == 0 && cols == 0)
        return std::nullopt;
    auto bad = Named(fields, checkSize(rows, cols));
    // Named keeps the code of the failed check. It is replaced here so that the caller sees the
    // same status for each forbidden field, while the message keeps checkSize's reason.
    if (bad)
        bad->code = ErrorCode::InvalidOption;
    return bad;
}

// The C++ options of a C struct: every field the header describes, each
// value it forbids refused with the field's name.
Result<EncodeOptions> TranslateFields(const ecc200_options& in)
{
    // Starts from the defaults of EncodeOptions. A switch left at ECC200_DEFAULT keeps what is set
    // here.
    EncodeOptions out;
    struct Switch {
        const char* field;
        int value;
        bool* target;
    };
    // EncodeOptions has no plain on/off field filled from this switch, so it lands in a local. It
    // decides below whether eci_designator is checked and copied at all.
    bool eci = false;
    const Switch switches[] = {
        {"dmre", in.dmre, &out.dmre},
        {"tilde_escapes", in.tilde_escapes, &out.tildeEscapes},
        {"gs1", in.gs1, &out.gs1},
        {"gs1_validation", in.gs1_validation, &out.gs1Validation},
        {"eci", in.eci, &eci},
        {"reader_programming", in.reader_programming, &out.readerProgramming},
        {"macros", in.macros, &out.macros},
        {"gs1_digital_link", in.gs1_digital_link, &out.gs1DigitalLink},
        {"hibc", in.hibc, &out.hibc},
        {"gs_separator", in.gs_separator, &out.gsSeparator},
    };
    // Stops at the first bad switch, in table order. Targets already written do not matter,
    // because out is dropped when an error is returned.
    for (const Switch& s : switches) {
        if (auto bad = CheckSwitch(s.field, s.value))
            return std::move(*bad);
        // ECC200_DEFAULT writes nothing, so the library's own default stands whether it is on or
        // off. ECC200_ON stores true and ECC200_OFF stores false.
        if (s.value != ECC200_DEFAULT)
            *s.target = s.value == ECC200_ON;
    }
    // A nonzero reserved field is refused rather than ignored, so a caller learns at once that it
    // has no effect here.
    if (auto bad = CheckReserved(in.reserved))
        return std::move(*bad);
    // All the checks run while the array is built, and the first problem in this order is the one
    // reported: a bad shape hides a bad encodation. The binary switch is only checked here; IsText
    // reads it later from the C struct, together with the data.
    const std::optional<Error> problems[] = {
        CheckChoice("dm144_order", in.dm144_order, ECC200_DM144_INDUSTRY, "ECC200_DM144_*"),
        CheckChoice("shape", in.shape, ECC200_SHAPE_ANY, "ECC200_SHAPE_*"),
        CheckChoice("encodation", in.encodation, ECC200_ENCODATION_STANDARD, "ECC200_ENCODATION_*"),
        CheckSwitch("binary", in.binary),
        CheckSize("rows, cols", in.rows, in.cols),
        CheckSize("min_rows, min_cols", in.min_rows, in.min_cols),
        eci ? Named("eci_designator", checkInteger(in.eci_designator, EciRange)) : std::nullopt,
    };
    for (const auto& problem : problems)
        if (problem)
            return *problem;
    // These casts rely on the checks above: each value is now known to lie between 0 and the last
    // enumerator.
    out.dm144Order = static_cast<Dm144Order>(in.dm144_order);
    out.shape = static_cast<Shape>(in.shape);
    // The default has to be mapped by hand: casting 0 would select Standard, whose C++ enumerator
    // is 0. So 0 gives Optimal, 8 gives Standard, and 1 to 7 are cast unchanged.
    out.encodation = in.encodation == ECC200_ENCODATION_DEFAULT    ? Encodation::Optimal
                     : in.encodation == ECC200_ENCODATION_STANDARD ? Encodation::Standard
                                                                   : static_cast<Encodation>(in.encodation);
    // A size of 0, 0 is copied too, and stands for not given, as in CheckSize.
    out.size = {in.rows, in.cols};
    out.minSize = {in.min_rows, in.min_cols};
    if (eci)
        out.eci = in.eci_designator;
    return out;
}

} // namespace

// Building the messages and options can allocate, so std::bad_alloc becomes an error value here.
// Any other exception would end the program in std::terminate, because the function is noexcept;
// code added to TranslateFields must not throw one.
Result<EncodeOptions> Translate(const ecc200_options& in) noexcept
{
    try {
        return TranslateFields(in);
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

// Accepts the whole range from 0 to last, so it suits only enums that start at 0 and have no gaps.
// The names argument is used for the message alone.
std::optional<Error> CheckChoice(const char* field, int value, int last, const char* names)
{
    if (value >= 0 && value <= last)
        return std::nullopt;
    return Refused(field, std::to_string(value) + " is none of " + names);
}

// Relies on ECC200_OFF being the highest of the three switch values.
std::optional<Error> CheckSwitch(const char* field, int value)
{
    return CheckChoice(field, value, ECC200_OFF, "ECC200_DEFAULT, ECC200_ON, ECC200_OFF");
}

// Reports the first nonzero entry with its index counted from 0: for 0, 5 the message is
// "reserved[1]: must be zero, not 5".
std::optional<Error> CheckReserved(std::span<const int> reserved)
{
    for (std::size_t i = 0; i < reserved.size(); ++i)
        if (reserved[i] != 0)
            return Refused("reserved[" + std::to_string(i) + "]", "must be zero, not " + std::to_string(reserved[i]));
    return std::nullopt;
}

ecc200_status StatusOf(ErrorCode code) noexcept
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point to
    // an ErrorCode added without a status. A value that matches no case falls through to the
    // internal error below.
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
        return ECC200_INVALID_HIBC;
    case ErrorCode::OutOfMemory:
        return ECC200_OUT_OF_MEMORY;
    case ErrorCode::Internal:
        return ECC200_INTERNAL_ERROR;
    case ErrorCode::InvalidText:
        return ECC200_INVALID_TEXT;
    }
    return ECC200_INTERNAL_ERROR;
}

ecc200_status Report(ecc200_error* error, const Error& failure) noexcept
{
    return Report(error, StatusOf(failure.code), failure.message.c_str());
}

ecc200_status Report(ecc200_error* error, ecc200_status status, const char* message) noexcept
{
    // The caller may pass NULL for error and still gets the status as the return value.
    if (error) {
        error->status = status;
        // A message longer than the field is cut, with one byte kept for the NUL. An empty
        // message, as passed on success, leaves just the NUL and so clears what an earlier call
        // wrote.
        const std::size_t n = std::min(std::strlen(message), sizeof error->message - 1);
        std::memcpy(error->message, message, n);
        error->message[n] = '\0';
    }
    return status;
}

namespace {

// The binary switch of `options` applied to the data (DEFAULT: text when
// valid UTF-8 beyond ASCII).
bool IsText(const ecc200_options& options, const unsigned char* data, size_t length) noexcept
{
    // ECC200_ON gives false for any data, ECC200_OFF gives true even for plain ASCII, and only the
    // default looks at the bytes. NULL data is looked at as an empty view.
    return options.binary == ECC200_OFF ||
           (options.binary == ECC200_DEFAULT &&
            isTextBeyondAscii({reinterpret_cast<const char*>(data), data ? length : 0}));
}

// The C symbol of an encode result, or its error.
ecc200_status Deliver(Result<Symbol>&& result, ecc200_symbol** symbol, ecc200_error* error) noexcept
{
    // On this path *symbol keeps the NULL that both encode functions store before they call.
    if (!result)
        return Report(error, result.error());
    try {
        // The unique_ptr owns the handle until release, so a failed resize below frees it again
        // and *symbol stays NULL.
        std::unique_ptr<ecc200_symbol> made(new ecc200_symbol{std::move(*result), {}});
        // The C++ symbol holds its modules as the characters '0' and '1', while the C API hands
        // out the numbers 0 and 1. The converted copy lives in the handle, so its pointer can be
        // given out without a new allocation per call.
        made->modules.resize(made->symbol.modules.size());
        std::transform(made->symbol.modules.begin(), made->symbol.modules.end(), made->modules.begin(),
                       [](std::uint8_t m) { return static_cast<unsigned char>(m == '1'); });
        *symbol = made.release();
    } catch (const std::bad_alloc&) {
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    }
    return Report(error, ECC200_OK, "");
}

} // namespace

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
    // Comes before the other checks, since *symbol must be set to NULL before anything else can
    // fail. After any failure past this point the caller finds NULL there, not an old handle.
    if (!symbol)
        return Report(error, ECC200_INVALID_ARGUMENT, "no place for the symbol (symbol is NULL)");
    *symbol = nullptr;
    // NULL with length 0 is let through as empty input, and what to make of that is left to
    // encode.
    if (!data && length != 0)
        return Report(error, ECC200_INVALID_ARGUMENT, "data is NULL with a length above 0");
    // A zeroed struct stands for all defaults, so passing NULL options equals passing a
    // zero-initialised one.
    const ecc200_options defaults{};
    const ecc200_options& given = options ? *options : defaults;
    auto translated = ecc200::Translate(given);
    if (!translated)
        return Report(error, translated.error());
    // Set after the translation because it depends on the data as well as on the binary switch.
    translated->text = ecc200::IsText(given, data, length);
    return ecc200::Deliver(ecc200::encode(std::span<const std::uint8_t>(data, length), *translated), symbol, error);
}

ecc200_status ecc200_encode_segments(const ecc200_eci_segment* segments, size_t count, const ecc200_options* options,
                                     ecc200_symbol** symbol, ecc200_error* error)
{
    if (!symbol)
        return Report(error, ECC200_INVALID_ARGUMENT, "no place for the symbol (symbol is NULL)");
    *symbol = nullptr;
    // The upper limit on count also bounds the reserve below, so a wild count is refused before
    // any memory is asked for.
    if (!segments || count == 0 || count > static_cast<size_t>(ECC200_MAX_INPUT_BYTES))
        return Report(error, ECC200_INVALID_ARGUMENT, "segments is NULL, or count is not 1 to ECC200_MAX_INPUT_BYTES");
    const ecc200_options defaults{};
    const ecc200_options& given = options ? *options : defaults;
    const auto translated = ecc200::Translate(given);
    if (!translated)
        return Report(error, translated.error());
    // The vector and the message strings can throw std::bad_alloc, which must not cross the C
    // boundary.
    try {
        std::vector<ecc200::EciSegment> pieces;
        pieces.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const ecc200_eci_segment& s = segments[i];
            // The message counts segments from 1, so index 0 is reported as "segment 1".
            if (!s.data && s.length != 0)
                return Report(error, ECC200_INVALID_ARGUMENT,
                              ("segment " + std::to_string(i + 1) + ": data is NULL with a length above 0").c_str());
            // The text flag is worked out for each segment alone: with the default switch, one
            // call can mix text segments and byte segments.
            pieces.push_back(
                {s.eci, {reinterpret_cast<const char*>(s.data), s.length}, ecc200::IsText(given, s.data, s.length)});
        }
        return ecc200::Deliver(ecc200::encode(pieces, *translated), symbol, error);
    } catch (const std::bad_alloc&) {
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    }
}

int ecc200_symbol_segment_eci(const ecc200_symbol* symbol, size_t index)
{
    // A missing symbol or an index past the end gives the value for no ECI, so loop up to
    // ecc200_symbol_segment_count to tell the cases apart.
    if (!symbol || index >= symbol->symbol.segments.size())
        return ECC200_NO_ECI;
    return symbol->symbol.segments[index].eci;
}

// A name without data, as in a default string_view, becomes an empty string, so the caller does
// not get NULL.
const char* ecc200_character_set(int eci)
{
    // The names are literals of the library's table: each ends in a NUL.
    return ecc200::characterSetName(eci).data() ? ecc200::characterSetName(eci).data() : "";
}

// The handle comes from new in Deliver, so it must be released here and not with ecc200_free.
// Pointers obtained from ecc200_symbol_modules and ecc200_symbol_codewords die with it. NULL is
// allowed.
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

// The array belongs to the symbol and stays valid until ecc200_symbol_free; the caller must not
// free it.
const unsigned char* ecc200_symbol_modules(const ecc200_symbol* symbol)
{
    return symbol ? symbol->modules.data() : nullptr;
}

int ecc200_symbol_dark(const ecc200_symbol* symbol, int row, int col)
{
    // The position is checked before the lookup, so a caller may ask about cells outside the
    // symbol, such as row -1, and gets light.
    if (!symbol || row < 0 || col < 0 || row >= symbol->symbol.rows || col >= symbol->symbol.cols)
        return 0;
    return symbol->symbol.dark(row, col) ? 1 : 0;
}

const unsigned char* ecc200_symbol_codewords(const ecc200_symbol* symbol, size_t* count)
{
    // The count is optional. For a NULL symbol it is set to 0, matching the NULL pointer returned.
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
    // There is no ecc200_error here, so the status is all the caller learns, and *segment is left
    // untouched.
    if (!symbol || !segment || index >= symbol->symbol.segments.size())
        return ECC200_INVALID_ARGUMENT;
    const ecc200::Segment& s = symbol->symbol.segments[index];
    *segment = {static_cast<ecc200_scheme>(s.scheme), s.inputBegin, s.inputEnd, s.codewordBegin, s.codewordEnd};
    return ECC200_OK;
}

// For the buffers the API allocates with std::malloc, such as the file of ecc200_write_alloc. It
// lets the caller release them through the same C runtime that allocated them.
void ecc200_free(void* buffer)
{
    std::free(buffer);
}

} // extern "C"
