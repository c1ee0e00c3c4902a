// The two calls of every small symbol, _encode and _raster, as plain CPython
// functions (METH_FASTCALL): pybind11's general dispatch, which looks the
// argument types up by name on every call, costs as much as encoding a
// 10 x 10 symbol. The types are looked up once here, at import. The same
// for Symbol.modules, a plain getter.
#include "binding.h"

#include <pybind11/detail/type_caster_base.h>

#include <climits>
#include <exception>
#include <new>

namespace ecc200::python {

namespace {

const py::detail::type_info* OptionsType = nullptr;
const py::detail::type_info* SymbolType = nullptr;

// The C++ object behind a bound Python object of exactly the type `info`.
template <class T> T& Load(PyObject* object, const py::detail::type_info* info, const char* what)
{
    py::detail::type_caster_generic caster(info);
    if (!caster.load(object, false) || caster.value == nullptr)
        throw py::type_error(std::string("expected ") + what);
    return *static_cast<T*>(caster.value);
}

int IntOf(PyObject* object, const char* name)
{
    const long value = PyLong_AsLong(object);
    if (value == -1 && PyErr_Occurred())
        throw py::error_already_set();
    if (value < INT_MIN || value > INT_MAX)
        throw py::value_error(std::string(name) + " is out of range");
    return static_cast<int>(value);
}

std::uint32_t ColourOf(PyObject* object)
{
    const unsigned long value = PyLong_AsUnsignedLong(object);
    if (value == static_cast<unsigned long>(-1) && PyErr_Occurred())
        throw py::error_already_set();
    if (value > UINT32_MAX)
        throw py::value_error("a colour is 0xRRGGBBAA");
    return static_cast<std::uint32_t>(value);
}

// Runs `call`, turning a C++ exception into the Python error it stands for.
template <class Call> PyObject* Guarded(Call&& call) noexcept
{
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
    return nullptr;
}

PyObject* Encode(PyObject*, PyObject* const* args, Py_ssize_t count) noexcept
{
    return Guarded([&]() -> PyObject* {
        if (count != 2)
            throw py::type_error("_encode(data, options) takes 2 arguments");
        return Wrap(EncodeOne(args[0], Load<Options>(args[1], OptionsType, "Options"))).release().ptr();
    });
}

PyObject* Draw(PyObject*, PyObject* const* args, Py_ssize_t count) noexcept
{
    return Guarded([&]() -> PyObject* {
        if (count != 6)
            throw py::type_error("_raster(symbol, scale, border, dark, light, rgba) takes 6 arguments");
        const int rgba = PyObject_IsTrue(args[5]);
        if (rgba < 0)
            throw py::error_already_set();
        return Raster(Load<PySymbol>(args[0], SymbolType, "Symbol"), IntOf(args[1], "scale"), IntOf(args[2], "border"),
                      ColourOf(args[3]), ColourOf(args[4]), rgba != 0)
            .release()
            .ptr();
    });
}

PyObject* Modules(PyObject* self, void*) noexcept
{
    return Guarded(
        [&]() -> PyObject* { return ModulesOf(Load<PySymbol>(self, SymbolType, "Symbol"), self).release().ptr(); });
}

PyGetSetDef ModulesGetter = {"modules", &Modules, nullptr,
                             "rows x cols read-only NumPy bool array, True dark, over the symbol's own memory (no "
                             "copy); no quiet zone.",
                             nullptr};

// Through void (*)(): the cast CPython's own method tables make.
PyMethodDef FastCalls[] = {
    {"_encode", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&Encode)), METH_FASTCALL,
     "_encode(data, options): one Symbol (ecc200.encode checks the options)."},
    {"_raster", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&Draw)), METH_FASTCALL,
     "_raster(symbol, scale, border, dark, light, rgba): the pixels (Symbol.raster checks them)."},
};

} // namespace

py::object Wrap(std::unique_ptr<PySymbol> symbol)
{
    // From here pybind11's instance owns the symbol (and deletes it).
    return py::reinterpret_steal<py::object>(py::detail::type_caster_generic::cast(
        symbol.release(), py::return_value_policy::take_ownership, {}, SymbolType, nullptr, nullptr, nullptr));
}

void AddFastCalls(py::module_& m)
{
    OptionsType = py::detail::get_type_info(typeid(Options));
    SymbolType = py::detail::get_type_info(typeid(PySymbol));
    if (!OptionsType || !SymbolType)
        throw std::runtime_error("Options and Symbol must be bound before the fast calls");
    auto* symbolClass = reinterpret_cast<PyTypeObject*>(SymbolType->type);
    auto modules = py::reinterpret_steal<py::object>(PyDescr_NewGetSet(symbolClass, &ModulesGetter));
    if (!modules || PyObject_SetAttrString(reinterpret_cast<PyObject*>(symbolClass), "modules", modules.ptr()) != 0)
        throw py::error_already_set();
    for (PyMethodDef& def : FastCalls) {
        auto function = py::reinterpret_steal<py::object>(PyCFunction_NewEx(&def, nullptr, m.attr("__name__").ptr()));
        if (!function)
            throw py::error_already_set();
        m.attr(def.ml_name) = function;
    }
}

} // namespace ecc200::python
