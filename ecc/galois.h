// GF(256) of ECC 200: prime polynomial 0x12D (x^8 + x^5 + x^3 + x^2 + 1),
// generator alpha = 2 (ISO/IEC 16022 Annex E).
//
// GfAntilogTable[i] = alpha^i for i in 0..255 (entry 255 is 1 again).
// GfLogTable[alpha^i] = i for i in 1..255, so log 1 is stored as 255; entry 0
// holds -255 and is never consulted. Products are by table lookup only.
#pragma once

#include <array>
#include <cstdint>

namespace ecc200 {

inline constexpr int GfPrimePolynomial = 0x12D;
inline constexpr int GfOrder = 255; // nonzero elements of the field

namespace detail {
constexpr std::array<std::int32_t, 256> MakeAntilogTable()
{
    std::array<std::int32_t, 256> table{};
    int value = 1;
    for (int i = 0; i < 256; ++i) {
        table[static_cast<std::size_t>(i)] = value;
        value <<= 1;
        if (value >= 256)
            value ^= GfPrimePolynomial;
    }
    return table;
}

constexpr std::array<std::int32_t, 256> MakeLogTable(const std::array<std::int32_t, 256>& antilog)
{
    std::array<std::int32_t, 256> table{};
    table[0] = 1 - 256;
    for (int i = 1; i <= GfOrder; ++i)
        table[static_cast<std::size_t>(antilog[static_cast<std::size_t>(i)])] = i;
    return table;
}
} // namespace detail

inline constexpr std::array<std::int32_t, 256> GfAntilogTable = detail::MakeAntilogTable();
inline constexpr std::array<std::int32_t, 256> GfLogTable = detail::MakeLogTable(GfAntilogTable);

static_assert(GfAntilogTable[255] == 1 && GfLogTable[1] == 255 && GfLogTable[2] == 1);

// a * b in GF(256): 0 when either is 0, else antilog((log a + log b) mod 255).
constexpr std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b)
{
    if (a == 0 || b == 0)
        return 0;
    return static_cast<std::uint8_t>(
        GfAntilogTable[static_cast<std::size_t>((GfLogTable[a] + GfLogTable[b]) % GfOrder)]);
}

} // namespace ecc200
