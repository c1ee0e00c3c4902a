// How the tool fails: one line on standard error and an exit status that
// tells the kind of failure apart (scripts test for it).
//
// Failure carries the status and the message without the "ecc200: " prefix;
// main prints it. Thrown inside the tool only, never across the library.
#pragma once

#include <stdexcept>
#include <string>

namespace ecc200::cli {

enum class ExitStatus : int {
    Ok = 0,
    Data = 1,   // the data do not fit into a symbol
    Usage = 2,  // bad options or numbers
    Io = 3,     // unreadable input, unwritable output
    Verify = 4, // --verify: a symbol did not read back
};

class Failure : public std::runtime_error {
  public:
    Failure(ExitStatus status, const std::string& message) : std::runtime_error(message), status_(status) {}
    ExitStatus status() const { return status_; }

  private:
    ExitStatus status_;
};

// "cannot write 'x': No space left on device", from errno; "-" is standard
// input or output.
[[noreturn]] void ThrowIo(const std::string& what, const std::string& path, int error);

} // namespace ecc200::cli
