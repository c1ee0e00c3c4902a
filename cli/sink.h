// A buffered writer on a file descriptor that remembers the first error.
//
// Writers put bytes in; nothing is checked until finish(), which writes the
// rest and returns 0 or the errno of the first failed write (EINTR once the
// tool is interrupted, cli/interrupt.h). Output formats see only this, so
// they never deal with partial writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ecc200::cli {

class Sink {
  public:
    explicit Sink(int fd);
    void write(const void* data, std::size_t size);
    void put(std::string_view text) { write(text.data(), text.size()); }
    void put(char c) { write(&c, 1); }
    int finish(); // flushes; 0 or the first errno

  private:
    void flush();
    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

} // namespace ecc200::cli
