#include "ecc/division.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ecc200 {

namespace {

constexpr int MaxVectors = 5; // rows of up to 80 bytes: every block size of ECC 200

// One block after another, each by the sliding window of the plain long
// division: work[s] is the leading coefficient at step s, and its product
// row is added to the k positions after it.
void DividePortable(const BlockDivision& d)
{
    const auto k = static_cast<std::size_t>(d.k);
    for (int b = 0; b < d.blocks; ++b) {
        std::array<std::uint8_t, MaxDivisionSteps + MaxVectors * DivisionVectorBytes> work{};
        std::copy_n(d.feed + static_cast<std::size_t>(b) * d.feedStride, d.steps, work.begin());
        for (std::size_t s = 0; s < d.steps; ++s) {
            const std::uint8_t* row = d.rows + static_cast<std::size_t>(work[s]) * d.rowStride;
            for (std::size_t j = 0; j < k; ++j)
                work[s + 1 + j] ^= row[j];
        }
        std::uint8_t* out = d.remainders + static_cast<std::size_t>(b) * d.rowStride;
        std::fill_n(out, d.rowStride, std::uint8_t{0});
        std::copy_n(work.begin() + static_cast<std::ptrdiff_t>(d.steps), k, out);
    }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ECC200_DIVISION_SIMD 1
#define ECC200_DIVISION_X86 1
#elif defined(__wasm_simd128__)
#define ECC200_DIVISION_SIMD 1
#endif

#ifdef ECC200_DIVISION_SIMD

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// One step of V registers: the leading byte out, the rest one byte down,
// the product row of the leading coefficient `f` added. The coefficient of
// the step after is found from the row's first byte by a scalar load, which
// is quicker than waiting for the registers: it is the next data byte, plus
// the remainder's second byte before this step, plus that first byte. The
// chain of dependent steps is then one address and one byte load long.
template <int V>
[[gnu::always_inline]] inline std::uint8_t Step(Bytes16 (&r)[V], const std::uint8_t* rows, std::uint8_t f,
                                                std::uint8_t nextByte)
{
    constexpr std::size_t Stride = V * DivisionVectorBytes;
    const std::uint8_t* row = rows + static_cast<std::size_t>(f) * Stride;
    const auto next = static_cast<std::uint8_t>(nextByte ^ r[0][1] ^ row[0]);
    for (int v = 0; v < V; ++v) {
        const Bytes16 following = v + 1 < V ? r[v + 1] : Bytes16{};
        const Bytes16 shifted =
            __builtin_shufflevector(r[v], following, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        Bytes16 product;
        std::memcpy(&product, row + v * DivisionVectorBytes, sizeof product);
        r[v] = shifted ^ product;
    }
    return next;
}

// C blocks from `first` on, side by side; the rows V registers wide.
template <int V, int C> [[gnu::always_inline]] inline void Chains(const BlockDivision& d, int first)
{
    Bytes16 r[C][V] = {};
    const std::uint8_t* feed[C];
    std::uint8_t f[C];
    for (int c = 0; c < C; ++c) {
        feed[c] = d.feed + static_cast<std::size_t>(first + c) * d.feedStride;
        f[c] = feed[c][0];
    }
    for (std::size_t s = 1; s < d.steps; ++s)
        for (int c = 0; c < C; ++c)
            f[c] = Step<V>(r[c], d.rows, f[c], feed[c][s]);
    for (int c = 0; c < C; ++c) {
        Step<V>(r[c], d.rows, f[c], 0);
        std::uint8_t* out = d.remainders + static_cast<std::size_t>(first + c) * d.rowStride;
        for (int v = 0; v < V; ++v)
            std::memcpy(out + v * DivisionVectorBytes, &r[c][v], sizeof r[c][v]);
    }
}

// The most blocks side by side: beyond this, the registers they hold spill
// more than the overlap of their chains gains. A WebAssembly engine runs two
// as fast as five (measured in Node), in less than half the code.
#ifdef ECC200_DIVISION_X86
constexpr int MaxChains = 5;
#else
constexpr int MaxChains = 2;
#endif

template <int V, int C> [[gnu::always_inline]] inline void ChainsOf(const BlockDivision& d, int first, int count)
{
    if constexpr (C > 1) {
        if (count < C) {
            ChainsOf<V, C - 1>(d, first, count);
            return;
        }
    }
    Chains<V, C>(d, first);
}

// The blocks in as few groups of at most MaxChains as will do, as even as
// they can be (10 blocks: 5 + 5; 8: 4 + 4; 6: 3 + 3).
template <int V> [[gnu::always_inline]] inline void AllBlocks(const BlockDivision& d)
{
    const int groups = (d.blocks + MaxChains - 1) / MaxChains;
    for (int g = 0, b = 0; g < groups; ++g) {
        const int count = (d.blocks - b) / (groups - g);
        ChainsOf<V, MaxChains>(d, b, count);
        b += count;
    }
}

// Each block by its position rows: two rows a byte, added in registers;
// the loads of one byte do not wait for the byte before.
template <int V> [[gnu::always_inline]] inline void PositionSums(const BlockDivision& d)
{
    constexpr std::size_t Stride = V * DivisionVectorBytes;
    constexpr std::size_t HalfRows = PositionRowsPerStep / 2;
    for (int b = 0; b < d.blocks; ++b) {
        const std::uint8_t* feed = d.feed + static_cast<std::size_t>(b) * d.feedStride;
        Bytes16 sum[V] = {};
        // The last byte is e = 0: its rows first in the store.
        const std::uint8_t* rows = d.positionRows + (d.steps - 1) * PositionRowsPerStep * Stride;
        for (std::size_t s = 0; s < d.steps; ++s, rows -= PositionRowsPerStep * Stride) {
            const std::uint8_t* low = rows + static_cast<std::size_t>(feed[s] & 15U) * Stride;
            const std::uint8_t* high = rows + (HalfRows + static_cast<std::size_t>(feed[s] >> 4U)) * Stride;
            for (int v = 0; v < V; ++v) {
                Bytes16 a;
                Bytes16 c;
                std::memcpy(&a, low + v * DivisionVectorBytes, sizeof a);
                std::memcpy(&c, high + v * DivisionVectorBytes, sizeof c);
                sum[v] ^= a ^ c;
            }
        }
        std::uint8_t* out = d.remainders + static_cast<std::size_t>(b) * d.rowStride;
        for (int v = 0; v < V; ++v)
            std::memcpy(out + v * DivisionVectorBytes, &sum[v], sizeof sum[v]);
    }
}

template <int V> [[gnu::always_inline]] inline void DivideBy(const BlockDivision& d)
{
    if (d.positionRows != nullptr)
        PositionSums<V>(d);
    else
        AllBlocks<V>(d);
}

[[gnu::always_inline]] inline void DivideVectors(const BlockDivision& d)
{
    switch (d.rowStride / DivisionVectorBytes) {
    case 1:
        DivideBy<1>(d);
        break;
    case 2:
        DivideBy<2>(d);
        break;
    case 3:
        DivideBy<3>(d);
        break;
    case 4:
        DivideBy<4>(d);
        break;
    default:
        DivideBy<5>(d);
        break;
    }
}

#ifdef ECC200_DIVISION_X86
// The same code for two instruction sets; the 32-bit Windows stack is only
// 4-byte aligned, so these realign it for their 16-byte spills.
#if defined(__i386__)
#define ECC200_REALIGN __attribute__((force_align_arg_pointer))
#else
#define ECC200_REALIGN
#endif
__attribute__((target("ssse3"))) ECC200_REALIGN void DivideSsse3(const BlockDivision& d)
{
    DivideVectors(d);
}
__attribute__((target("avx2"))) ECC200_REALIGN void DivideAvx2(const BlockDivision& d)
{
    DivideVectors(d);
}
#undef ECC200_REALIGN
#else
// WebAssembly's 128-bit vectors: the module is built with them, so a module
// that loads runs them.
void DivideSimd128(const BlockDivision& d)
{
    DivideVectors(d);
}
#endif
#endif

} // namespace

namespace {

// What this CPU offers, asked once.
struct CpuFeatures {
    bool ssse3 = false;
    bool avx2 = false;
    bool simd128 = false;
};

const CpuFeatures& Features()
{
    static const CpuFeatures features = [] {
        CpuFeatures f;
#ifdef ECC200_DIVISION_X86
        __builtin_cpu_init();
        f.ssse3 = __builtin_cpu_supports("ssse3") != 0;
        f.avx2 = __builtin_cpu_supports("avx2") != 0;
#elif defined(ECC200_DIVISION_SIMD)
        f.simd128 = true;
#endif
        return f;
    }();
    return features;
}

} // namespace

bool KernelRuns(DivisionKernel kernel)
{
    switch (kernel) {
    case DivisionKernel::Portable:
        return true;
    case DivisionKernel::Ssse3:
        return Features().ssse3;
    case DivisionKernel::Avx2:
        return Features().avx2;
    case DivisionKernel::Simd128:
        return Features().simd128;
    }
    return false;
}

DivisionKernel FastestKernel()
{
    const CpuFeatures& f = Features();
    return f.avx2      ? DivisionKernel::Avx2
           : f.ssse3   ? DivisionKernel::Ssse3
           : f.simd128 ? DivisionKernel::Simd128
                       : DivisionKernel::Portable;
}

void SumShortBlock(const std::uint8_t* positionRows, const std::uint8_t* data, std::size_t count,
                   std::uint8_t* remainder)
{
    using Row = std::uint8_t __attribute__((vector_size(DivisionVectorBytes)));
    constexpr std::size_t Stride = DivisionVectorBytes;
    constexpr std::size_t HalfRows = PositionRowsPerStep / 2;
    Row sum{};
    // The last byte is e = 0: its rows first in the store.
    for (std::size_t s = 0; s < count; ++s) {
        const std::uint8_t* rows = positionRows + (count - 1 - s) * PositionRowsPerStep * Stride;
        Row low;
        Row high;
        std::memcpy(&low, rows + static_cast<std::size_t>(data[s] & 15U) * Stride, sizeof low);
        std::memcpy(&high, rows + (HalfRows + static_cast<std::size_t>(data[s] >> 4U)) * Stride, sizeof high);
        sum ^= low ^ high;
    }
    std::memcpy(remainder, &sum, sizeof sum);
}

bool Divide(DivisionKernel kernel, const BlockDivision& d)
{
    if (d.k < 0 || d.rowStride % DivisionVectorBytes != 0 || d.rowStride > MaxVectors * DivisionVectorBytes ||
        static_cast<std::size_t>(d.k) > d.rowStride || d.steps > MaxDivisionSteps || !KernelRuns(kernel))
        return false;
    if (d.steps == 0)
        kernel = DivisionKernel::Portable; // nothing to divide: zero remainders
    switch (kernel) {
#ifdef ECC200_DIVISION_X86
    case DivisionKernel::Ssse3:
        DivideSsse3(d);
        return true;
    case DivisionKernel::Avx2:
        DivideAvx2(d);
        return true;
#elif defined(ECC200_DIVISION_SIMD)
    case DivisionKernel::Simd128:
        DivideSimd128(d);
        return true;
#endif
    default:
        DividePortable(d);
        return true;
    }
}

} // namespace ecc200
