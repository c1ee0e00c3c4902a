// What the two files of the Python module share: the ready options, the
// symbol object's contents, and the two calls that the fast entry points of
// fast_calls.cpp make. Everything throws Python errors (py::error_already_set,
// py::value_error, ...) for pybind11 or those entry points to raise.
#pragma once

#include "interface/ecc200.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace py = pybind11;

namespace ecc200::python {

// The designator of UTF-8 (ECI 000026), given to non-ASCII text by default.
inline constexpr int Utf8Eci = 26;
inline constexpr int AutomaticEci = -2;

struct Options {
    EncodeOptions options;
    bool automaticEci = false; // text that is not ASCII gets the UTF-8 ECI
};

struct PySymbol {
    Symbol symbol;
    std::vector<std::uint8_t> modules; // 0/1 a module: the NumPy view's bytes
};

// One symbol of str (UTF-8) or bytes-like data, encoded without the GIL.
std::unique_ptr<PySymbol> EncodeOne(py::handle data, const Options& options);

// The symbol drawn in whole pixels: a new (height, width) grey or
// (height, width, 4) RGBA NumPy array.
py::object Raster(const PySymbol& symbol, int scale, int border, std::uint32_t dark, std::uint32_t light, bool rgba);

// The Python object of a new symbol, which then owns it.
py::object Wrap(std::unique_ptr<PySymbol> symbol);

// A read-only rows x cols NumPy bool array over the symbol's own modules,
// keeping `self` (the symbol's Python object) alive.
py::object ModulesOf(const PySymbol& symbol, py::handle self);

// _encode(data, options) and _raster(symbol, scale, border, dark, light, rgba)
// as plain CPython calls, and Symbol.modules as a plain getter (after
// Options and Symbol are bound).
void AddFastCalls(py::module_& m);

} // namespace ecc200::python
