#include "output/deflate.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ecc200 {

namespace {

constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr std::uint32_t AdlerModulus = 65521;
constexpr int HashBits = 12;
constexpr std::size_t NoPlace = ~std::size_t{0};

// The length and distance codes of RFC 1951 3.2.5: the first value of each
// and its extra bits.
struct Base {
    std::uint16_t first;
    std::uint8_t extra;
};
constexpr std::array<Base, 29> Lengths{{{3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},  {8, 0},  {9, 0},  {10, 0},
                                        {11, 1},  {13, 1},  {15, 1},  {17, 1},  {19, 2}, {23, 2}, {27, 2}, {31, 2},
                                        {35, 3},  {43, 3},  {51, 3},  {59, 3},  {67, 4}, {83, 4}, {99, 4}, {115, 4},
                                        {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0}}};
constexpr std::array<Base, 30> Distances{{{1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},
                                          {9, 2},     {13, 2},    {17, 3},    {25, 3},     {33, 4},     {49, 4},
                                          {65, 5},    {97, 5},    {129, 6},   {193, 6},    {257, 7},    {385, 7},
                                          {513, 8},   {769, 8},   {1025, 9},  {1537, 9},   {2049, 10},  {3073, 10},
                                          {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13}}};
constexpr std::size_t EndOfBlock = 256;
constexpr std::size_t FirstLengthCode = 257;

// Bits into bytes, the first bit in the lowest place (RFC 1951 3.1.1).
class BitWriter {
  public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void bits(std::uint32_t value, int count)
    {
        pending_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        for (; filled_ >= 8; filled_ -= 8, pending_ >>= 8)
            out_.push_back(static_cast<char>(pending_ & 0xFF));
    }
    // A Huffman code, which goes most significant bit first.
    void code(std::uint32_t value, int count)
    {
        std::uint32_t reversed = 0;
        for (int k = 0; k < count; ++k)
            reversed |= ((value >> k) & 1U) << (count - 1 - k);
        bits(reversed, count);
    }
    void flush()
    {
        if (filled_ > 0)
            bits(0, 8 - filled_);
    }

  private:
    std::string& out_;
    std::uint64_t pending_ = 0;
    int filled_ = 0;
};

// The fixed literal/length code of RFC 1951 3.2.6.
void Symbol(BitWriter& w, std::size_t symbol)
{
    if (symbol < 144)
        w.code(static_cast<std::uint32_t>(0x30 + symbol), 8);
    else if (symbol < 256)
        w.code(static_cast<std::uint32_t>(0x190 + symbol - 144), 9);
    else if (symbol < 280)
        w.code(static_cast<std::uint32_t>(symbol - 256), 7);
    else
        w.code(static_cast<std::uint32_t>(0xC0 + symbol - 280), 8);
}

template <std::size_t N> std::size_t CodeOf(const std::array<Base, N>& table, std::size_t value)
{
    std::size_t k = 0;
    while (k + 1 < N && table[k + 1].first <= value)
        ++k;
    return k;
}

void Match(BitWriter& w, std::size_t length, std::size_t distance)
{
    const std::size_t l = CodeOf(Lengths, length);
    Symbol(w, FirstLengthCode + l);
    w.bits(static_cast<std::uint32_t>(length - Lengths[l].first), Lengths[l].extra);
    const std::size_t d = CodeOf(Distances, distance);
    w.code(static_cast<std::uint32_t>(d), 5);
    w.bits(static_cast<std::uint32_t>(distance - Distances[d].first), Distances[d].extra);
}

std::size_t MatchLength(std::span<const std::uint8_t> data, std::size_t at, std::size_t distance)
{
    if (distance == 0 || at < distance)
        return 0;
    const std::size_t most = std::min<std::size_t>(MaxMatch, data.size() - at);
    std::size_t n = 0;
    while (n < most && data[at + n] == data[at + n - distance])
        ++n;
    return n;
}

// Where text last had the three bytes that begin at `at`: a table of the
// latest place of each hash of three bytes, checked by MatchLength.
class LastPlaces {
  public:
    LastPlaces() : places_(std::size_t{1} << HashBits, NoPlace) {}
    // The distance back to the last place of the three bytes at `at` (0 for
    // none), and `at` noted as the latest.
    std::size_t distance(std::span<const std::uint8_t> data, std::size_t at)
    {
        if (at + MinMatch > data.size())
            return 0;
        std::size_t& last = places_[Hash(data, at)];
        const std::size_t before = last;
        last = at;
        return before == NoPlace || at - before > MaxDeflateDistance ? 0 : at - before;
    }

  private:
    static std::size_t Hash(std::span<const std::uint8_t> data, std::size_t at)
    {
        constexpr std::uint32_t Spread = 2654435761U; // Knuth's multiplicative hash
        const std::uint32_t three =
            static_cast<std::uint32_t>(data[at]) << 16 | static_cast<std::uint32_t>(data[at + 1]) << 8 | data[at + 2];
        return (three * Spread) >> (32 - HashBits);
    }
    std::vector<std::size_t> places_;
};

std::uint32_t Adler32(std::span<const std::uint8_t> data)
{
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % AdlerModulus;
        b = (b + a) % AdlerModulus;
    }
    return b << 16 | a;
}

} // namespace

void AppendZlibStream(std::span<const std::uint8_t> data, std::size_t rowBytes, std::string& out)
{
    out += "\x78\x01"; // deflate, 32 KiB window; the check bits of RFC 1950 2.2
    BitWriter w(out);
    w.bits(1, 1); // the last block
    w.bits(1, 2); // fixed Huffman codes
    const std::size_t row = rowBytes >= 1 && rowBytes <= MaxDeflateDistance ? rowBytes : 1;
    const bool text = row == 1;
    LastPlaces places;
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t run = MatchLength(data, at, 1);
        const std::size_t back = text ? places.distance(data, at) : row;
        const std::size_t other = back > 1 ? MatchLength(data, at, back) : 0;
        const std::size_t length = std::max(run, other);
        if (length < MinMatch) {
            Symbol(w, data[at++]);
            continue;
        }
        Match(w, length, other >= run ? back : 1);
        const std::size_t end = at + length;
        while (text && ++at < end)
            places.distance(data, at); // noted, so that later text finds the words inside the match
        at = end;
    }
    Symbol(w, EndOfBlock);
    w.flush();
    const std::uint32_t check = Adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((check >> shift) & 0xFF));
}

} // namespace ecc200
