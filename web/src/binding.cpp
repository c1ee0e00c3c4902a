// The functions the WebAssembly module exports to its JavaScript (web/js/):
// plain C calls on linear memory, no exception crossing. JavaScript allocates
// the input with ecc200_alloc, calls, reads the outcome through its accessors
// and frees it; every outcome holds its error (code, message) or its result.
//
// Encoding: the data (bytes; text arrives as UTF-8 with `text` set), the
// options as "name=value" lines (web/src/options.h); an outcome of symbols.
// Drawing: a symbol's modules (0/1 bytes) and the layout options; an outcome
// of the file's bytes.
#include "web/src/options.h"
#include "output/png.h"

#include <ecc200/ecc200.h>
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
    std::vector<int> segments; // per segment of symbol 0: scheme, input begin and end, codeword begin and end
    std::string bytes;         // a drawing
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

// Text beyond ASCII is UTF-8: ECI 26 unless the options name one.
EncodeOptions ForData(EncodeOptions options, std::string_view data, bool text)
{
    if (!text || options.eci != NoEci)
        return options;
    for (const char c : data)
        if (static_cast<unsigned char>(c) >= 0x80) {
            options.eci = EciUtf8;
            break;
        }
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

const Symbol* SymbolAt(const Outcome* o, int index)
{
    if (!o || index < 0 || static_cast<std::size_t>(index) >= o->symbols.size())
        return nullptr;
    return &o->symbols[static_cast<std::size_t>(index)];
}

} // namespace

} // namespace ecc200::web

using namespace ecc200;
using namespace ecc200::web;

ECC200_WASM_EXPORT(ecc200_alloc) void* ecc200_alloc(int size)
{
    return size > 0 ? std::malloc(static_cast<std::size_t>(size)) : nullptr;
}

ECC200_WASM_EXPORT(ecc200_release) void ecc200_release(void* memory)
{
    std::free(memory);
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

// The error code (0: none), with its name and message.
ECC200_WASM_EXPORT(ecc200_outcome_error) int ecc200_outcome_error(const Outcome* o)
{
    return o ? static_cast<int>(o->error.code) : static_cast<int>(ErrorCode::OutOfMemory);
}

ECC200_WASM_EXPORT(ecc200_outcome_message) const char* ecc200_outcome_message(const Outcome* o)
{
    return o ? o->error.message.c_str() : "out of memory";
}

ECC200_WASM_EXPORT(ecc200_error_name) const char* ecc200_error_name(int code)
{
    return ErrorName(static_cast<ErrorCode>(code));
}

ECC200_WASM_EXPORT(ecc200_scheme_name) const char* ecc200_scheme_name(int scheme)
{
    return SchemeName(static_cast<Scheme>(scheme));
}

ECC200_WASM_EXPORT(ecc200_outcome_symbols) int ecc200_outcome_symbols(const Outcome* o)
{
    return o ? static_cast<int>(o->symbols.size()) : 0;
}

// Symbol `index` into `out`: rows, cols, dmre, regions (rows, cols), region
// size (rows, cols), data codewords, used data codewords, blocks, codewords,
// segments; then its modules ('0'/'1'), codewords and segments (five ints
// each) by the pointers below.
ECC200_WASM_EXPORT(ecc200_symbol_info) int ecc200_symbol_info(const Outcome* o, int index, int* out)
{
    const Symbol* s = SymbolAt(o, index);
    if (!s)
        return 0;
    const int fields[] = {s->rows,
                          s->cols,
                          s->dmre ? 1 : 0,
                          s->regions.rows,
                          s->regions.cols,
                          s->regionSize.rows,
                          s->regionSize.cols,
                          s->dataCodewords,
                          s->usedDataCodewords,
                          s->blocks,
                          static_cast<int>(s->codewords.size()),
                          static_cast<int>(s->segments.size())};
    for (const int f : fields)
        *out++ = f;
    return 1;
}

ECC200_WASM_EXPORT(ecc200_symbol_modules) const std::uint8_t* ecc200_symbol_modules(const Outcome* o, int index)
{
    const Symbol* s = SymbolAt(o, index);
    return s ? s->modules.data() : nullptr;
}

ECC200_WASM_EXPORT(ecc200_symbol_codewords) const std::uint8_t* ecc200_symbol_codewords(const Outcome* o, int index)
{
    const Symbol* s = SymbolAt(o, index);
    return s ? s->codewords.data() : nullptr;
}

ECC200_WASM_EXPORT(ecc200_symbol_segments) const int* ecc200_symbol_segments(Outcome* o, int index)
{
    const Symbol* s = SymbolAt(o, index);
    if (!s)
        return nullptr;
    try {
        o->segments.clear();
        for (const Segment& g : s->segments)
            o->segments.insert(o->segments.end(), {static_cast<int>(g.scheme), g.inputBegin, g.inputEnd,
                                                   g.codewordBegin, g.codewordEnd});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return o->segments.data();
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
    if (rows < 1 || cols < 1 || rows > LargestSymbolSide || cols > LargestSymbolSide)
        return Failed({ErrorCode::InvalidOption, "a symbol has 8 to 144 rows and columns"});
    try {
        Symbol symbol;
        symbol.rows = rows;
        symbol.cols = cols;
        symbol.modules.assign(modules, modules + static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        const OutputOptions& page = read->output;
        Result<std::string> drawn = format == 0   ? svg(symbol, page)
                                    : format == 1 ? eps(symbol, page)
                                    : format == 2 ? pdf(symbol, page)
                                                  : Png(symbol, page);
        if (!drawn)
            return Failed(drawn.error());
        auto* outcome = new Outcome;
        outcome->bytes = std::move(*drawn);
        return outcome;
    } catch (const std::bad_alloc&) {
        return Failed({ErrorCode::OutOfMemory, "out of memory"});
    }
}

ECC200_WASM_EXPORT(ecc200_outcome_bytes) const char* ecc200_outcome_bytes(const Outcome* o)
{
    return o ? o->bytes.data() : nullptr;
}

ECC200_WASM_EXPORT(ecc200_outcome_size) int ecc200_outcome_size(const Outcome* o)
{
    return o ? static_cast<int>(o->bytes.size()) : 0;
}
