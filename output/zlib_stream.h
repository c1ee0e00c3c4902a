// The compressor behind the one PNG writer (output/png.cpp): a zlib stream
// (RFC 1950) of the image's rows, given one by one, each its filter byte and
// then its pixels, every row `rowBytes` long. One interface, two builds of it:
// zlib's deflate where zlib is found (output/zlib.cpp), the deflate compiled
// in elsewhere, as in WebAssembly (output/deflate.cpp, output/deflate.h).
// The bytes differ between the two, the rows they inflate to do not.
//
// add(row) may append to `out` what is ready; finish() appends the rest and
// ends the stream; nothing more is added after it. Out of memory throws
// std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ecc200 {

class ZlibStream {
  public:
    // bitsPerPixel, 1 or 8, chooses how hard the stream looks for matches.
    ZlibStream(std::size_t rowBytes, int bitsPerPixel);
    ~ZlibStream();
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;

    void add(std::span<const std::uint8_t> row, std::string& out);
    void finish(std::string& out);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace ecc200
