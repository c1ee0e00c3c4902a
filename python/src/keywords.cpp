// The keyword arguments of encode, encode_many and encode_structured_append,
// read into the C++ options by the library's parsers (<ecc200/options.h>):
// names as text, sizes and numbers as their decimal digits, so that every
// value gets the library's own check and message, behind the keyword's name.
#include "binding.h"

#include <ecc200/options.h>

#include <array>
#include <iterator>
#include <string>

namespace ecc200::python {

namespace {

using Reader = void (*)(PyObject* value, const char* name, Request& request);

// The text of a value for a parser: a str as it is, anything else as str()
// gives it ("144", "None"), so that the parser's message names it.
std::string TextOf(PyObject* value)
{
    auto text = py::reinterpret_steal<py::object>(PyObject_Str(value));
    if (!text)
        throw py::error_already_set();
    // The size is kept so that a text with a null character reaches the parser whole instead of
    // being cut there.
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!utf8)
        throw py::error_already_set();
    // Copies the bytes, which belong to text and may go with it at the return.
    return {utf8, static_cast<std::size_t>(size)};
}

// Unwraps a parser's result. Raise throws, so the value is read only when there is one.
template <class T> T Checked(const char* name, Result<T> value)
{
    if (!value)
        Raise(value.error(), std::string(name) + ": ");
    return *std::move(value);
}

// Builds the message from the value's repr: gs1=1 gives "gs1: 1 is not True or False". It never
// returns, which lets Size end with a call to it.
[[noreturn]] void Refuse(const char* name, PyObject* value, const char* form, ErrorCode code = ErrorCode::InvalidOption)
{
    auto repr = py::reinterpret_steal<py::object>(PyObject_Repr(value));
    if (!repr)
        throw py::error_already_set();
    Raise({code, std::string(repr.cast<std::string>()) + " is not " + form}, std::string(name) + ": ");
}

// A Python bool is also an int, so without the second test size=True would be read as the side
// "True".
bool IsInteger(PyObject* value)
{
    return PyLong_Check(value) && !PyBool_Check(value);
}

// Strict: 1, 0 and None are refused instead of being taken by their truth. True is a single
// object, so comparing pointers gives the value.
bool Flag(PyObject* value, const char* name)
{
    if (!PyBool_Check(value))
        Refuse(name, value, "True or False");
    return value == Py_True;
}

int Integer(PyObject* value, const char* name, IntegerRange range)
{
    return IntegerOf(value, name, range);
}

// A size: "16x48", (16, 48), a square's side or None.
Dimensions Size(PyObject* value, const char* name)
{
    // An empty Dimensions stands for no size asked for.
    if (value == Py_None)
        return {};
    if (PyUnicode_Check(value))
        return Checked(name, parseSize(TextOf(value)));
    // A side becomes a square in the parser's own notation: 16 is parsed as "16x16".
    if (IsInteger(value)) {
        const std::string side = TextOf(value);
        return Checked(name, parseSize(side + "x" + side));
    }
    // The pair (16, 48) is parsed as "16x48". Another length, or a member that is not an integer
    // such as (16, "48"), falls through to the refusal below.
    if ((PyTuple_Check(value) || PyList_Check(value)) && PySequence_Size(value) == 2) {
        auto rows = py::reinterpret_steal<py::object>(PySequence_GetItem(value, 0));
        auto cols = py::reinterpret_steal<py::object>(PySequence_GetItem(value, 1));
        if (!rows || !cols)
            throw py::error_already_set();
        if (IsInteger(rows.ptr()) && IsInteger(cols.ptr()))
            return Checked(name, parseSize(TextOf(rows.ptr()) + "x" + TextOf(cols.ptr())));
    }
    // Reports InvalidSize in place of Refuse's usual InvalidOption, so the caller gets the size
    // exception.
    Refuse(name, value, "\"ROWSxCOLUMNS\", (rows, cols) or a side", ErrorCode::InvalidSize);
}

// Takes a value of any type by its text, so shape=5 is turned down by the parser itself, as the
// unknown name "5".
template <class Enum> Enum Name(PyObject* value, const char* name, Result<Enum> (*parse)(std::string_view) noexcept)
{
    return Checked(name, parse(TextOf(value)));
}

// Each row is a name, its default as Python text and its reader. The default only feeds signatures
// and listings; what holds when a keyword is absent is the initial state of Request. The rows
// stand in signature order, and their number must match the array size, since a missing row would
// leave a null name at the end.
constexpr std::array<Keyword, 17> Keywords{{
    {"shape", "'square'",
     [](PyObject* v, const char* n, Request& r) { r.options.options.shape = Name(v, n, parseShape); }},
    {"size", "None", [](PyObject* v, const char* n, Request& r) { r.options.options.size = Size(v, n); }},
    {"min_size", "None", [](PyObject* v, const char* n, Request& r) { r.options.options.minSize = Size(v, n); }},
    {"encodation", "'optimal'",
     [](PyObject* v, const char* n, Request& r) { r.options.options.encodation = Name(v, n, parseEncodation); }},
    {"gs1", "False", [](PyObject* v, const char* n, Request& r) { r.options.options.gs1 = Flag(v, n); }},
    {"gs1_validation", "True",
     [](PyObject* v, const char* n, Request& r) { r.options.options.gs1Validation = Flag(v, n); }},
    {"eci", "None",
     [](PyObject* v, const char* n, Request& r) {
         r.options.options.eci = v == Py_None ? NoEci : Integer(v, n, EciRange);
     }},
    {"tilde", "None",
     [](PyObject* v, const char* n, Request& r) {
         // None leaves the field at its initial value, which is not the same as passing False.
         if (v != Py_None)
             r.options.options.tildeEscapes = Flag(v, n);
     }},
    {"dm144_order", "'iso'",
     [](PyObject* v, const char* n, Request& r) { r.options.options.dm144Order = Name(v, n, parseDm144Order); }},
    {"dmre", "False", [](PyObject* v, const char* n, Request& r) { r.options.options.dmre = Flag(v, n); }},
    {"reader_programming", "False",
     [](PyObject* v, const char* n, Request& r) { r.options.options.readerProgramming = Flag(v, n); }},
    {"macros", "True", [](PyObject* v, const char* n, Request& r) { r.options.options.macros = Flag(v, n); }},
    {"gs1_digital_link", "False",
     [](PyObject* v, const char* n, Request& r) { r.options.options.gs1DigitalLink = Flag(v, n); }},
    {"hibc", "False", [](PyObject* v, const char* n, Request& r) { r.options.options.hibc = Flag(v, n); }},
    {"gs_separator", "False",
     [](PyObject* v, const char* n, Request& r) { r.options.options.gsSeparator = Flag(v, n); }},
    // encode_structured_append alone.
    {"symbols", "None",
     [](PyObject* v, const char* n, Request& r) {
         // None becomes 0, meaning no number was given; any other value has to pass the range.
         r.append.symbols = v == Py_None ? 0 : Integer(v, n, SymbolCountRange);
     }},
    {"file_id", "None",
     [](PyObject* v, const char* n, Request& r) { r.append.fileId = v == Py_None ? 0 : Integer(v, n, FileIdRange); }},
}};
// Cuts the table for the other functions: they see the first 15 of the 17 rows, so a new keyword
// of theirs goes above these two.
constexpr std::size_t AppendKeywords = 2; // the last rows

// Same index as Keywords; null until InternKeywords has run.
PyObject* Interned[Keywords.size()] = {}; // the names, interned at import

// The row of a keyword (an interned name is found by its pointer) that the
// function takes; TypeError for any other.
const Keyword& Find(PyObject* name, const char* function, bool append)
{
    // Without append the last rows are not searched, so encode(symbols=2) ends in the TypeError
    // for an unexpected keyword.
    const std::size_t count = Keywords.size() - (append ? 0 : AppendKeywords);
    for (std::size_t k = 0; k < count; ++k)
        if (name == Interned[k])
            return Keywords[k];
    // For names that are equal but not the interned object, such as keys built at run time.
    for (std::size_t k = 0; k < count; ++k)
        if (PyUnicode_Compare(name, Interned[k]) == 0)
            return Keywords[k];
    // -1 from PyUnicode_Compare may mean "less" or a failure; a pending error shows which.
    if (PyErr_Occurred())
        throw py::error_already_set();
    PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", function, name);
    throw py::error_already_set();
}

} // namespace

int IntegerOf(PyObject* value, const char* name, IntegerRange range)
{
    if (!IsInteger(value))
        Refuse(name, value, "a whole number");
    // Goes through the decimal digits, so a number too large for an int gets the parser's range
    // message and not a conversion overflow.
    return Checked(name, parseInteger(TextOf(value), range));
}

std::span<const Keyword> KeywordTable(bool append)
{
    // The span points into the constant table, so it stays valid for the whole run.
    return std::span(Keywords).first(Keywords.size() - (append ? 0 : AppendKeywords));
}

void InternKeywords()
{
    for (std::size_t k = 0; k < Keywords.size(); ++k)
        if (!(Interned[k] = PyUnicode_InternFromString(Keywords[k].name))) // kept for the life of the process
            throw py::error_already_set();
}

void ReadKeyword(PyObject* name, PyObject* value, const char* function, Request& request, bool append)
{
    const Keyword& keyword = Find(name, function, append);
    // Passes the table's name, a C string that lasts, for use in the messages.
    keyword.read(value, keyword.name, request);
}

Request ReadKeywordDict(PyObject* keywords, const char* function, bool append)
{
    // Keywords missing from the dict keep the initial values of Request.
    Request request;
    PyObject* name = nullptr;
    PyObject* value = nullptr;
    // PyDict_Next lends its references, so name and value are not released here.
    for (Py_ssize_t at = 0; PyDict_Next(keywords, &at, &name, &value);)
        ReadKeyword(name, value, function, request, append);
    return request;
}

std::string Signature(const char* function, bool append)
{
    // The bare * makes the options keyword-only, giving "encode(data, *, shape='square',
    // size=None" and so on, the text Encoder puts before the doc.
    std::string out = std::string(function) + "(data, *";
    for (const Keyword& keyword : KeywordTable(append))
        out += std::string(", ") + keyword.name + "=" + keyword.defaultValue;
    return out + ")";
}

} // namespace ecc200::python
