/*
 * Writes the codewords that precede a message's data and recognises macro framing. Both append
 * functions push onto the end of the caller's buffer, so they must be called in the order the
 * symbol is to carry them. FindMacro writes nothing: it reports a codeword and the range inside
 * the frame, and the caller acts on them.
 */
#include "encodation/message_header.h"

#include <algorithm>
#include <array>

namespace ecc200 {

namespace {

constexpr int EciOneCodeword = 126;
constexpr int EciTwoCodewords = 16382;
constexpr int EciTwoBase = 127;
constexpr int EciThreeBase = 16383;
constexpr int EciTwoLead = 128;
constexpr int EciThreeLead = 192;
constexpr int CodewordSpan = 254; // values 1..254 of one continuation codeword

constexpr std::uint8_t Rs = 30, Gs = 29, Eot = 4;
constexpr std::array<std::uint8_t, 7> Macro05Header{'[', ')', '>', Rs, '0', '5', Gs};
constexpr std::array<std::uint8_t, 7> Macro06Header{'[', ')', '>', Rs, '0', '6', Gs};
constexpr std::array<std::uint8_t, 2> MacroTrailer{Rs, Eot};

std::uint8_t Continuation(int value)
{
    return static_cast<std::uint8_t>(value % CodewordSpan + 1);
}

bool StartsWith(std::span<const std::uint8_t> data, std::span<const std::uint8_t> prefix)
{
    return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

} // namespace

// Each form subtracts the first value it covers, so the lead codewords never overlap: after the
// designator, 126 gives 127, 127 gives 128 1, 16382 gives 191 254 and 16383 gives 192 1 1.
template <class Codewords> void AppendEci(int value, Codewords& out)
{
    out.push_back(EciCodeword);
    if (value <= EciOneCodeword) {
        out.push_back(static_cast<std::uint8_t>(value + 1));
    } else if (value <= EciTwoCodewords) {
        const int v = value - EciTwoBase;
        out.push_back(static_cast<std::uint8_t>(v / CodewordSpan + EciTwoLead));
        out.push_back(Continuation(v));
    } else {
        const int v = value - EciThreeBase;
        out.push_back(static_cast<std::uint8_t>(v / (CodewordSpan * CodewordSpan) + EciThreeLead));
        // Reduced modulo 254 again, since the carry is already in the lead: 999999 gives 207 63
        // 129.
        out.push_back(Continuation(v / CodewordSpan));
        out.push_back(Continuation(v));
    }
}

template <class Codewords> void AppendStructuredAppend(int position, int count, int fileId, Codewords& out)
{
    // Position less one in the high nibble, 17 less the count in the low.
    constexpr int CountBase = 17;
    out.push_back(StructuredAppendCodeword);
    // A count of 2..16 leaves 15..1, which stays inside the low nibble. Position 2 of 5 gives 16 +
    // 12 = 28.
    out.push_back(static_cast<std::uint8_t>((position - 1) << 4 | (CountBase - count)));
    out.push_back(static_cast<std::uint8_t>((fileId - 1) / CodewordSpan + 1));
    out.push_back(Continuation(fileId - 1));
}

template void AppendEci(int, std::vector<std::uint8_t>&);
template void AppendEci(int, CodewordBuffer&);
template void AppendStructuredAppend(int, int, int, std::vector<std::uint8_t>&);
template void AppendStructuredAppend(int, int, int, CodewordBuffer&);

MacroFrame FindMacro(std::span<const std::uint8_t> data)
{
    const std::size_t framing = Macro05Header.size() + MacroTrailer.size();
    // The size test must come first: it makes end() - 2 valid and keeps header and trailer from
    // sharing bytes. Exactly nine bytes can match, with an empty inside.
    if (data.size() < framing || !std::equal(MacroTrailer.begin(), MacroTrailer.end(), data.end() - 2))
        return {};
    for (const auto& [header, codeword] : {std::pair{std::span<const std::uint8_t>(Macro05Header), Macro05Codeword},
                                           std::pair{std::span<const std::uint8_t>(Macro06Header), Macro06Codeword}})
        if (StartsWith(data, header))
            return {codeword, header.size(), data.size() - MacroTrailer.size()};
    return {};
}

} // namespace ecc200
