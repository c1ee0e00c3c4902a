// Reading what to encode, as bytes (binary-safe; "-" is standard input).
//
// ReadData(path, limit): at most limit + 1 bytes, enough to tell that data are
// too long without reading a huge file. ReadAll(path): the whole file (the
// batch list). Records(text, separator): the records of a batch list, each
// with its 1-based number; with '\n' a trailing '\r' is dropped (CRLF files)
// and a final line without a newline still counts. Read errors throw
// Failure(Io) naming the path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200::cli {

std::string ReadData(const std::string& path, std::size_t limit);
std::string ReadAll(const std::string& path);

struct Record {
    std::size_t number;
    std::string_view bytes;
};
std::vector<Record> Records(std::string_view text, char separator);

} // namespace ecc200::cli
