#include "encodation/charsets/text.h"

#include <algorithm>
#include <cstdio>

namespace ecc200 {

std::optional<std::string> ReadText(std::span<const std::uint8_t> bytes, Text& text)
{
    text.codes.clear();
    text.offsets.clear();
    text.codes.reserve(bytes.size());
    text.offsets.reserve(bytes.size() + 1);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto decoded = DecodeUtf8(bytes, i);
        if (!decoded)
            return "the text is not UTF-8: no character begins at byte " + std::to_string(i + 1);
        text.codes.push_back(decoded->code);
        text.offsets.push_back(static_cast<std::uint32_t>(i));
        i += static_cast<std::size_t>(decoded->length);
    }
    text.offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    return std::nullopt;
}

std::optional<std::string> ConvertText(const Text& text, CharacterSet set, std::vector<std::uint8_t>& bytes,
                                       std::vector<std::uint32_t>& offsets)
{
    for (std::size_t k = 0; k < text.codes.size(); ++k) {
        std::uint8_t out[4];
        const int n = EncodeCodePoint(set, text.codes[k], out);
        if (n == 0) {
            bytes.clear();
            offsets.clear();
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(text.codes[k]));
            const CharacterSetInfo& info = InfoOf(set);
            return std::string(code) + " at character " + std::to_string(k + 1) + " (byte " +
                   std::to_string(text.offsets[k] + 1) + ") is not in " + std::string(info.name) + " (ECI " +
                   std::to_string(info.eci) + ")";
        }
        bytes.insert(bytes.end(), out, out + n);
        offsets.insert(offsets.end(), static_cast<std::size_t>(n), text.offsets[k]);
    }
    offsets.push_back(text.offsets.back());
    return std::nullopt;
}

CharacterSet ChooseCharacterSet(const Text& text)
{
    CharacterSet best = CharacterSet::Utf8;
    std::size_t fewest = SIZE_MAX;
    for (const CharacterSetInfo& info : CharacterSets) {
        if (!info.chosen)
            continue;
        std::size_t count = 0;
        for (const char32_t c : text.codes) {
            std::uint8_t out[4];
            const int n = EncodeCodePoint(info.set, c, out);
            if (n == 0) {
                count = SIZE_MAX;
                break;
            }
            count += static_cast<std::size_t>(n);
        }
        if (count < fewest) {
            fewest = count;
            best = info.set;
        }
    }
    return best;
}

} // namespace ecc200
