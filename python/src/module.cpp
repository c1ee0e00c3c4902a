// The Python module ecc200._ecc200: the C++ API under the GIL-free encoder,
// the symbol as a read-only NumPy view of its modules, the library's errors as
// Python exceptions. The Python package (ecc200/__init__.py) builds on it.
#include "binding.h"

#include "render/pixels.h"
#include <ecc200/options.h>
#include <ecc200/output.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace ecc200::python {

namespace {

// One input: its bytes (held by the Python object, or copied when it could
// change while the GIL is released) and whether it is text (a str).
struct Input {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::string copy;
    bool copied = false;
    bool text = false;

    // The bytes, read where they are now (a moved Input's copy has moved).
    std::span<const std::uint8_t> bytes() const
    {
        if (copied)
            return {reinterpret_cast<const std::uint8_t*>(copy.data()), copy.size()};
        return {data, size};
    }
};

Input InputOf(py::handle object)
{
    Input in;
    if (PyBytes_Check(object.ptr())) {
        in.data = reinterpret_cast<const std::uint8_t*>(PyBytes_AS_STRING(object.ptr()));
        in.size = static_cast<std::size_t>(PyBytes_GET_SIZE(object.ptr()));
    } else if (PyUnicode_Check(object.ptr())) {
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(object.ptr(), &size);
        if (!text)
            throw py::error_already_set();
        in.data = reinterpret_cast<const std::uint8_t*>(text);
        in.size = static_cast<std::size_t>(size);
        in.text = true;
    } else if (PyObject_CheckBuffer(object.ptr())) {
        // A bytearray or memoryview may change under another thread: copied.
        Py_buffer view;
        if (PyObject_GetBuffer(object.ptr(), &view, PyBUF_SIMPLE) != 0)
            throw py::error_already_set();
        try {
            in.copy.assign(static_cast<const char*>(view.buf), static_cast<std::size_t>(view.len));
        } catch (...) {
            PyBuffer_Release(&view);
            throw;
        }
        PyBuffer_Release(&view);
        in.copied = true;
    } else {
        throw py::type_error("data must be str (encoded as UTF-8) or bytes-like, not " +
                             std::string(Py_TYPE(object.ptr())->tp_name));
    }
    return in;
}

// The exception types, made once when the module loads (index: ErrorCode;
// a code without its own type raises Error).
PyObject* ErrorTypes[static_cast<std::size_t>(ecc200::ErrorCode::InvalidText) + 1] = {};

PyObject* TypeOf(ecc200::ErrorCode code)
{
    const auto index = static_cast<std::size_t>(code);
    return index < std::size(ErrorTypes) && ErrorTypes[index] ? ErrorTypes[index] : ErrorTypes[0];
}

// The options of one input: a str is text (EncodeOptions::text), converted
// to ISO-8859-1, the set of `eci`, or the sets that make the smallest symbol.
ecc200::EncodeOptions OptionsFor(const Input& in, const Options& o)
{
    ecc200::EncodeOptions options = o.options;
    options.text = in.text;
    return options;
}

ecc200::Result<ecc200::Symbol> Encode(const Input& in, const Options& o) noexcept
{
    if (!in.text)
        return ecc200::encode(in.bytes(), o.options);
    return ecc200::encode(in.bytes(), OptionsFor(in, o));
}

// A list or tuple of (eci, data) pairs: their inputs and segments.
struct Segments {
    std::vector<Input> inputs;
    std::vector<ecc200::EciSegment> segments;
};

Segments SegmentsOf(PyObject* items)
{
    const auto list = py::reinterpret_steal<py::object>(PySequence_Fast(items, "segments are a list"));
    if (!list)
        throw py::error_already_set();
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(list.ptr());
    Segments out;
    out.inputs.reserve(static_cast<std::size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PySequence_Fast_GET_ITEM(list.ptr(), i);
        const std::string where = "segment " + std::to_string(i + 1) + ": ";
        if (!PyTuple_Check(item) || PyTuple_GET_SIZE(item) != 2)
            throw py::type_error(where + "each segment is a tuple (eci, data)");
        PyObject* eci = PyTuple_GET_ITEM(item, 0);
        const int designator =
            eci == Py_None ? ecc200::NoEci : IntegerOf(eci, (where + "eci").c_str(), ecc200::EciRange);
        out.inputs.push_back(InputOf(PyTuple_GET_ITEM(item, 1)));
        out.segments.push_back({designator, {}, out.inputs.back().text});
    }
    for (std::size_t i = 0; i < out.inputs.size(); ++i) {
        const auto bytes = out.inputs[i].bytes();
        out.segments[i].bytes = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    return out;
}

} // namespace

void Raise(const ecc200::Error& error, const std::string& prefix)
{
    PyErr_SetString(TypeOf(error.code), (prefix + error.message).c_str());
    throw py::error_already_set();
}

// Inputs of at most this many bytes are encoded with the GIL held: they take
// a few microseconds at most (16 bytes under any options), 6 digits a tenth
// of one, while handing the GIL over and back costs a tenth to a fifth of the
// whole call of such a symbol and, when another thread holds the GIL by
// then, taking it back waits up to the interpreter's switch interval (5 ms).
constexpr std::size_t EncodeWithGil = 16;

namespace {

// Out of the way of the usual call, one piece of text or bytes.
[[gnu::noinline]] ecc200::Symbol EncodeSegments(PyObject* data, const Options& options)
{
    const Segments s = SegmentsOf(data);
    ecc200::Result<ecc200::Symbol> result{ecc200::Error{}};
    {
        py::gil_scoped_release release;
        result = ecc200::encode(s.segments, options.options);
    }
    if (!result)
        Raise(result.error());
    return std::move(*result);
}

} // namespace

ecc200::Symbol EncodeOne(PyObject* data, const Options& options)
{
    if (!PyBytes_Check(data) && !PyUnicode_Check(data) && (PyList_Check(data) || PyTuple_Check(data)))
        return EncodeSegments(data, options);
    const Input in = InputOf(data);
    PyThreadState* state = in.bytes().size() > EncodeWithGil ? PyEval_SaveThread() : nullptr;
    auto result = Encode(in, options);
    if (state)
        PyEval_RestoreThread(state);
    if (!result)
        Raise(result.error());
    return std::move(*result);
}

namespace {

// How many threads a batch is worth when the caller leaves it open: a thread
// costs some 50 to 90 microseconds to start and join here, and a small
// symbol a tenth of one to encode, so a batch of 100 labels on every core
// took twice as long as a loop of encode. Each thread takes at least
// WorkPerThread of input, counting every item as ItemWeight bytes more (its
// fixed cost): some 400 microseconds of encoding, several times its start.
constexpr std::size_t WorkPerThread = 64 * 1024;
constexpr std::size_t ItemWeight = 32;

std::size_t ThreadsWorth(const std::vector<Input>& inputs)
{
    std::size_t work = 0;
    for (const Input& in : inputs)
        work += in.bytes().size() + ItemWeight;
    return work / WorkPerThread + 1;
}

// Every input on `workers` threads (0: as many as the batch is worth, at
// most one a core), in input order; the first failure raises, naming its
// item.
py::list EncodeMany(py::handle items, py::dict keywords, int workers)
{
    const Options options = ReadKeywordDict(keywords.ptr(), "encode_many").options;
    // The list holds the objects whose bytes the inputs point into.
    const auto list = py::reinterpret_steal<py::list>(PySequence_List(items.ptr()));
    if (!list)
        throw py::error_already_set();
    std::vector<Input> inputs;
    inputs.reserve(list.size());
    for (py::handle item : list)
        inputs.push_back(InputOf(item));
    // Under the GIL only the Python objects are left to make, one by one.
    std::vector<std::optional<ecc200::Symbol>> symbols(inputs.size());
    std::vector<ecc200::Error> errors(inputs.size());
    {
        py::gil_scoped_release release;
        std::atomic<std::size_t> next{0};
        // Items are taken in runs of Chunk: one atomic step per run, and each
        // thread writes results of its own, not its neighbours' cache lines.
        constexpr std::size_t Chunk = 32;
        auto work = [&] {
            for (std::size_t begin; (begin = next.fetch_add(Chunk)) < inputs.size();) {
                const std::size_t end = std::min(begin + Chunk, inputs.size());
                for (std::size_t i = begin; i < end; ++i) {
                    auto result = Encode(inputs[i], options);
                    try {
                        if (result)
                            symbols[i].emplace(std::move(*result));
                        else
                            errors[i] = result.error();
                    } catch (const std::bad_alloc&) {
                        errors[i] = {ecc200::ErrorCode::OutOfMemory, "out of memory"};
                    }
                }
            }
        };
        const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
        const std::size_t runs = (inputs.size() + Chunk - 1) / Chunk;
        const std::size_t wanted =
            workers > 0 ? static_cast<std::size_t>(workers) : std::min<std::size_t>(cores, ThreadsWorth(inputs));
        const std::size_t count = std::min(wanted, runs);
        std::vector<std::thread> threads;
        try {
            for (std::size_t t = 1; t < count; ++t)
                threads.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads than asked: the ones started and this one share the work.
        }
        work();
        for (std::thread& thread : threads)
            thread.join();
    }
    py::list out(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (!symbols[i])
            Raise(errors[i], "item " + std::to_string(i) + ": ");
        out[i] = py::reinterpret_steal<py::object>(NewSymbol(std::move(*symbols[i])));
    }
    return out;
}

// encode_structured_append(data, **options): the set, a list of symbols.
py::list EncodeStructuredAppend(py::handle data, py::dict keywords)
{
    const Request request = ReadKeywordDict(keywords.ptr(), "encode_structured_append", true);
    const Input in = InputOf(data);
    const ecc200::EncodeOptions options = OptionsFor(in, request.options);
    ecc200::Result<std::vector<ecc200::Symbol>> set{ecc200::Error{}};
    {
        py::gil_scoped_release release;
        set = ecc200::encodeStructuredAppend(in.bytes(), options, request.append);
    }
    if (!set)
        Raise(set.error());
    py::list out(set->size());
    for (std::size_t i = 0; i < set->size(); ++i)
        out[i] = py::reinterpret_steal<py::object>(NewSymbol(std::move((*set)[i])));
    return out;
}

constexpr long long MaxImageBytes = 1LL << 31;

// A whole-pixel number of the range, the library's message behind its name.
void CheckPixels(const char* name, int value, ecc200::IntegerRange range)
{
    const auto checked = ecc200::checkInteger(value, range);
    if (!checked)
        throw py::value_error(name + (": " + checked.error().message));
}

// Whole pixels a module: scale pixels (or 1/dpi inch units) a module side, a
// quiet zone of border modules.
ecc200::OutputOptions LayoutOf(int scale, int border, std::uint32_t dark, std::uint32_t light, float dpi)
{
    CheckPixels("scale", scale, ecc200::ScaleRange);
    CheckPixels("border", border, ecc200::QuietZoneRange);
    ecc200::OutputOptions options;
    options.scale = scale;
    options.quietZone = border;
    options.dpi = dpi;
    options.foreground = ecc200::colourFromRgba(dark);
    options.background = ecc200::colourFromRgba(light);
    return options;
}

template <class T> T Drawn(ecc200::Result<T> result)
{
    if (!result)
        Raise(result.error());
    return std::move(*result);
}

// Below this many bytes drawing takes less than handing the GIL over and back.
constexpr long long DrawWithoutGil = 1LL << 18;

} // namespace

// Drawn straight into the memory of a new NumPy array (which owns it): the
// one image-sized block, and nothing else allocated for a whole-pixel layout.
py::object Raster(const ecc200::Symbol& s, int scale, int border, std::uint32_t dark, std::uint32_t light, bool rgba)
{
    const ecc200::OutputOptions options = LayoutOf(scale, border, dark, light, ecc200::DefaultDpi);
    const long long width = (static_cast<long long>(s.cols) + 2LL * border) * scale;
    const long long height = (static_cast<long long>(s.rows) + 2LL * border) * scale;
    const long long bytes = width * height * (rgba ? 4 : 1);
    if (bytes > MaxImageBytes)
        throw py::value_error("the image would be larger than 2 GiB");
    if (width > ecc200::MaxRasterSide || height > ecc200::MaxRasterSide || width * height > ecc200::MaxRasterPixels) {
        Drawn(ecc200::rasterize(s, options)); // raises the library's own message
        throw py::value_error("the image is too large");
    }
    const ecc200::PixelRows rows(ecc200::ModuleView{s.rows, s.cols, s.modules},
                                 ecc200::PixelLayout{.scale = scale, .quietZone = border});
    const ecc200::PixelColours colours = ecc200::ImageColours(rgba, dark, light);
    auto& api = py::detail::npy_api::get();
    const Py_intptr_t dims[3] = {static_cast<Py_intptr_t>(height), static_cast<Py_intptr_t>(width), 4};
    PyObject* descr = api.PyArray_DescrFromType_(py::detail::npy_api::NPY_UBYTE_); // stolen below
    auto pixels = py::reinterpret_steal<py::object>(
        api.PyArray_NewFromDescr_(api.PyArray_Type_, descr, rgba ? 3 : 2, dims, nullptr, nullptr, 0, nullptr));
    if (!pixels)
        throw py::error_already_set();
    const std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(py::detail::array_proxy(pixels.ptr())->data),
                                      static_cast<std::size_t>(bytes));
    if (bytes < DrawWithoutGil) {
        rows.draw(out, colours);
    } else {
        py::gil_scoped_release release;
        rows.draw(out, colours);
    }
    return pixels;
}

// A read-only array of rows x cols bools over the symbol's own modules,
// made through NumPy's own constructor: the path of py::array costs more than
// the encoding of a small symbol.
PyObject* ModulesOf(SymbolObject* self)
{
    auto& api = py::detail::npy_api::get();
    PyObject* descr = api.PyArray_DescrFromType_(py::detail::npy_api::NPY_BOOL_); // stolen below
    PyObject* view =
        api.PyArray_NewFromDescr_(api.PyArray_Type_, descr, 2, self->shape, self->strides, self->modules(), 0, nullptr);
    if (!view)
        return nullptr;
    Py_INCREF(self);
    if (api.PyArray_SetBaseObject_(view, reinterpret_cast<PyObject*>(self)) != 0) {
        Py_DECREF(view);
        return nullptr;
    }
    return view;
}

namespace {

void AddErrors(py::module_& m)
{
    struct Kind {
        ecc200::ErrorCode code;
        const char* name;
        PyObject* extraBase;
        const char* doc;
    };
    const Kind kinds[] = {
        {ecc200::ErrorCode::None, "Error", nullptr, "Base class of every error of ecc200."},
        {ecc200::ErrorCode::InputTooLong, "InputTooLong", nullptr, "The data are longer than MAX_INPUT_BYTES."},
        {ecc200::ErrorCode::DataTooLong, "DataTooLong", nullptr,
         "The data need more data codewords than the allowed sizes hold."},
        {ecc200::ErrorCode::InvalidSize, "InvalidSize", PyExc_ValueError,
         "A size the options name is none of the table's, or not allowed."},
        {ecc200::ErrorCode::InvalidOption, "InvalidOption", PyExc_ValueError,
         "An option out of range, or contradicting another."},
        {ecc200::ErrorCode::InvalidGs1, "InvalidGS1", PyExc_ValueError,
         "GS1 data that break a rule of the GS1 syntax dictionary."},
        {ecc200::ErrorCode::OutOfMemory, "OutOfMemory", PyExc_MemoryError, "Memory ran out while encoding."},
        {ecc200::ErrorCode::InvalidText, "InvalidText", PyExc_ValueError,
         "Bytes behind ECI 26 that are not UTF-8 (RFC 3629: no surrogates, overlong forms or code points above "
         "U+10FFFF)."},
        {ecc200::ErrorCode::InvalidHibc, "InvalidHIBC", PyExc_ValueError,
         "HIBC data that break a rule of their data structures."},
        {ecc200::ErrorCode::Internal, "InternalError", nullptr,
         "A fault of the library itself, never of the input (please report it)."},
    };
    for (const Kind& kind : kinds) {
        const std::string qualified = std::string("ecc200.") + kind.name;
        py::object bases =
            kind.code == ecc200::ErrorCode::None
                ? py::reinterpret_borrow<py::object>(PyExc_Exception)
                : (kind.extraBase ? py::object(py::make_tuple(py::handle(ErrorTypes[0]), py::handle(kind.extraBase)))
                                  : py::reinterpret_borrow<py::object>(ErrorTypes[0]));
        PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), kind.doc, bases.ptr(), nullptr);
        if (!type)
            throw py::error_already_set();
        ErrorTypes[static_cast<std::size_t>(kind.code)] = type; // kept for the life of the process
        m.attr(kind.name) = py::handle(type);
    }
}

} // namespace

} // namespace ecc200::python

PYBIND11_MODULE(_ecc200, m)
{
    using namespace ecc200::python;
    m.doc() = "Data Matrix ECC 200 symbols (ISO/IEC 16022): the compiled core of the ecc200 package.";
    m.attr("__version__") = ECC200_VERSION_STRING; // the project's (<ecc200/version.h>)
    m.attr("MAX_INPUT_BYTES") = ecc200::MaxInputBytes;
    AddErrors(m);

    AddFastCalls(m);
    AddOutput(m);
    AddProfiles(m);
    m.def("_encode_many", &EncodeMany, py::arg("items"), py::arg("options"), py::arg("workers"));
    m.def("_encode_structured_append", &EncodeStructuredAppend, py::arg("data"), py::arg("options"));
    m.def(
        "_keywords",
        [](bool append) {
            py::list out;
            for (const Keyword& keyword : KeywordTable(append))
                out.append(py::make_tuple(keyword.name, keyword.defaultValue));
            return out;
        },
        py::arg("append"), "(name, default as Python writes it) of each keyword, in signature order");
}
