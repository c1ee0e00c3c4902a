// The functions the WebAssembly module exports to its JavaScript (web/js/):
// plain C calls on linear memory, no exception crossing. JavaScript writes
// its input into the scratch room (ecc200_scratch), calls, reads the outcome
// through one record of ints (ecc200_outcome_record) and frees it: a call is
// three crossings whatever it returns.
//
// Encoding: the data (bytes; text arrives as UTF-8 with `text` set), the
// options as "name=value" lines (web/src/options.h); an outcome of symbols.
// Drawing: a symbol's modules (0/1 bytes) and the layout options; an outcome
// of the file's bytes.
#include "web/src/options.h"

#include <ecc200/ecc200.h>
#include <ecc200/options.h>
#include <ecc200/output.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#define ECC200_WASM_EXPORT(name) extern "C" __attribute__((export_name(#name))) // NOLINT

namespace ecc200::web {

namespace {

struct Outcome {
    Error error;
    std::vector<Symbol> symbols;
    std::string bytes;       // a drawing
    std::vector<int> record; // what JavaScript reads: see ecc200_outcome_record
};

Outcome* Failed(Error error)
{
    auto* outcome = new (std::nothrow) Outcome;
    if (outcome)
        outcome->error = std::move(error);
    return outcome;
}

std::string_view View(const char* data, int size)
{
    return {data, size > 0 ? static_cast<std::size_t>(size) : 0};
}

// A string is text (EncodeOptions::text): ISO-8859-1 without a designator,
// the ECI sets of the smallest symbol, or the set of the options' ECI.
EncodeOptions ForData(EncodeOptions options, std::string_view, bool text)
{
    options.text = text;
    return options;
}

Outcome* Of(Result<std::vector<Symbol>> result)
{
    if (!result)
        return Failed(result.error());
    auto* outcome = new (std::nothrow) Outcome;
    if (!outcome)
        return nullptr;
    try {
        outcome->symbols = std::move(*result);
    } catch (const std::bad_alloc&) {
        outcome->error = {ErrorCode::OutOfMemory, "out of memory"};
    }
    return outcome;
}

Outcome* Of(Result<Symbol> result)
{
    if (!result)
        return Failed(result.error());
    try {
        std::vector<Symbol> one;
        one.push_back(std::move(*result));
        return Of(Result<std::vector<Symbol>>(std::move(one)));
    } catch (const std::bad_alloc&) {
        return Failed({ErrorCode::OutOfMemory, "out of memory"});
    }
}

// A linear memory address, as JavaScript reads it from an Int32Array.
int Address(const void* p)
{
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(p));
}

constexpr std::size_t RecordHead = 3;    // error code, message, symbols
constexpr std::size_t SymbolFields = 15; // AddSymbol's
constexpr std::size_t SegmentsField = 14;
constexpr std::size_t SegmentFields = 5;

// A symbol's fields, then where its modules (0/1 bytes, made so in place),
// codewords and segments are; the segments' place is filled in by Record.
void AddSymbol(std::vector<int>& record, Symbol& s)
{
    for (std::uint8_t& m : s.modules)
        m &= 1; // '0'/'1' to 0/1
    record.insert(record.end(), {s.rows, s.cols, s.dmre ? 1 : 0, s.regions.rows, s.regions.cols, s.regionSize.rows,
                                 s.regionSize.cols, s.dataCodewords, s.usedDataCodewords, s.blocks,
                                 static_cast<int>(s.codewords.size()), static_cast<int>(s.segments.size()),
                                 Address(s.modules.data()), Address(s.codewords.data()), 0});
}

// The record of an outcome, made once and kept in it: the error code (0:
// none), the address of the message, the count of symbols; for each symbol
// SymbolFields ints (AddSymbol); a drawing's address and size after a count
// of 0; then each symbol's segments, five ints each (scheme, input begin and
// end, codeword begin and end). Null when memory runs out.
const int* Record(Outcome* o)
{
    if (!o)
        return nullptr;
    if (!o->record.empty())
        return o->record.data();
    try {
        std::size_t size = RecordHead + 2;
        for (const Symbol& s : o->symbols)
            size += SymbolFields + SegmentFields * s.segments.size();
        std::vector<int> record;
        record.reserve(size); // one allocation
        record.insert(record.end(), {static_cast<int>(o->error.code), Address(o->error.message.c_str()),
                                     static_cast<int>(o->symbols.size())});
        for (Symbol& s : o->symbols)
            AddSymbol(record, s);
        if (o->symbols.empty())
            record.insert(record.end(), {Address(o->bytes.data()), static_cast<int>(o->bytes.size())});
        for (std::size_t k = 0; k < o->symbols.size(); ++k) {
            record[RecordHead + k * SymbolFields + SegmentsField] = Address(record.data() + record.size());
            for (const Segment& g : o->symbols[k].segments)
                record.insert(record.end(),
                              {static_cast<int>(g.scheme), g.inputBegin, g.inputEnd, g.codewordBegin, g.codewordEnd});
        }
        o->record = std::move(record); // the same buffer: the addresses hold (reserved, never moved)
        return o->record.data();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

} // namespace ecc200::web

using namespace ecc200;
using namespace ecc200::web;

// Room of at least `size` bytes for a call's input, kept from call to call
// (JavaScript writes the data and the options there, then calls); null when
// memory runs out. Its address changes only when it grows.
ECC200_WASM_EXPORT(ecc200_scratch) void* ecc200_scratch(int size)
{
    static std::vector<char> room;
    try {
        if (size > 0 && static_cast<std::size_t>(size) > room.size())
            room.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return room.data();
}

// mode 0: encode(data); 1: encodeStructuredAppend(data); 2: the data are
// segments, `eciList` holding count pairs (ECI, length) in order.
ECC200_WASM_EXPORT(ecc200_encode)
Outcome* ecc200_encode(const char* data, int size, int text, const char* options, int optionsSize, int mode,
                       const int* eciList, int count)
{
    const auto read = ReadOptions(View(options, optionsSize));
    if (!read)
        return Failed(read.error());
    const std::string_view bytes = View(data, size);
    const EncodeOptions o = ForData(read->encode, bytes, text != 0);
    if (mode == 1)
        return Of(encodeStructuredAppend(bytes, o, read->append));
    if (mode != 2)
        return Of(encode(bytes, o));
    try {
        std::vector<EciSegment> segments;
        std::size_t at = 0;
        for (int k = 0; k < count; ++k) {
            const auto length = static_cast<std::size_t>(eciList[2 * k + 1]);
            if (length > bytes.size() - at)
                return Failed({ErrorCode::InvalidOption, "the segments are longer than the data"});
            segments.push_back({eciList[2 * k], bytes.substr(at, length)});
            at += length;
        }
        return Of(encode(segments, read->encode));
    } catch (const std::bad_alloc&) {
        return Failed({ErrorCode::OutOfMemory, "out of memory"});
    }
}

ECC200_WASM_EXPORT(ecc200_outcome_free) void ecc200_outcome_free(Outcome* outcome)
{
    delete outcome;
}

// The outcome's record (Record above).
ECC200_WASM_EXPORT(ecc200_outcome_record) const int* ecc200_outcome_record(Outcome* o)
{
    return Record(o);
}

// The library's names (<ecc200/options.h>) of an error code and of a
// scheme, as C strings ("" for a value outside the enum).
ECC200_WASM_EXPORT(ecc200_error_name) const char* ecc200_error_name(int code)
{
    return nameOf(static_cast<ErrorCode>(code)).data();
}

ECC200_WASM_EXPORT(ecc200_scheme_name) const char* ecc200_scheme_name(int scheme)
{
    return nameOf(static_cast<Scheme>(scheme)).data();
}

// format: 0 SVG, 1 EPS, 2 PDF, 3 PNG. The modules are rows x cols bytes, 1
// (or '1') dark, as a symbol of the encoder has them.
ECC200_WASM_EXPORT(ecc200_draw)
Outcome* ecc200_draw(int format, int rows, int cols, const std::uint8_t* modules, const char* options,
                     int optionsSize)
{
    const auto read = ReadOptions(View(options, optionsSize));
    if (!read)
        return Failed(read.error());
    if (const auto size = checkSize(rows, cols); !size)
        return Failed(size.error());
    try {
        Symbol symbol;
        symbol.rows = rows;
        symbol.cols = cols;
        symbol.modules.assign(modules, modules + static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        const OutputOptions& page = read->output;
        Result<std::string> drawn = format == 0   ? svg(symbol, page)
                                    : format == 1 ? eps(symbol, page)
                                    : format == 2 ? pdf(symbol, page)
                                                  : png(symbol, page);
        if (!drawn)
            return Failed(drawn.error());
        auto* outcome = new Outcome;
        outcome->bytes = std::move(*drawn);
        return outcome;
    } catch (const std::bad_alloc&) {
        return Failed({ErrorCode::OutOfMemory, "out of memory"});
    }
}
