// readGs1: the element strings of GS1 data, for reports.
#include "encodation/tilde_escapes.h"
#include "gs1/element_strings.h"
#include <ecc200/ecc200.h>

#include <algorithm>
#include <new>

namespace ecc200 {

Result<std::vector<Gs1ElementString>> readGs1(std::string_view data, const EncodeOptions& options) noexcept
{
    try {
        std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
        std::optional<std::vector<std::uint8_t>> escaped;
        if (options.tildeEscapes && std::find(bytes.begin(), bytes.end(), TildeEscape) != bytes.end()) {
            escaped = ExpandTildeEscapes(bytes);
            if (!escaped)
                throw std::bad_alloc();
            bytes = *escaped;
        }
        const Gs1Message message = ReadGs1(bytes, options.gs1Validation);
        if (!message.error.empty())
            return Error{ErrorCode::InvalidGs1, message.error};
        std::vector<Gs1ElementString> elements;
        for (const Gs1Element& e : message.elements)
            elements.push_back({e.ai, e.data, e.definition ? std::string(e.definition->title) : std::string()});
        return elements;
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

} // namespace ecc200
