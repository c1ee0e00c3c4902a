// What the files of the Python module share: the ready options, the
// symbol's Python object, and the calls between module.cpp (encoding,
// drawing, the pybind11 parts), keywords.cpp (the keyword arguments read into
// the options), profiles.cpp (the data profiles' conversions) and fast_calls.cpp (the Symbol type and the calls of
// every small symbol, in plain CPython). Everything throws Python errors (py::error_already_set, py::value_error, ...)
// for pybind11 or those entry points to raise.
#pragma once

#include <ecc200/ecc200.h>
#include <ecc200/options.h>
#include <ecc200/output.h>

#include <pybind11/pybind11.h>

#include <cstdint>
#include <span>
#include <string>

namespace py = pybind11;

namespace ecc200::python {

struct Options {
    EncodeOptions options; // text: false; each str input is encoded as text
};

// What the keywords of a call ask for: the options, and the structured
// append of encode_structured_append.
struct Request {
    Options options;
    StructuredAppend append;
};

// One keyword: its name, its default as Python writes it (for the
// signature), and how its value goes into the request.
struct Keyword {
    const char* name;
    const char* defaultValue;
    void (*read)(PyObject* value, const char* name, Request& request);
};

// The keywords of encode and encode_many, with `append` those of
// encode_structured_append too (symbols, file_id), in signature order.
std::span<const Keyword> KeywordTable(bool append);
// Once, at import: the names interned, so that most are found by pointer.
void InternKeywords();
// One keyword of a call of `function` into the request (or a dict of them):
// TypeError for a keyword it does not take, the library's Error (behind the
// keyword's name: "eci: 1000000 is out of range (0 to 999999)") for a value
// it refuses.
void ReadKeyword(PyObject* name, PyObject* value, const char* function, Request& request, bool append = false);
Request ReadKeywordDict(PyObject* keywords, const char* function, bool append = false);
// "encode(data, *, shape='square', ...)", for help() and inspect.
std::string Signature(const char* function, bool append = false);

// An int (not a bool) of the range, read by its decimal digits so that any
// width gets the library's message, behind `name`; InvalidOption otherwise.
int IntegerOf(PyObject* value, const char* name, IntegerRange range);

// The Python object of a symbol (ecc200.Symbol, a plain CPython type: a
// pybind11 instance costs more to make and free than encoding a small
// symbol). One allocation holds the C++ symbol and, right after this struct,
// its rows x cols modules as bytes 0/1: the memory of the NumPy view and of
// the buffer protocol.
struct SymbolObject {
    PyObject_VAR_HEAD Symbol symbol;
    Py_ssize_t shape[2];   // rows, cols: the buffer's shape
    Py_ssize_t strides[2]; // cols, 1

    const std::uint8_t* modules() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
    std::uint8_t* modules() { return reinterpret_cast<std::uint8_t*>(this + 1); }
};

// One symbol of str (UTF-8) or bytes-like data, or of a list or tuple of
// (eci, data) segments (eci an int or None), encoded without the GIL.
Symbol EncodeOne(PyObject* data, const Options& options);

// A new ecc200.Symbol object (a new reference) owning `symbol`.
PyObject* NewSymbol(Symbol&& symbol);

// The symbol behind an ecc200.Symbol object; TypeError for anything else.
const SymbolObject& SymbolOf(PyObject* object);
bool IsSymbol(PyObject* object);

// The library's error as the Python exception of its code (ecc200.Error and
// its subclasses), its message after `prefix`.
[[noreturn]] void Raise(const Error& error, const std::string& prefix = "");

// A colour as Python gives one: "#rrggbb", "#rrggbbaa" (or without '#'),
// "#rgb", "black", "white", "transparent", an (r, g, b[, a]) tuple of 0..255,
// or None (transparent); InvalidOption naming `name` for anything else.
Colour ColourArgument(PyObject* value, const char* name);

// _write(symbols, format, keywords, function), _format_of(path) and FORMATS:
// the files of <ecc200/output.h> (python/src/output.cpp).
void AddOutput(py::module_& m);

// _gs1_digital_link_uri(element_strings, stem, tilde), _read_gs1_digital_link(uri)
// and _hibc_message(data, tilde): the data profiles' conversions
// (python/src/profiles.cpp).
void AddProfiles(py::module_& m);

// The symbol drawn in whole pixels: a new (height, width) grey or
// (height, width, 4) RGBA NumPy array.
py::object Raster(const Symbol& symbol, int scale, int border, std::uint32_t dark, std::uint32_t light, bool rgba);

// A read-only rows x cols NumPy bool array over the symbol object's modules,
// keeping the object alive.
PyObject* ModulesOf(SymbolObject* self);

// The Symbol type, encode(data, **options) (made by _encoder(doc)) and
// _raster(symbol, scale, border, dark, light, rgba) as plain CPython, added
// to the module; returns the Symbol type.
py::object AddFastCalls(py::module_& m);

} // namespace ecc200::python
