// The PNG rows through the deflate compiled in (output/zlib_stream.h), for
// builds without zlib: the rows kept until finish(), then deflated at once,
// a row's distance known to the matcher (output/deflate.h).
#include "output/deflate.h"
#include "output/zlib_stream.h"

#include <vector>

namespace ecc200 {

struct ZlibStream::State {
    std::size_t rowBytes;
    std::vector<std::uint8_t> rows;
};

ZlibStream::ZlibStream(std::size_t rowBytes, int) : state_(std::make_unique<State>(State{rowBytes, {}})) {}

ZlibStream::~ZlibStream() = default;

void ZlibStream::add(std::span<const std::uint8_t> row, std::string&)
{
    state_->rows.insert(state_->rows.end(), row.begin(), row.end());
}

void ZlibStream::finish(std::string& out)
{
    AppendZlibStream(state_->rows, state_->rowBytes, out);
    state_->rows = {};
}

} // namespace ecc200
