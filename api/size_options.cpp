#include "api/size_options.h"

#include <string>

namespace ecc200 {

namespace {

std::string Name(int rows, int cols)
{
    return std::to_string(rows) + " x " + std::to_string(cols);
}

constexpr std::array<SizeInfo, SymbolSizeTable.size()> SizeInfos = [] {
    std::array<SizeInfo, SymbolSizeTable.size()> infos{};
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const SymbolSize& s = SymbolSizeTable[i];
        infos[i] = {.size = {s.rows, s.cols},
                    .regions = {s.regionsDown(), s.regionsAcross()},
                    .dataCodewords = s.dataCapacity,
                    .dmre = s.family == SizeFamily::Dmre};
    }
    return infos;
}();

const char* ShapeWord(Shape shape)
{
    switch (shape) {
    case Shape::Square:
        return "square";
    case Shape::Rectangle:
        return "rectangle";
    case Shape::Any:
        break;
    }
    return "size";
}

} // namespace

SizeRequest SizeRequestOf(const EncodeOptions& o)
{
    return {.shape = o.shape, .dmre = o.dmre, .size = o.size, .minSize = o.minSize};
}

std::optional<Error> CheckSizeOptions(const EncodeOptions& o)
{
    if (o.shape != Shape::Square && o.shape != Shape::Rectangle && o.shape != Shape::Any)
        return Error{ErrorCode::InvalidOption, "unknown shape"};
    const bool exact = o.size != Dimensions{}, minimum = o.minSize != Dimensions{};
    if (exact && minimum)
        return Error{ErrorCode::InvalidOption, "an exact size and a minimum size together"};
    if (exact) {
        const SymbolSize* size = FindSize(o.size.rows, o.size.cols);
        if (size == nullptr)
            return Error{ErrorCode::InvalidSize, Name(o.size.rows, o.size.cols) + " is not a Data Matrix size"};
        if (size->family == SizeFamily::Dmre && !o.dmre)
            return Error{ErrorCode::InvalidSize,
                         Name(o.size.rows, o.size.cols) + " is a DMRE size (ISO/IEC 21471), not allowed without DMRE"};
    }
    if (minimum && AllowedSizes(SizeRequestOf(o)).count == 0)
        return Error{ErrorCode::InvalidSize, std::string("no ") + ShapeWord(o.shape) +
                                                 (o.dmre ? " (DMRE allowed)" : "") + " is at least " +
                                                 Name(o.minSize.rows, o.minSize.cols)};
    return std::nullopt;
}

Error TooLongFor(std::optional<int> needed, const SizeRequest& request)
{
    const SymbolSize* most = nullptr;
    const SizeList allowed = AllowedSizes(request);
    for (const SymbolSize* size : allowed.list())
        if (most == nullptr || size->dataCapacity > most->dataCapacity)
            most = size;
    if (most == nullptr)
        return {ErrorCode::InvalidSize, "no size is allowed"};
    const std::string name = Name(most->rows, most->cols);
    if (!needed)
        return {ErrorCode::DataTooLong, "the data need more data codewords than " + name + " holds (" +
                                            std::to_string(most->dataCapacity) + ")"};
    return {ErrorCode::DataTooLong, "needs " + std::to_string(*needed) + " data codewords; " + name + " holds " +
                                        std::to_string(most->dataCapacity)};
}

std::span<const SizeInfo> symbolSizes() noexcept
{
    return SizeInfos;
}

} // namespace ecc200
