// The calls of every small symbol in plain CPython: the Symbol type (a
// pybind11 instance costs more to make, register and free than encoding a
// 10 x 10 symbol), encode(data, **options) itself (pybind11's general
// dispatch, which looks the argument types up by name on every call, costs
// as much again; its keywords go to keywords.cpp) and raster().
#include "binding.h"
#include "render/pixels.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <iterator>
#include <new>
#include <string>
#include <tuple>
#include <utility>

namespace ecc200::python {

namespace {

// Null until AddFastCalls fills it at import. NewSymbol allocates from it, and IsSymbol and
// SymbolOf compare an object's type with it by pointer, so it must be set before a symbol is made
// or checked.
PyTypeObject* SymbolType = nullptr;
// The options of a call without keywords, most calls.
constexpr Options DefaultOptions{};

// Accepts whatever PyLong_AsLong converts, so True reads as 1 here, whereas IntegerOf in
// keywords.cpp refuses a bool. Only the fit into an int is checked; the ranges of scale and border
// are left to Raster.
int IntOf(PyObject* object, const char* name)
{
    const long value = PyLong_AsLong(object);
    // -1 is both a real value and the error mark of PyLong_AsLong, so only a pending Python error
    // tells them apart.
    if (value == -1 && PyErr_Occurred())
        throw py::error_already_set();
    // Where long has 64 bits, 2147483648 gets this far and the cast below would change its value.
    if (value < INT_MIN || value > INT_MAX)
        throw py::value_error(std::string(name) + " is out of range");
    return static_cast<int>(value);
}

// Runs `call`, turning a C++ exception into the Python error it stands for.
template <class Call> PyObject* Guarded(Call&& call) noexcept
{
    // CPython calls these functions from C, which no C++ exception may cross. The pybind11
    // handlers stand before the one for std::exception, their base, which would otherwise turn a
    // TypeError into a RuntimeError.
    try {
        return call();
    } catch (py::error_already_set& error) {
        error.restore();
    } catch (const py::builtin_exception& error) {
        error.set_error();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
    }
    // Each handler above has set the Python error that must accompany a null result.
    return nullptr;
}

// encode(data, **options): without keywords (most calls) the default
// options, else those keywords.cpp reads of the keywords.
PyObject* Encode(PyObject*, PyObject* const* args, Py_ssize_t count, PyObject* names) noexcept
{
    return Guarded([&]() -> PyObject* {
        // names is null in a call without keywords. Otherwise it is a tuple of the keyword names,
        // whose values follow the count positional ones in args: encode("A", size=10) comes as
        // count 1, names ("size",), with 10 in args[1].
        const Py_ssize_t keywords = names ? PyTuple_GET_SIZE(names) : 0;
        if (count == 1 && keywords == 0)
            return NewSymbol(EncodeOne(args[0], DefaultOptions));
        PyObject* data = count == 1 ? args[0] : nullptr;
        Request request;
        for (Py_ssize_t i = 0; i < keywords; ++i) {
            PyObject* name = PyTuple_GET_ITEM(names, i);
            // data may come by name only when nothing came by position. encode("A", data="B")
            // therefore goes on to ReadKeyword, whose table has no data row, and fails as an
            // unexpected keyword.
            if (count == 0 && !data && PyUnicode_CompareWithASCIIString(name, "data") == 0)
                data = args[i];
            else
                ReadKeyword(name, args[count + i], "encode", request);
        }
        // Tested after the keywords, so a wrong keyword is reported before a missing or surplus
        // positional argument.
        if (count > 1 || !data)
            throw py::type_error("encode() takes one positional argument, data (" + std::to_string(count) + " given)");
        return NewSymbol(EncodeOne(data, request.options));
    });
}

// _encoder(doc): ecc200.encode, the function above under the name "encode"
// with `doc`, its signature first (for help() and inspect).
PyObject* Encoder(PyObject*, PyObject* const* args, Py_ssize_t count) noexcept
{
    return Guarded([&]() -> PyObject* {
        if (count != 1 || !PyUnicode_Check(args[0]))
            throw py::type_error("_encoder(doc)");
        // The UTF-8 bytes belong to the str object, so they are copied into whole rather than
        // pointed to.
        const char* doc = PyUnicode_AsUTF8(args[0]);
        if (!doc)
            throw py::error_already_set();
        // CPython splits a docstring at the "--" line: what stands before becomes the text
        // signature that inspect reads, the rest the visible doc.
        const std::string whole = Signature("encode") + "\n--\n\n" + doc;
        // Kept for the life of the process, as the function may be.
        auto* text = new char[whole.size() + 1];
        // The extra byte is the closing null, which CPython needs since it reads the doc as a C
        // string.
        std::copy_n(whole.c_str(), whole.size() + 1, text);
        // The function object keeps a pointer to this definition instead of a copy, so a local one
        // would dangle after the return. The flags tell CPython the real parameters of Encode
        // behind the cast.
        auto* def = new PyMethodDef{"encode", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&Encode)),
                                    METH_FASTCALL | METH_KEYWORDS, text};
        // Becomes the function's __module__, so that it shows as part of the package and not of
        // the compiled module. The function takes its own reference to the name.
        const py::str package("ecc200");
        return PyCFunction_NewEx(def, nullptr, package.ptr());
    });
}

// Symbol.raster(scale=1, border=2, dark="black", light="white"), its
// arguments read here: the call of every raster. Colours other than the
// defaults are read by ColourArgument, as the files' are.
constexpr const char* RasterNames[] = {"scale", "border", "dark", "light"};
// Index k is the same parameter here, in RasterNames and in the given array of RasterMethod, which
// is also the positional order.
PyObject* RasterKeywords[std::size(RasterNames)] = {}; // interned at import

// Packs red into the highest byte and alpha into the lowest: red 255, green 128, blue 0, alpha 255
// give 0xFF8000FF. The casts come before the shifts so that a red of 128 or more does not reach
// the sign bit of an int.
std::uint32_t RgbaWord(const Colour& c)
{
    return static_cast<std::uint32_t>(c.red) << 24 | static_cast<std::uint32_t>(c.green) << 16 |
           static_cast<std::uint32_t>(c.blue) << 8 | c.alpha;
}

// A null object is an argument that was not given, which counts as its default text. A value that
// is not a str gives false and is left to ColourArgument.
bool IsText(PyObject* object, const char* text)
{
    return object == nullptr || (PyUnicode_Check(object) && PyUnicode_CompareWithASCIIString(object, text) == 0);
}

std::size_t KeywordIndex(PyObject* name)
{
    // Names written in Python source are interned, so comparing pointers finds them. The second
    // loop compares the text, for equal names that are other objects, such as keys built at run
    // time and passed with **.
    for (std::size_t k = 0; k < std::size(RasterKeywords); ++k)
        if (name == RasterKeywords[k])
            return k;
    for (std::size_t k = 0; k < std::size(RasterKeywords); ++k)
        if (PyUnicode_Compare(name, RasterKeywords[k]) == 0)
            return k;
    // PyUnicode_Compare returns -1 for "less" and for a failure alike, so a failure shows only
    // here, and must not be covered by the TypeError below.
    if (PyErr_Occurred())
        throw py::error_already_set();
    PyErr_Format(PyExc_TypeError, "raster() got an unexpected keyword argument '%U'", name);
    throw py::error_already_set();
}

// Sorts positional and keyword arguments into one array of slots, in which null means not given,
// then turns the slots into the plain values Raster takes.
PyObject* RasterMethod(PyObject* self, PyObject* const* args, Py_ssize_t count, PyObject* names) noexcept
{
    return Guarded([&]() -> PyObject* {
        constexpr auto Parameters = static_cast<Py_ssize_t>(std::size(RasterNames));
        // count leaves out self but the message includes it, as Python's own does: five arguments
        // after self are reported as 6 given. The test also keeps the copy below within the four
        // slots.
        if (count > Parameters)
            throw py::type_error("raster() takes from 1 to 5 positional arguments but " + std::to_string(count + 1) +
                                 " were given");
        PyObject* given[std::size(RasterNames)] = {};
        std::copy_n(args, count, given);
        const Py_ssize_t keywords = names ? PyTuple_GET_SIZE(names) : 0;
        for (Py_ssize_t i = 0; i < keywords; ++i) {
            const std::size_t k = KeywordIndex(PyTuple_GET_ITEM(names, i));
            // Catches a parameter given both ways: raster(2, scale=3) finds slot 0 already filled
            // by position.
            if (given[k])
                throw py::type_error(std::string("raster() got multiple values for argument '") + RasterNames[k] + "'");
            given[k] = args[count + i];
        }
        std::uint32_t dark = OpaqueBlackRgba;
        std::uint32_t light = OpaqueWhiteRgba;
        bool rgba = false;
        // Default colours, given or left out, skip the parsing altogether.
        if (!IsText(given[2], "black") || !IsText(given[3], "white")) {
            const Colour d = given[2] ? ColourArgument(given[2], "dark") : Black;
            const Colour l = given[3] ? ColourArgument(given[3], "light") : White;
            dark = RgbaWord(d);
            light = RgbaWord(l);
            // Compares the parsed colours and not their text, so another spelling of black on
            // white still gives the two-dimensional array of one byte a pixel. Any other pair,
            // even white on black, gives four bytes a pixel.
            rgba = !(d == Black && l == White);
        }
        // Read after the colours, so a bad colour is reported first. With the defaults a 10 x 10
        // symbol gives 14 x 14 pixels: (10 + 2 * 2) * 1.
        const int scale = given[0] ? IntOf(given[0], "scale") : 1;
        const int border = given[1] ? IntOf(given[1], "border") : 2;
        // release() hands the array's reference to the caller; otherwise the py::object would drop
        // it on return.
        return Raster(SymbolOf(self).symbol, scale, border, dark, light, rgba).release().ptr();
    });
}

// Must outlive the type, whose method descriptors point into it. The null row ends the table.
PyMethodDef SymbolMethods[] = {
    {"raster", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&RasterMethod)),
     METH_FASTCALL | METH_KEYWORDS,
     "raster($self, /, scale=1, border=2, dark='black', light='white')\n--\n\n"
     "The symbol as pixels: a NumPy array of (height, width) bytes, 0 dark / 255 light, in black\n"
     "and white; (height, width, 4) RGBA bytes with other colours."},
    {nullptr, nullptr, 0, nullptr},
};

// Through void (*)(): the cast CPython's own method tables make.
PyMethodDef FastCalls[] = {
    {"_encoder", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&Encoder)), METH_FASTCALL,
     "_encoder(doc): the function ecc200.encode."},
};

// The Symbol type.

SymbolObject* Self(PyObject* object)
{
    // Unchecked: the type's slots and getters receive only its instances, and SymbolOf tests the
    // type first.
    return reinterpret_cast<SymbolObject*>(object);
}

void Dealloc(PyObject* object)
{
    // Read now, because the object's header is gone once its memory is freed.
    PyTypeObject* type = Py_TYPE(object);
    // NewSymbol built the Symbol by placement new, so nothing else would run its destructor and
    // its vectors would leak.
    Self(object)->symbol.~Symbol();
    PyObject_Free(object);
    Py_DECREF(type); // a heap type: each instance holds a reference to it
}

PyObject* Repr(PyObject* object)
{
    const Symbol& s = Self(object)->symbol;
    return PyUnicode_FromFormat("<ecc200.Symbol %dx%d>", s.rows, s.cols);
}

// The modules as a read-only rows x cols buffer of bools ('?'), C order.
int GetBuffer(PyObject* object, Py_buffer* view, int flags)
{
    // The buffer protocol wants obj null and -1 returned when a request is refused.
    if (flags & PyBUF_WRITABLE) {
        PyErr_SetString(PyExc_BufferError, "the modules of a Symbol are read-only");
        view->obj = nullptr;
        return -1;
    }
    SymbolObject* self = Self(object);
    view->buf = self->modules();
    // The view keeps the symbol, and so the memory behind buf, shape and strides, alive until
    // PyBuffer_Release drops this reference.
    Py_INCREF(object);
    view->obj = object;
    view->len = Py_SIZE(object);
    view->itemsize = 1;
    view->readonly = 1;
    // A consumer that did not ask for a format gets null, which stands for plain unsigned bytes.
    view->format = (flags & PyBUF_FORMAT) ? const_cast<char*>("?") : nullptr;
    // Without PyBUF_ND the consumer sees one flat run of len bytes. PyBUF_STRIDES includes the
    // PyBUF_ND bit, hence the comparison with the whole mask, and strides are never given without
    // a shape.
    const bool shaped = (flags & PyBUF_ND) == PyBUF_ND;
    view->ndim = shaped ? 2 : 1;
    view->shape = shaped ? self->shape : nullptr;
    view->strides = (flags & PyBUF_STRIDES) == PyBUF_STRIDES ? self->strides : nullptr;
    view->suboffsets = nullptr;
    view->internal = nullptr;
    return 0;
}

PyObject* Rows(PyObject* object, void*)
{
    return PyLong_FromLong(Self(object)->symbol.rows);
}
PyObject* Cols(PyObject* object, void*)
{
    return PyLong_FromLong(Self(object)->symbol.cols);
}
PyObject* Modules(PyObject* object, void*)
{
    // NumPy's first use imports it, which may fail.
    return Guarded([&] { return ModulesOf(Self(object)); });
}
PyObject* DataCodewords(PyObject* object, void*)
{
    return PyLong_FromLong(Self(object)->symbol.dataCodewords);
}
PyObject* UsedDataCodewords(PyObject* object, void*)
{
    return PyLong_FromLong(Self(object)->symbol.usedDataCodewords);
}
PyObject* Blocks(PyObject* object, void*)
{
    return PyLong_FromLong(Self(object)->symbol.blocks);
}

PyObject* Codewords(PyObject* object, void*)
{
    // Each access makes a new bytes object, a copy, unlike modules, which is a view.
    const std::vector<std::uint8_t>& c = Self(object)->symbol.codewords;
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(c.data()), static_cast<Py_ssize_t>(c.size()));
}

// (scheme, input_begin, input_end, codeword_begin, codeword_end, eci,
// character_set) tuples; eci None for none.
PyObject* Segments(PyObject* object, void*)
{
    const std::vector<Segment>& segments = Self(object)->symbol.segments;
    // The slots start as null, so a list given up half filled can still be freed. Any failure sets
    // out to null, which ends the loop and returns null with the Python error set.
    PyObject* out = PyList_New(static_cast<Py_ssize_t>(segments.size()));
    for (std::size_t i = 0; out && i < segments.size(); ++i) {
        const Segment& g = segments[i];
        const std::string_view scheme = nameOf(g.scheme);
        const std::string_view set = characterSetName(g.eci);
        PyObject* name = PyUnicode_FromStringAndSize(scheme.data(), static_cast<Py_ssize_t>(scheme.size()));
        // None is counted up so that eci is an owned reference in both cases, as the N format
        // below requires.
        PyObject* eci = g.eci == NoEci ? (Py_INCREF(Py_None), Py_None) : PyLong_FromLong(g.eci);
        PyObject* setName = PyUnicode_FromStringAndSize(set.data(), static_cast<Py_ssize_t>(set.size()));
        // N passes the three references on to Py_BuildValue, which consumes them even when it
        // fails.
        PyObject* item = name && eci && setName ? Py_BuildValue("(NiiiiNN)", name, g.inputBegin, g.inputEnd,
                                                                g.codewordBegin, g.codewordEnd, eci, setName)
                                                : nullptr;
        // Only when the tuple was never attempted do the parts still belong to this function;
        // freeing them after a failed Py_BuildValue would release them twice.
        if (!item && !(name && eci && setName)) {
            Py_XDECREF(name);
            Py_XDECREF(eci);
            Py_XDECREF(setName);
        }
        if (!item)
            Py_CLEAR(out);
        else
            PyList_SET_ITEM(out, static_cast<Py_ssize_t>(i), item);
    }
    return out;
}

// The null setters make the attributes read-only, and the row of nulls ends the table.
PyGetSetDef Getters[] = {
    {"rows", &Rows, nullptr, "Rows of modules.", nullptr},
    {"cols", &Cols, nullptr, "Columns of modules.", nullptr},
    {"modules", &Modules, nullptr,
     "rows x cols read-only NumPy bool array, True dark, over the symbol's own memory (no copy); no quiet zone.",
     nullptr},
    {"codewords", &Codewords, nullptr,
     "The codewords the symbol carries: padded data codewords, then interleaved check words.", nullptr},
    {"data_codewords", &DataCodewords, nullptr, "Data capacity of the size, in codewords.", nullptr},
    {"used_data_codewords", &UsedDataCodewords, nullptr, "Data codewords the encoded data take, before padding.",
     nullptr},
    {"blocks", &Blocks, nullptr, "Interleaved Reed-Solomon blocks.", nullptr},
    {"_segments", &Segments, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot SymbolSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(&Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(&Repr)},
    {Py_tp_getset, Getters},
    {Py_tp_methods, SymbolMethods},
    {Py_tp_doc, const_cast<char*>("A Data Matrix ECC 200 symbol (made by ecc200.encode).")},
    {Py_bf_getbuffer, reinterpret_cast<void*>(&GetBuffer)},
    {0, nullptr},
};

// Not instantiable from Python (no tp_new): only encode makes symbols. The modules follow the struct, a
// byte each (tp_itemsize).
PyType_Spec SymbolSpec = {"ecc200.Symbol", static_cast<int>(sizeof(SymbolObject)), 1,
                          Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, SymbolSlots};

} // namespace

// Takes over the symbol's vectors and returns a new reference, which the caller owns; throws if
// the allocation fails.
PyObject* NewSymbol(Symbol&& symbol)
{
    // Taken before the move below, which may leave the vector empty.
    const auto count = static_cast<Py_ssize_t>(symbol.modules.size());
    // Allocates the struct and count bytes behind it, without running any C++ constructor. Until
    // the placement new below, the object must not be released, as Dealloc would destroy a Symbol
    // that does not exist.
    SymbolObject* self = PyObject_NewVar(SymbolObject, SymbolType, count);
    if (!self)
        throw py::error_already_set();
    new (&self->symbol) Symbol(std::move(symbol)); // moves the vectors: no throw
    // Kept in the object because GetBuffer hands out pointers to them. For 16 x 48 the strides are
    // 48 bytes to the next row and 1 to the next column.
    self->shape[0] = self->symbol.rows;
    self->shape[1] = self->symbol.cols;
    self->strides[0] = self->symbol.cols;
    self->strides[1] = 1;
    // The view is read as bools, so each byte must be exactly 0 or 1. The symbol keeps its own
    // modules vector, from which Raster draws.
    std::transform(self->symbol.modules.begin(), self->symbol.modules.end(), self->modules(),
                   [](std::uint8_t m) { return static_cast<std::uint8_t>(m == DarkModule); });
    return reinterpret_cast<PyObject*>(self);
}

bool IsSymbol(PyObject* object)
{
    // The exact type is enough, since the type's flags do not allow subclasses.
    return Py_TYPE(object) == SymbolType;
}

// The reference points into the Python object and is valid only while the caller keeps that object
// alive.
const SymbolObject& SymbolOf(PyObject* object)
{
    if (Py_TYPE(object) != SymbolType)
        throw py::type_error(std::string("expected ecc200.Symbol, not ") + Py_TYPE(object)->tp_name);
    return *Self(object);
}

py::object AddFastCalls(py::module_& m)
{
    // Has to run before the first encode with keywords, because Find compares with the interned
    // names.
    InternKeywords();
    auto type = py::reinterpret_steal<py::object>(PyType_FromSpec(&SymbolSpec));
    if (!type)
        throw py::error_already_set();
    // A reference of its own for the global, besides the one returned to the caller.
    SymbolType = reinterpret_cast<PyTypeObject*>(type.inc_ref().ptr()); // kept for the life of the process
    for (std::size_t k = 0; k < std::size(RasterNames); ++k)
        if (!(RasterKeywords[k] = PyUnicode_InternFromString(RasterNames[k]))) // kept too
            throw py::error_already_set();
    m.attr("Symbol") = type;
    // Walks the array by its size, which is why FastCalls has no closing null row.
    for (PyMethodDef& def : FastCalls) {
        auto function = py::reinterpret_steal<py::object>(PyCFunction_NewEx(&def, nullptr, m.attr("__name__").ptr()));
        if (!function)
            throw py::error_already_set();
        m.attr(def.ml_name) = function;
    }
    return type;
}

} // namespace ecc200::python
