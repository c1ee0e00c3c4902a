// A zlib stream (RFC 1950) for builds without zlib: the bytes deflated
// (RFC 1951) in one block of the fixed Huffman codes. An image of modules
// (rowBytes > 1) repeats itself in two ways only, which are all it looks for:
// a run of the byte before (distance 1) and the bytes one row above (distance
// rowBytes, 1..32768). Text (rowBytes 0 or 1) repeats words: besides the run,
// the last earlier place (within 32 KiB) where the same three bytes began.
// Greedy: at each byte the longest of these, when at least 3 long. Any
// inflater reads it back; it is smaller the more rows or words repeat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ecc200 {

inline constexpr std::size_t MaxDeflateDistance = 32768;

// Appends the stream of `data` to `out`; rowBytes is the distance of a row
// (a smaller one is taken as 1).
void AppendZlibStream(std::span<const std::uint8_t> data, std::size_t rowBytes, std::string& out);

} // namespace ecc200
