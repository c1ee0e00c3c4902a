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

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// One step of V registers: the leading byte out, the rest one byte down,
// the product row of the new leading coefficient added.
template <int V>
[[gnu::always_inline]] inline void Step(Bytes16 (&r)[V], const std::uint8_t* rows, std::size_t stride,
                                        std::uint8_t byte)
{
    const std::uint8_t* row = rows + static_cast<std::size_t>(static_cast<std::uint8_t>(byte ^ r[0][0])) * stride;
    for (int v = 0; v < V; ++v) {
        const Bytes16 next = v + 1 < V ? r[v + 1] : Bytes16{};
        const Bytes16 shifted =
            __builtin_shufflevector(r[v], next, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        Bytes16 product;
        std::memcpy(&product, row + v * DivisionVectorBytes, sizeof product);
        r[v] = shifted ^ product;
    }
}

// C blocks from `first` on, side by side.
template <int V, int C>
[[gnu::always_inline]] inline void Chains(const BlockDivision& d, int first)
{
    Bytes16 r[C][V] = {};
    const std::uint8_t* feed[C];
    for (int c = 0; c < C; ++c)
        feed[c] = d.feed + static_cast<std::size_t>(first + c) * d.feedStride;
    for (std::size_t s = 0; s < d.steps; ++s)
        for (int c = 0; c < C; ++c)
            Step<V>(r[c], d.rows, d.rowStride, feed[c][s]);
    for (int c = 0; c < C; ++c) {
        std::uint8_t* out = d.remainders + static_cast<std::size_t>(first + c) * d.rowStride;
        for (int v = 0; v < V; ++v)
            std::memcpy(out + v * DivisionVectorBytes, &r[c][v], sizeof r[c][v]);
    }
}

template <int V> [[gnu::always_inline]] inline void AllBlocks(const BlockDivision& d)
{
    int b = 0;
    for (; b + 3 <= d.blocks; b += 3)
        Chains<V, 3>(d, b);
    if (d.blocks - b == 2)
        Chains<V, 2>(d, b);
    else if (d.blocks - b == 1)
        Chains<V, 1>(d, b);
}

[[gnu::always_inline]] inline void DivideVectors(const BlockDivision& d)
{
    switch (d.rowStride / DivisionVectorBytes) {
    case 1: AllBlocks<1>(d); break;
    case 2: AllBlocks<2>(d); break;
    case 3: AllBlocks<3>(d); break;
    case 4: AllBlocks<4>(d); break;
    default: AllBlocks<5>(d); break;
    }
}

// The same code for two instruction sets; the 32-bit Windows stack is only
// 4-byte aligned, so these realign it for their 16-byte spills.
#if defined(__i386__)
#define ECC200_REALIGN __attribute__((force_align_arg_pointer))
#else
#define ECC200_REALIGN
#endif
__attribute__((target("ssse3"))) ECC200_REALIGN void DivideSsse3(const BlockDivision& d) { DivideVectors(d); }
__attribute__((target("avx2"))) ECC200_REALIGN void DivideAvx2(const BlockDivision& d) { DivideVectors(d); }
#undef ECC200_REALIGN
#endif

} // namespace

namespace {

// What this CPU offers, asked once.
struct CpuFeatures {
    bool ssse3 = false;
    bool avx2 = false;
};

const CpuFeatures& Features()
{
    static const CpuFeatures features = [] {
        CpuFeatures f;
#ifdef ECC200_DIVISION_SIMD
        __builtin_cpu_init();
        f.ssse3 = __builtin_cpu_supports("ssse3") != 0;
        f.avx2 = __builtin_cpu_supports("avx2") != 0;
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
    }
    return false;
}

DivisionKernel FastestKernel()
{
    const CpuFeatures& f = Features();
    return f.avx2 ? DivisionKernel::Avx2 : f.ssse3 ? DivisionKernel::Ssse3 : DivisionKernel::Portable;
}

bool Divide(DivisionKernel kernel, const BlockDivision& d)
{
    if (d.k < 0 || d.rowStride % DivisionVectorBytes != 0 ||
        d.rowStride > MaxVectors * DivisionVectorBytes || static_cast<std::size_t>(d.k) > d.rowStride ||
        d.steps > MaxDivisionSteps || !KernelRuns(kernel))
        return false;
    switch (kernel) {
#ifdef ECC200_DIVISION_SIMD
    case DivisionKernel::Ssse3:
        DivideSsse3(d);
        return true;
    case DivisionKernel::Avx2:
        DivideAvx2(d);
        return true;
#endif
    default:
        DividePortable(d);
        return true;
    }
}

} // namespace ecc200
