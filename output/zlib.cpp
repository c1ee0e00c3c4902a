// The PNG rows through zlib's deflate (output/zlib_stream.h), with the
// settings the rows of a symbol are fastest with for their size: 8-bit rows
// Z_RLE, which looks one byte back, as a module's pixels repeat (some five
// times faster than zlib's default, for files between a little smaller and
// half as large again); 1-bit rows level 2, which finds a repeated row as a
// match of the row above at once (about half the time of level 6).
#include "output/zlib_stream.h"

#include <array>
#include <new>
#include <zlib.h>

namespace ecc200 {

namespace {

constexpr int OneBitLevel = 2;
constexpr int WindowBits = 15;
constexpr int MemoryLevel = 8;
constexpr std::size_t Room = 16384; // bytes of output a call of deflate

} // namespace

struct ZlibStream::State {
    z_stream z{};
    std::array<Bytef, Room> room{};

    // Deflates what z holds with `flush` until zlib is done with it.
    void run(int flush, std::string& out)
    {
        int status = Z_OK;
        do {
            z.next_out = room.data();
            z.avail_out = static_cast<uInt>(room.size());
            status = deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(room.data()), room.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
    }
};

ZlibStream::ZlibStream(std::size_t, int bitsPerPixel) : state_(std::make_unique<State>())
{
    const bool eightBits = bitsPerPixel == 8;
    if (deflateInit2(&state_->z, eightBits ? Z_DEFAULT_COMPRESSION : OneBitLevel, Z_DEFLATED, WindowBits, MemoryLevel,
                     eightBits ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc(); // Z_MEM_ERROR: the arguments are fixed and valid
}

ZlibStream::~ZlibStream()
{
    deflateEnd(&state_->z);
}

void ZlibStream::add(std::span<const std::uint8_t> row, std::string& out)
{
    state_->z.next_in = const_cast<Bytef*>(row.data()); // zlib's API: the input is only read
    state_->z.avail_in = static_cast<uInt>(row.size());
    state_->run(Z_NO_FLUSH, out);
}

void ZlibStream::finish(std::string& out)
{
    state_->z.next_in = nullptr;
    state_->z.avail_in = 0;
    state_->run(Z_FINISH, out);
}

} // namespace ecc200
