// A buffered writer on a file descriptor that remembers the first error.
//
// Writers put bytes in; nothing is checked until finish(), which writes the
// rest and returns 0 or the errno of the first failed write (EINTR once the
// tool is interrupted, cli/io/interrupt.h). Output formats see only this, so
// they never deal with partial writes. A Sink made without a descriptor
// keeps every byte in memory, for bytes() to hand on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ecc200::cli {

class Sink {
  public:
    explicit Sink(int fd);
    Sink() : fd_(NoFd) {}
    void write(const void* data, std::size_t size);
    void put(std::string_view text) { write(text.data(), text.size()); }
    void put(char c) { write(&c, 1); }
    int finish();                                                               // flushes; 0 or the first errno
    std::string_view bytes() const { return {buffer_.data(), buffer_.size()}; } // a Sink in memory

  private:
    static constexpr int NoFd = -1;
    void flush();
    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

} // namespace ecc200::cli
