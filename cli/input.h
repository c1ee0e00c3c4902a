// Reading what to encode, as bytes (binary-safe; "-" is standard input).
//
// ReadData(path, limit): at most limit + 1 bytes, enough to tell that data are
// too long without reading a huge file. Read errors throw Failure(Io) naming
// the path.
//
// BatchRecords(path, separator): the records of a batch list, read as they
// are taken, a block at a time, so that a list of any length needs the same
// memory. next(record) gives the next one with its 1-based number, false at
// the end; with '\n' a trailing '\r' is dropped (CRLF files), and a final
// line without a newline still counts. Any thread may call next(): one at a
// time takes a record. A read error ends the records; error() then throws it.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200::cli {

std::string ReadData(const std::string& path, std::size_t limit);

struct Record {
    std::size_t number = 0;
    std::string bytes;
};

class BatchRecords {
  public:
    BatchRecords(const std::string& path, char separator);
    ~BatchRecords();
    BatchRecords(const BatchRecords&) = delete;
    BatchRecords& operator=(const BatchRecords&) = delete;

    bool next(Record& record);
    std::size_t taken() const; // records given so far
    void error() const;        // throws the read error that ended the records, if any

  private:
    bool fill(); // with the mutex held: more bytes, false at the end
    std::string path_;
    char separator_;
    int fd_ = -1;
    bool ownsFd_ = false;
    mutable std::mutex mutex_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool end_ = false;
    int errno_ = 0;
    std::size_t taken_ = 0;
};

} // namespace ecc200::cli
