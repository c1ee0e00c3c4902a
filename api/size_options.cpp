/*
 * Checks the shape, DMRE, exact size and minimum size options before any encoding, reduces them to
 * the request that the size lookup works on, and words the refusals. CheckSizeOptions comes first
 * and turns an unusable choice into an error; TooLongFor comes later, when the codewords are
 * counted and exceed what the allowed sizes hold. In both, a default Dimensions means the option
 * was not given. The public size descriptions are built at compile time from SymbolSizeTable, in
 * its order.
 */
#include "api/size_options.h"

#include <ecc200/options.h>

#include <string>

namespace ecc200 {

namespace {

std::string Name(int rows, int cols)
{
    return sizeName({rows, cols});
}

// "the sizes are 10x10 ...; rectangles 8x18 ...; DMRE (ISO/IEC 21471) 8x48 ..."
std::string SizeNames()
{
    std::string squares, rectangles, dmre;
    for (const SymbolSize& s : SymbolSizeTable) {
        std::string& list = s.family == SizeFamily::Dmre        ? dmre
                            : s.family == SizeFamily::Rectangle ? rectangles
                                                                : squares;
        if (!list.empty())
            list += ' ';
        list += Name(s.rows, s.cols);
    }
    return "the sizes are " + squares + "; rectangles " + rectangles + "; DMRE (ISO/IEC 21471) " + dmre;
}

// A size given at all must have sides in SideRange: `field` names it.
std::optional<Error> CheckSides(const char* field, Dimensions d)
{
    if (d == Dimensions{})
        return std::nullopt;
    auto checked = checkSize(d.rows, d.cols);
    if (checked)
        return std::nullopt;
    // The code of checkSize is kept; only the message gains the field name, so that a caller who
    // set both sides can tell "size: ..." from "minSize: ...".
    Error error = checked.error();
    error.message = field + (": " + error.message);
    return error;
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
    // An enum can carry a number that is none of its enumerators. As size_t a negative one becomes
    // huge, so the one comparison catches both ends.
    if (static_cast<std::size_t>(o.shape) >= ShapeNames.size())
        return Error{ErrorCode::InvalidOption,
                     "shape: " + std::to_string(static_cast<int>(o.shape)) + " is none of the Shape enumerators"};
    const bool exact = o.size != Dimensions{}, minimum = o.minSize != Dimensions{};
    if (!exact && !minimum) // the usual case, on the road of every encode
        return std::nullopt;
    if (exact && minimum)
        return Error{ErrorCode::InvalidOption, "an exact size and a minimum size together"};
    if (auto bad = CheckSides("size", o.size))
        return bad;
    if (auto bad = CheckSides("minSize", o.minSize))
        return bad;
    // An exact size is judged by the table and the DMRE permission alone; the shape option is not
    // compared with it here.
    if (exact) {
        const SymbolSize* size = FindSize(o.size.rows, o.size.cols);
        if (size == nullptr)
            return Error{ErrorCode::InvalidSize,
                         Name(o.size.rows, o.size.cols) + " is not a Data Matrix size; " + SizeNames()};
        if (size->family == SizeFamily::Dmre && !o.dmre)
            return Error{ErrorCode::InvalidSize,
                         Name(o.size.rows, o.size.cols) + " is a DMRE size (ISO/IEC 21471), not allowed without DMRE"};
    }
    // Sides within range can still ask too much of a shape: a rectangle of at least 100x100 passes
    // CheckSides, yet no rectangular size reaches it.
    if (minimum && AllowedSizes(SizeRequestOf(o)).count == 0)
        return Error{ErrorCode::InvalidSize, std::string("no ") + ShapeWord(o.shape) +
                                                 (o.dmre ? " (DMRE allowed)" : "") + " is at least " +
                                                 Name(o.minSize.rows, o.minSize.cols)};
    return std::nullopt;
}

// Names the allowed size with the most data codewords, found by a full scan, so the order of the
// list does not matter; of equal capacities the first is kept.
Error TooLongFor(int needed, const SizeRequest& request)
{
    const SymbolSize* most = nullptr;
    const SizeList allowed = AllowedSizes(request);
    for (const SymbolSize* size : allowed.list())
        if (most == nullptr || size->dataCapacity > most->dataCapacity)
            most = size;
    if (most == nullptr)
        return {ErrorCode::InvalidSize, "no size is allowed"};
    return {ErrorCode::DataTooLong, "needs " + std::to_string(needed) + " data codewords; " +
                                        Name(most->rows, most->cols) + " holds " + std::to_string(most->dataCapacity)};
}

std::span<const SizeInfo> symbolSizes() noexcept
{
    return SizeInfos;
}

} // namespace ecc200
