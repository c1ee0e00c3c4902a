// The files of the Python package: keyword arguments translated onto the
// C++ OutputOptions in one function, every format written by
// <ecc200/output.h> (the package writes none itself), and the colours that
// raster() and the files take.
#include "binding.h"

#include <ecc200/options.h>
#include <ecc200/output.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ecc200::python {

namespace {

[[noreturn]] void Refuse(const std::string& message)
{
    Raise(Error{ErrorCode::InvalidOption, message});
}

std::string Repr(PyObject* value)
{
    return py::repr(value).cast<std::string>();
}

// An int of the range, by the library's integer rule and message.
int IntArgument(PyObject* value, const char* name, IntegerRange range = {INT_MIN, INT_MAX})
{
    if (!PyLong_Check(value) || PyBool_Check(value))
        throw py::type_error(std::string(name) + " must be an int, not " + Py_TYPE(value)->tp_name);
    return IntegerOf(value, name, range);
}

// How a float keyword reads a str: a length ("0.33mm", "13mil"), a
// resolution ("12dpmm"), or not at all.
enum class Unit : std::uint8_t { None, Length, Resolution };

float FloatArgument(PyObject* value, const char* name, Unit unit = Unit::None)
{
    if (unit != Unit::None && PyUnicode_Check(value)) {
        const std::string text = py::reinterpret_borrow<py::str>(value).cast<std::string>();
        const auto number = unit == Unit::Length ? parseLength(text, DecimalRange::ZeroOrMore) : parseResolution(text);
        if (!number)
            Raise(number.error(), std::string(name) + ": ");
        return *number;
    }
    if (!(PyFloat_Check(value) || PyLong_Check(value)) || PyBool_Check(value))
        throw py::type_error(std::string(name) + " must be a number" + (unit == Unit::None ? "" : " or a str") +
                             ", not " + Py_TYPE(value)->tp_name);
    const double number = PyFloat_AsDouble(value);
    if (number == -1.0 && PyErr_Occurred())
        throw py::error_already_set();
    return static_cast<float>(number); // beyond float: infinite, which the library refuses
}

// A switch; None is its default, off.
bool BoolArgument(PyObject* value, const char* name)
{
    if (!PyBool_Check(value) && value != Py_None)
        throw py::type_error(std::string(name) + " must be True or False, not " + Repr(value));
    return value == Py_True;
}

Rotation RotationArgument(PyObject* value, const char* name)
{
    const auto rotation = rotationFromDegrees(IntArgument(value, name));
    if (!rotation)
        Raise(rotation.error(), std::string(name) + ": ");
    return *rotation;
}

PixelRule PixelRuleArgument(PyObject* value, const char* name)
{
    if (!PyUnicode_Check(value))
        throw py::type_error(std::string(name) + " must be a str, not " + Py_TYPE(value)->tp_name);
    const auto rule = parsePixelRule(py::reinterpret_borrow<py::str>(value).cast<std::string>());
    if (!rule)
        Raise(rule.error(), std::string(name) + ": ");
    return *rule;
}

// The whole-pixel numbers, in the library's limits (scale 0: millimetres).
IntegerRange RangeOf(int OutputOptions::*field)
{
    if (field == &OutputOptions::scale)
        return ScaleFieldRange;
    if (field == &OutputOptions::quietZone)
        return QuietZoneRange;
    return {INT_MIN, INT_MAX}; // the PNG depth: the library names the two it takes
}

// Every keyword of the files, onto its OutputOptions field, read by the
// reader of the field's type. The millimetre ones choose that layout unless
// scale is given too.
struct Keyword {
    const char* name;
    std::variant<int OutputOptions::*, float OutputOptions::*, bool OutputOptions::*, Colour OutputOptions::*,
                 Rotation OutputOptions::*, PixelRule OutputOptions::*>
        field;
    bool millimetres = false;
    Unit unit = Unit::None;
};
const Keyword Keywords[] = {
    {"scale", &OutputOptions::scale},
    {"border", &OutputOptions::quietZone},
    {"module_size", &OutputOptions::moduleSize, true, Unit::Length},
    {"margin_x", &OutputOptions::marginX, true, Unit::Length},
    {"margin_y", &OutputOptions::marginY, true, Unit::Length},
    {"dpi", &OutputOptions::dpi, false, Unit::Resolution},
    {"pixel_rule", &OutputOptions::pixelRule},
    {"ink_spread", &OutputOptions::inkSpread},
    {"dots", &OutputOptions::dotDiameter},
    {"dark", &OutputOptions::foreground},
    {"light", &OutputOptions::background},
    {"rotate", &OutputOptions::rotation},
    {"depth", &OutputOptions::depth},
    {"plain", &OutputOptions::plainPbm},
    {"colour", &OutputOptions::terminalColours},
};

template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

void Apply(const Keyword& keyword, PyObject* value, OutputOptions& o)
{
    const char* name = keyword.name;
    std::visit(Overloaded{
                   [&](int OutputOptions::*f) { o.*f = IntArgument(value, name, RangeOf(f)); },
                   [&](float OutputOptions::*f) { o.*f = FloatArgument(value, name, keyword.unit); },
                   [&](bool OutputOptions::*f) { o.*f = BoolArgument(value, name); },
                   [&](Colour OutputOptions::*f) { o.*f = ColourArgument(value, name); },
                   [&](Rotation OutputOptions::*f) { o.*f = RotationArgument(value, name); },
                   [&](PixelRule OutputOptions::*f) { o.*f = PixelRuleArgument(value, name); },
               },
               keyword.field);
}

OutputOptions OutputOptionsOf(PyObject* keywords, const char* function)
{
    OutputOptions options;
    bool scale = false;
    bool millimetres = false;
    PyObject* name = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t at = 0;
    while (keywords && PyDict_Next(keywords, &at, &name, &value)) {
        const char* text = PyUnicode_AsUTF8(name);
        if (!text)
            throw py::error_already_set();
        const auto keyword = std::find_if(std::begin(Keywords), std::end(Keywords),
                                          [&](const Keyword& k) { return std::string_view(k.name) == text; });
        if (keyword == std::end(Keywords))
            throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" + text + "'");
        Apply(*keyword, value, options);
        scale = scale || std::string_view(keyword->name) == "scale";
        millimetres = millimetres || keyword->millimetres;
    }
    // Whole pixels unless a millimetre keyword is given.
    if (!scale)
        options.scale = millimetres ? 0 : 1;
    else if (millimetres && options.scale != 0)
        Refuse("module_size, margin_x and margin_y lay the page out in millimetres: give them without scale");
    return options;
}

// The file as Python takes it: str for a text format, else bytes.
py::object FileObject(const FormatInfo& info, const std::string& file)
{
    if (!info.text)
        return py::bytes(file);
    PyObject* text = PyUnicode_DecodeUTF8(file.data(), static_cast<Py_ssize_t>(file.size()), "strict");
    if (!text)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(text);
}

// _write(symbols, format, keywords, function): the file of one Symbol, or of
// a sequence of them (a page each in pdf and ps), in the format named.
py::object Write(py::handle symbols, const std::string& name, py::dict keywords, const std::string& function)
{
    const auto format = formatFromName(name);
    if (!format) {
        std::string names;
        for (const FormatInfo& info : formats())
            names += (names.empty() ? "" : ", ") + std::string(info.name);
        Refuse("the format must be one of " + names + ", not '" + name + "'");
    }
    const OutputOptions options = OutputOptionsOf(keywords.ptr(), function.c_str());
    std::vector<Symbol> copies; // several symbols: side by side, as the pages of one file
    const Symbol* one = nullptr;
    if (IsSymbol(symbols.ptr())) {
        one = &SymbolOf(symbols.ptr()).symbol;
    } else {
        for (py::handle item : py::iter(symbols))
            copies.push_back(SymbolOf(item.ptr()).symbol);
    }
    Result<std::string> file = Error{};
    {
        py::gil_scoped_release release;
        file = one ? write(*format, *one, options) : write(*format, copies, options);
    }
    if (!file)
        Raise(file.error());
    return FileObject(formatInfo(*format), *file);
}

} // namespace

Colour ColourArgument(PyObject* value, const char* name)
{
    if (value == Py_None)
        return {255, 255, 255, 0}; // transparent
    if (PyUnicode_Check(value)) {
        std::string text = py::reinterpret_borrow<py::str>(value).cast<std::string>();
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (text == "black")
            return Black;
        if (text == "white")
            return White;
        if (text == "transparent")
            return {255, 255, 255, 0};
        if (text.size() == 4 && text[0] == '#') // "#rgb": each digit twice
            text = {'#', text[1], text[1], text[2], text[2], text[3], text[3]};
        if (const auto colour = parseColour(text))
            return *colour;
    } else if (PyTuple_Check(value) && (PyTuple_GET_SIZE(value) == 3 || PyTuple_GET_SIZE(value) == 4)) {
        std::uint8_t channels[4] = {0, 0, 0, 255};
        bool valid = true;
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(value); ++i) {
            PyObject* channel = PyTuple_GET_ITEM(value, i);
            const long number = PyLong_Check(channel) && !PyBool_Check(channel) ? PyLong_AsLong(channel) : -1;
            if (number < 0 || number > 255) {
                PyErr_Clear();
                valid = false;
                break;
            }
            channels[i] = static_cast<std::uint8_t>(number);
        }
        if (valid)
            return {channels[0], channels[1], channels[2], channels[3]};
    }
    Refuse(std::string(name) + " must be a colour such as '#000000', '#000000ff', 'white' or (0, 0, 0), not " +
           Repr(value));
}

void AddOutput(py::module_& m)
{
    m.def("_write", &Write, py::arg("symbols"), py::arg("format"), py::arg("keywords"), py::arg("function"));
    m.def(
        "_format_of",
        [](const std::string& path) -> py::object {
            const auto format = formatFromExtension(path);
            return format ? py::object(py::str(std::string(formatInfo(*format).name))) : py::object(py::none());
        },
        py::arg("path"));
    py::list names;
    for (const FormatInfo& info : formats())
        names.append(py::str(std::string(info.name)));
    m.attr("FORMATS") = py::tuple(names);
}

} // namespace ecc200::python
