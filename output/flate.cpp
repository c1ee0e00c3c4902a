#include "output/flate.h"

#include "output/deflate.h"

#include <new>

#if ECC200_OUTPUT_ZLIB
#include <zlib.h>
#endif

namespace ecc200 {

#if ECC200_OUTPUT_ZLIB

// zlib's default level, which shrinks a label's content about as much as 9
// does in less time, with a window of 4 KiB and a small hash table: a page
// holds a few KiB of text, whose repeats lie close together, and the state
// reset for every page is then a few KiB rather than a few hundred.
constexpr int WindowBits = 12;
constexpr int MemoryLevel = 4;

struct Flate::State {
    State()
    {
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY) !=
            Z_OK)
            throw std::bad_alloc();
    }
    ~State() { deflateEnd(&stream); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    z_stream stream{};
};

Flate::Flate() = default;

std::string_view Flate::compress(std::string_view data)
{
    if (!state_)
        state_ = std::make_unique<State>();
    z_stream& z = state_->stream;
    if (deflateReset(&z) != Z_OK)
        throw std::bad_alloc();
    out_.resize(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out_.data());
    z.avail_out = static_cast<uInt>(out_.size());
    // deflateBound leaves room for everything: one call ends the stream.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::bad_alloc();
    return std::string_view(out_).substr(0, z.total_out);
}

#else

struct Flate::State {};

Flate::Flate() = default;

std::string_view Flate::compress(std::string_view data)
{
    out_.clear();
    AppendZlibStream({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, 0, out_);
    return out_;
}

#endif

Flate::~Flate() = default;

} // namespace ecc200
