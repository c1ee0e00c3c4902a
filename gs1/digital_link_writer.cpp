// Writing GS1 element strings as a GS1 Digital Link URI on a given stem.
#include "gs1/digital_link.h"
#include "gs1/uri_syntax.h"

#include <algorithm>
#include <utility>

namespace ecc200 {

namespace {

// The qualifier alternative of `key` that takes the most of the element
// strings given (the first of equals), as its AIs in order.
std::vector<std::string_view> BestAlternative(const Gs1AiDefinition& key, const std::vector<Gs1Element>& elements)
{
    std::vector<std::string_view> best;
    std::size_t bestCount = 0;
    for (auto& alternative : KeyQualifiers(key)) {
        const auto count = std::count_if(alternative.begin(), alternative.end(), [&](std::string_view ai) {
            return std::any_of(elements.begin(), elements.end(), [&](const Gs1Element& e) { return e.ai == ai; });
        });
        if (static_cast<std::size_t>(count) > bestCount) {
            best = std::move(alternative);
            bestCount = static_cast<std::size_t>(count);
        }
    }
    return best;
}

// The first segment of the stem's own path that names a primary key: the
// URI's reader would take the key from there.
std::string_view KeyInStem(std::string_view stem)
{
    const auto scheme = stem.find("://");
    std::size_t at = scheme == std::string_view::npos ? 0 : stem.find('/', scheme + 3);
    while (at != std::string_view::npos && at < stem.size()) {
        const std::size_t next = stem.find('/', at + 1);
        const std::string_view segment = stem.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        if (const Gs1AiDefinition* d = FindGs1Ai(segment); d != nullptr && d->dlPrimaryKey)
            return segment;
        at = next;
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> Sorted(const std::vector<Gs1Element>& elements)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Gs1Element& e : elements)
        pairs.emplace_back(e.ai, e.data);
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

} // namespace

DigitalLinkUri WriteDigitalLink(const std::vector<Gs1Element>& elements, std::string_view stem)
{
    if (stem.find_first_of("?#") != std::string_view::npos)
        return {{}, "stem: the scheme, the domain and any path of its own, without '?' or '#'"};
    if (!stem.empty() && stem.back() == '/')
        stem.remove_suffix(1);
    if (const std::string_view ai = KeyInStem(stem); !ai.empty())
        return {{}, "stem: its path holds (" + std::string(ai) + "), the AI of a primary key"};
    const auto key = std::find_if(elements.begin(), elements.end(), [](const Gs1Element& e) {
        return e.definition != nullptr && e.definition->dlPrimaryKey;
    });
    if (key == elements.end())
        return {{}, "no primary key among the element strings, such as (01) GTIN or (00) SSCC"};
    std::string uri(stem);
    uri += "/" + key->ai + "/" + EncodeValue(key->data);
    std::vector<bool> written(elements.size(), false);
    const auto writeAll = [&](std::string_view ai, const std::string& data) {
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].ai == ai && elements[i].data == data)
                written[i] = true;
    };
    writeAll(key->ai, key->data);
    for (const std::string_view ai : BestAlternative(*key->definition, elements)) {
        const auto q = std::find_if(elements.begin(), elements.end(), [&](const Gs1Element& e) { return e.ai == ai; });
        if (q == elements.end())
            continue;
        uri += "/" + q->ai + "/" + EncodeValue(q->data);
        writeAll(q->ai, q->data);
    }
    char separator = '?';
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (written[i])
            continue;
        const Gs1Element& e = elements[i];
        if (e.definition == nullptr || !e.definition->dlAttribute)
            return {{},
                    Gs1Label(e.ai) + ": neither a key qualifier of " + Gs1Label(key->ai) +
                        " nor a data attribute: it cannot be written in a Digital Link URI with that key"};
        uri += separator + e.ai + "=" + EncodeValue(e.data);
        separator = '&';
        writeAll(e.ai, e.data);
    }
    const DigitalLink read = ReadDigitalLink(uri);
    if (!read.error.empty())
        return {{}, read.error};
    if (Sorted(read.elements) != Sorted(elements) || read.stem != stem)
        return {{}, "the URI " + uri + " reads back as other element strings"};
    return {std::move(uri), {}};
}

} // namespace ecc200
