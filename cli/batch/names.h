// The file names of a batch: the -o pattern with {n} (the record's number,
// zero-padded to zeroPad digits) and {data} (the record's bytes, made safe)
// replaced.
//
// SafeName(bytes): every byte but ASCII letters, digits, '-', '_' and '.' as
// '_'; a '.' next to another '.', or first, as '_' too, so that no name holds
// "/" or ".." or hides itself; at most MaxDataNameBytes bytes; "_" for none.
// NameRegister(pattern, zeroPad).earlier(record), called for the records in
// the order of the list: for a pattern with {data} and no {n}, the number of
// the earlier record whose name this one has (so the later one fails instead
// of overwriting it), else 0. It keeps the names it has seen, and only for
// such a pattern.
#pragma once

#include "cli/io/input.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ecc200::cli {

inline constexpr std::string_view NumberField = "{n}";
inline constexpr std::string_view DataField = "{data}";
inline constexpr std::size_t MaxDataNameBytes = 200;

std::string SafeName(std::string_view bytes);
std::string OutputName(const std::string& pattern, std::size_t number, int zeroPad, std::string_view data = {});
bool HasNameField(const std::string& pattern); // {n} or {data}

class NameRegister {
  public:
    NameRegister(const std::string& pattern, int zeroPad);
    std::size_t earlier(const Record& record);

  private:
    const std::string& pattern_;
    int zeroPad_;
    bool needed_;
    std::unordered_map<std::string, std::size_t> first_;
};

} // namespace ecc200::cli
