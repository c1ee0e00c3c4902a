// What the two files of the Python module share: the ready options, the
// symbol's Python object, and the calls between module.cpp (encoding,
// drawing, the pybind11 parts) and fast_calls.cpp (the Symbol type and the
// calls of every small symbol, in plain CPython). Everything throws Python
// errors (py::error_already_set, py::value_error, ...) for pybind11 or those
// entry points to raise.
#pragma once

#include <ecc200/ecc200.h>
#include <ecc200/output.h>

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace py = pybind11;

namespace ecc200::python {

// The designator of UTF-8 (ECI 000026), given to non-ASCII text by default.
inline constexpr int Utf8Eci = 26;
inline constexpr int AutomaticEci = -2;

struct Options {
    EncodeOptions options;
    bool automaticEci = false; // text that is not ASCII gets the UTF-8 ECI
};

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

// One symbol of str (UTF-8) or bytes-like data, encoded without the GIL.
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

// The symbol drawn in whole pixels: a new (height, width) grey or
// (height, width, 4) RGBA NumPy array.
py::object Raster(const Symbol& symbol, int scale, int border, std::uint32_t dark, std::uint32_t light, bool rgba);

// A read-only rows x cols NumPy bool array over the symbol object's modules,
// keeping the object alive.
PyObject* ModulesOf(SymbolObject* self);

// The Symbol type, _encode(data, **options) and _raster(symbol, scale,
// border, dark, light, rgba) as plain CPython, added to the module (after
// Options is bound); returns the Symbol type.
py::object AddFastCalls(py::module_& m);

} // namespace ecc200::python
