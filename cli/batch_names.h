// The file names of a batch: the -o pattern with {n} (the record's number,
// zero-padded to zeroPad digits) and {data} (the record's bytes, made safe)
// replaced.
//
// SafeName(bytes): every byte but ASCII letters, digits, '-', '_' and '.' as
// '_'; a '.' next to another '.', or first, as '_' too, so that no name holds
// "/" or ".." or hides itself; at most MaxDataNameBytes bytes; "_" for none.
// NameCollisions(pattern, records, ...): for a pattern with {data}, the
// records whose name an earlier record already has, each with that earlier
// record's number (so the later one fails instead of overwriting it).
#pragma once

#include "cli/input.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ecc200::cli {

inline constexpr std::string_view NumberField = "{n}";
inline constexpr std::string_view DataField = "{data}";
inline constexpr std::size_t MaxDataNameBytes = 200;

std::string SafeName(std::string_view bytes);
std::string OutputName(const std::string& pattern, std::size_t number, int zeroPad, std::string_view data = {});
bool HasNameField(const std::string& pattern); // {n} or {data}

// Record number -> number of the earlier record with the same name.
std::unordered_map<std::size_t, std::size_t> NameCollisions(const std::string& pattern,
                                                            const std::vector<Record>& records, int zeroPad);

} // namespace ecc200::cli
