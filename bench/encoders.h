// The encoders under test, each one call from bytes to a module matrix, the
// way its users call it: the peers through their public APIs (zint, libdmtx,
// zxing-cpp, as installed), ecc200 through its exported function and its C++
// API. Each returns the number of module rows of the symbol it built, or 0
// when it failed.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Encoder {
    const char* name;
    bool peer;
    int (*encode)(const std::string& bytes);
};

// Peers first, then ecc200's exported function, then its C++ API.
const std::vector<Encoder>& Encoders();

inline constexpr const char* ExportedName = "ecc200 KZPB7";

}  // namespace bench
