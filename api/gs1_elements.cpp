// readGs1 and the GS1 Digital Link conversions: the element strings of GS1
// data, for reports, and the same written as a URI or read back from one;
// hibcMessage: HIBC data as a symbol carries them.
#include "encodation/tilde_escapes.h"
#include "gs1/digital_link.h"
#include "gs1/element_strings.h"
#include "hibc/hibc.h"
#include <ecc200/ecc200.h>

#include <algorithm>
#include <new>

namespace ecc200 {

namespace {

Error OutOfMemory()
{
    return {ErrorCode::OutOfMemory, "out of memory"};
}

// `data` with the escapes applied as the options say (kept in `escaped`
// when there are any).
std::span<const std::uint8_t> Escaped(std::string_view data, const EncodeOptions& options,
                                      std::optional<std::vector<std::uint8_t>>& escaped)
{
    std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
    if (options.tildeEscapes && std::find(bytes.begin(), bytes.end(), TildeEscape) != bytes.end()) {
        escaped = ExpandTildeEscapes(bytes);
        if (!escaped)
            throw std::bad_alloc();
        bytes = *escaped;
    }
    return bytes;
}

// The element strings of `data` in any of the three forms, escapes applied
// as the options say.
Gs1Message ReadElementStrings(std::string_view data, const EncodeOptions& options, bool validate)
{
    std::optional<std::vector<std::uint8_t>> escaped;
    return ReadGs1(Escaped(data, options, escaped), validate);
}

std::vector<Gs1ElementString> Described(const std::vector<Gs1Element>& elements)
{
    std::vector<Gs1ElementString> described;
    for (const Gs1Element& e : elements)
        described.push_back({e.ai, e.data, e.definition ? std::string(e.definition->title) : std::string()});
    return described;
}

} // namespace

Result<std::vector<Gs1ElementString>> readGs1(std::string_view data, const EncodeOptions& options) noexcept
{
    try {
        const Gs1Message message = ReadElementStrings(data, options, options.gs1Validation);
        if (!message.error.empty())
            return Error{ErrorCode::InvalidGs1, message.error};
        return Described(message.elements);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

Result<Gs1DigitalLink> readGs1DigitalLink(std::string_view uri) noexcept
{
    try {
        DigitalLink link = ReadDigitalLink(uri);
        if (!link.error.empty())
            return Error{ErrorCode::InvalidGs1, link.error};
        Gs1DigitalLink read{std::move(link.stem), Described(link.elements), {}};
        for (const Gs1Element& e : link.elements)
            read.elementStrings += "[" + e.ai + "]" + e.data;
        return read;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

Result<std::string> gs1DigitalLinkUri(std::string_view gs1Data, std::string_view stem,
                                      const EncodeOptions& options) noexcept
{
    try {
        const Gs1Message message = ReadElementStrings(gs1Data, options, true);
        if (!message.error.empty())
            return Error{ErrorCode::InvalidGs1, message.error};
        DigitalLinkUri written = WriteDigitalLink(message.elements, stem);
        if (!written.error.empty())
            return Error{ErrorCode::InvalidGs1, written.error};
        return std::move(written.uri);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

Result<std::string> hibcMessage(std::string_view data, const EncodeOptions& options) noexcept
{
    try {
        std::optional<std::vector<std::uint8_t>> escaped;
        const auto bytes = Escaped(data, options, escaped);
        HibcData hibc = HibcMessage({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        if (!hibc.error.empty())
            return Error{ErrorCode::InvalidHibc, std::move(hibc.error)};
        return std::move(hibc.data);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

} // namespace ecc200
