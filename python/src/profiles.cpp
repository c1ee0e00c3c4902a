// The data profiles' conversions for the Python package: GS1 element
// strings to a GS1 Digital Link URI and back, and HIBC data as a symbol
// carries them, each the C++ API's function, its Error raised as the
// package's exception. ecc200/__init__.py gives them their Python names.
#include "binding.h"

#include <string>
#include <string_view>

namespace ecc200::python {

namespace {

template <class T> T Converted(Result<T> result)
{
    if (!result)
        Raise(result.error());
    return *std::move(result);
}

std::string GsDigitalLinkUri(std::string_view elementStrings, std::string_view stem, bool tilde)
{
    return Converted(gs1DigitalLinkUri(elementStrings, stem, {.tildeEscapes = tilde}));
}

// (stem, [(ai, data, title), ...], bracketed element strings)
py::tuple ReadDigitalLink(std::string_view uri)
{
    const Gs1DigitalLink link = Converted(readGs1DigitalLink(uri));
    py::list elements;
    for (const Gs1ElementString& e : link.elements)
        elements.append(py::make_tuple(e.ai, e.data, e.title));
    return py::make_tuple(link.stem, elements, link.elementStrings);
}

std::string HibcMessage(std::string_view data, bool tilde)
{
    return Converted(hibcMessage(data, {.tildeEscapes = tilde}));
}

} // namespace

void AddProfiles(py::module_& m)
{
    m.def("_gs1_digital_link_uri", &GsDigitalLinkUri, py::arg("element_strings"), py::arg("stem"), py::arg("tilde"));
    m.def("_read_gs1_digital_link", &ReadDigitalLink, py::arg("uri"));
    m.def("_hibc_message", &HibcMessage, py::arg("data"), py::arg("tilde"));
}

} // namespace ecc200::python
