// The encoders under test, each one call from bytes to a module matrix, the
// way its users call it: the peers through their public APIs (zint, libdmtx,
// zxing-cpp, as installed), ecc200 through its exported function and its C++
// API. Each returns the number of module rows of the symbol it built, or 0
// when it failed; zxing-cpp, which may choose a rectangle, returns minus the
// rows of a rectangle.
#pragma once

#include <ecc200/core/vocabulary.h>

#include <string>
#include <vector>

namespace bench {

struct Encoder {
    const char* name;
    bool peer;
    int (*encode)(const std::string& bytes);
};

// Peers first, then ecc200's exported function, then its C++ API with the
// standard and with the optimal encodation.
const std::vector<Encoder>& Encoders();

// zxing-cpp's symbol as its writer chooses it (a square or a rectangle), and
// ecc200's optimal symbol among the same sizes (squares and rectangles, no
// DMRE): rows and columns, {0, 0} when the encoder failed.
ecc200::Dimensions ZxingSymbol(const std::string& bytes);
ecc200::Dimensions OptimalAnyShape(const std::string& bytes);

// The shapes beyond the squares, through each encoder's own choice of size:
// any shape (zint's default, zxing-cpp's, ecc200::encode with Shape::Any),
// and DMRE (zint's DM_DMRE, ecc200::encode with dmre).
const std::vector<Encoder>& RectangleEncoders();
const std::vector<Encoder>& DmreEncoders();

// GS1 element strings read, checked against the GS1 syntax and encoded:
// zint's GS1_MODE and ecc200::encode with gs1 (validation on in both).
const std::vector<Encoder>& Gs1Encoders();

// GS1 Digital Link URIs: zint's GS1_MODE on the URI (zint 2.11 takes only
// element strings there and refuses it), zint on the URI as plain data
// (unchecked), and ecc200::encode with gs1DigitalLink (the URI checked, the
// optimal encoder).
const std::vector<Encoder>& DigitalLinkEncoders();

inline constexpr const char* ExportedName = "ecc200 KZPB7";
inline constexpr const char* OptimalEncoderName = "ecc200 optimal";
inline constexpr const char* StandardName = "ecc200 standard"; // ecc200::encode with Encodation::Standard
inline constexpr const char* ZintName = "zint";
inline constexpr const char* AnyShapeName = "ecc200::encode any shape";
inline constexpr const char* DmreName = "ecc200::encode DMRE";
inline constexpr const char* Gs1Name = "ecc200::encode GS1";
inline constexpr const char* DigitalLinkName = "ecc200::encode Digital Link";

} // namespace bench
