// Reading what to encode, as bytes (binary-safe; "-" is standard input).
//
// ReadData(path, limit): at most limit + 1 bytes, enough to tell that data are
// too long without reading a huge file.
// RecordReader(path, separator, limit): the records of a batch list as they
// arrive, each with its 1-based number; with '\n' a trailing '\r' is dropped
// (CRLF files) and a final line without a newline still counts. A record
// longer than limit is cut to limit + 1 bytes, the rest skipped unbuffered,
// so that memory stays bounded on any list and the record is still refused
// as too long. next() is false at the end of the list.
// Read errors throw Failure(Io) naming the path; a read waiting for input
// ends once an interrupt is caught (cli/io/interrupt.h), as Failure(Io, EINTR).
#pragma once

#include "cli/io/atomic_file.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ecc200::cli {

std::string ReadData(const std::string& path, std::size_t limit);

struct Record {
    std::size_t number = 0;
    std::string bytes;
    std::size_t sameNameAs = 0; // a batch's: the earlier record of its file name, 0 if none
};

class RecordReader {
  public:
    RecordReader(const std::string& path, char separator, std::size_t limit);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // A regular file's bytes from where reading starts (0 for a pipe, a
    // device or an empty file), and the bytes of the records returned so far,
    // separators included; consumed() may be read from any thread.
    std::uint64_t size() const { return size_; }
    std::uint64_t consumed() const { return consumed_.load(std::memory_order_relaxed); }

    bool next(Record& out);
    // Bytes already read and not yet returned: next() will not wait for input.
    bool buffered() const { return at_ < end_; }
    // The file read, when it is a regular file (cli/io/atomic_file.h).
    std::optional<FileIdentity> identity() const;

  private:
    bool fill(); // false at the end of input
    std::string path_;
    int fd_;
    char separator_;
    std::size_t limit_;
    std::size_t count_ = 0;
    std::vector<char> buffer_;
    std::size_t at_ = 0;  // next unread byte of buffer_
    std::size_t end_ = 0; // bytes in buffer_
    std::uint64_t size_ = 0;
    std::uint64_t filled_ = 0; // bytes read into buffer_, all told
    std::atomic<std::uint64_t> consumed_{0};
};

} // namespace ecc200::cli
