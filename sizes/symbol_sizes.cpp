#include "sizes/symbol_sizes.h"

#include "sizes/codeword_buffer.h"

#include <algorithm>
#include <utility>

namespace ecc200 {

namespace {

constexpr int FamilyRank(SizeFamily family)
{
    return static_cast<int>(family);
}

constexpr bool Preferred(const SymbolSize& a, const SymbolSize& b)
{
    if (a.area() != b.area())
        return a.area() < b.area();
    if (a.family != b.family)
        return FamilyRank(a.family) < FamilyRank(b.family);
    return a.rows < b.rows;
}

// Every row of the table in order of preference, sorted once at compile time.
constexpr std::array<std::uint8_t, SymbolSizeTable.size()> PreferenceOrder = [] {
    std::array<std::uint8_t, SymbolSizeTable.size()> order{};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && Preferred(SymbolSizeTable[order[j]], SymbolSizeTable[order[j - 1]]); --j)
            std::swap(order[j], order[j - 1]);
    return order;
}();

// The squares keep their own order: the preference walks them smallest first.
static_assert([] {
    int last = -1;
    for (const std::uint8_t i : PreferenceOrder)
        if (i < SquareCount) {
            if (i <= last)
                return false;
            last = i;
        }
    return true;
}());

constexpr bool FamilyAllowed(SizeFamily family, const SizeRequest& r)
{
    switch (family) {
    case SizeFamily::Square:
        return r.shape != Shape::Rectangle;
    case SizeFamily::Rectangle:
        return r.shape != Shape::Square;
    case SizeFamily::Dmre:
        return r.shape != Shape::Square && r.dmre;
    }
    return false;
}

bool Allowed(const SymbolSize& s, const SizeRequest& r)
{
    if (r.size != Dimensions{})
        return s.rows == r.size.rows && s.cols == r.size.cols && (s.family != SizeFamily::Dmre || r.dmre);
    return FamilyAllowed(s.family, r) && s.rows >= r.minSize.rows && s.cols >= r.minSize.cols;
}

// The rows each shape allows, with and without DMRE, in order of
// preference (index 2 shape + dmre): the size choice with neither an exact
// nor a minimum size walks one list, the capacity its only test.
struct ShapeOrder {
    std::array<std::uint8_t, SymbolSizeTable.size()> rows{};
    std::size_t count = 0;
};
constexpr std::size_t ShapeCount = 3;
constexpr std::array<ShapeOrder, 2 * ShapeCount> ShapeOrders = [] {
    std::array<ShapeOrder, 2 * ShapeCount> orders{};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const SizeRequest request{.shape = static_cast<Shape>(i / 2), .dmre = i % 2 != 0};
        for (const std::uint8_t row : PreferenceOrder)
            if (FamilyAllowed(SymbolSizeTable[row].family, request))
                orders[i].rows[orders[i].count++] = row;
    }
    return orders;
}();
static_assert(ShapeOrders[0].count == SquareCount && ShapeOrders[1].count == SquareCount && ShapeOrders[2].count == 6 &&
              ShapeOrders[3].count == 24 && ShapeOrders[5].count == 48);

} // namespace

const SymbolSize* FindSize(int rows, int cols)
{
    for (const SymbolSize& size : SymbolSizeTable)
        if (size.rows == rows && size.cols == cols)
            return &size;
    return nullptr;
}

SizeList AllowedSizes(const SizeRequest& request)
{
    SizeList list;
    for (const std::uint8_t i : PreferenceOrder)
        if (Allowed(SymbolSizeTable[i], request))
            list.sizes[list.count++] = &SymbolSizeTable[i];
    return list;
}

const SymbolSize* ChooseSize(int dataCodewords, const SizeRequest& request)
{
    const auto shape = static_cast<std::size_t>(request.shape);
    if (request.size == Dimensions{} && request.minSize == Dimensions{} && shape < ShapeCount) {
        const ShapeOrder& order = ShapeOrders[2 * shape + (request.dmre ? 1 : 0)];
        for (std::size_t i = 0; i < order.count; ++i) {
            const SymbolSize& size = SymbolSizeTable[order.rows[i]];
            if (size.dataCapacity >= dataCodewords)
                return &size;
        }
        return nullptr;
    }
    for (const std::uint8_t i : PreferenceOrder) {
        const SymbolSize& size = SymbolSizeTable[i];
        if (size.dataCapacity >= dataCodewords && Allowed(size, request))
            return &size;
    }
    return nullptr;
}

namespace {

// The pad codeword of every 1-based position, by the 253-state algorithm,
// made once at compile time: padding is then one copy.
constexpr std::array<std::uint8_t, MaxDataCodewords + 1> PadCodewords = [] {
    std::array<std::uint8_t, MaxDataCodewords + 1> pads{};
    for (int position = 1; position <= MaxDataCodewords; ++position)
        pads[static_cast<std::size_t>(position)] = Randomize253(position);
    return pads;
}();

} // namespace

template <class Codewords> bool PadToCapacity(Codewords& codewords, int capacity)
{
    const int count = static_cast<int>(codewords.size());
    if (count > capacity || capacity > MaxDataCodewords)
        return false;
    codewords.resize(static_cast<std::size_t>(capacity));
    if (count < capacity) {
        // The first pad is 129 itself; the ones after it go by position.
        codewords[static_cast<std::size_t>(count)] = PadCodeword;
        std::copy(PadCodewords.begin() + count + 2, PadCodewords.begin() + capacity + 1, codewords.begin() + count + 1);
    }
    return true;
}

template bool PadToCapacity(std::vector<std::uint8_t>&, int);
template bool PadToCapacity(CodewordBuffer&, int);

} // namespace ecc200
