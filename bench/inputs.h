// The benchmark's inputs: the same bytes go to every encoder. Generated from
// a fixed seed, so every run measures the same data. No input holds a zero
// byte or a tilde (the exported function stops at the first zero, and ecc200
// reads "~ddd" as an escape), so all encoders carry the same message.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Input {
    std::string name;
    std::string bytes;
    std::string size{}; // ecc200's symbol, rows x cols; empty: square, from the rows measured
};

// The classes: "Datamatrix", 6 digits, an address label, 1,000 printable
// ASCII bytes, 3,116 digits (144 x 144), 1,500 bytes of text, 500 bytes 128..255.
std::vector<Input> InputClasses();

// One input per square size, 10 x 10 .. 144 x 144: digits that fill the
// size's data capacity exactly (two digits per codeword).
std::vector<Input> SizeInputs();

// Data that the smallest symbol of any shape holds in a rectangle (digits,
// text), and data that DMRE holds in one of its rectangles.
std::vector<Input> RectangleInputs();
std::vector<Input> DmreInputs();

// GS1 element strings as labels carry them, bracketed: GTIN, expiry, lot and
// serial, with net weight for the longest.
std::vector<Input> Gs1Inputs();

// GS1 Digital Link URIs as retail and healthcare packs carry them: a GTIN
// alone, with batch, serial and expiry, and on a brand's domain and path.
std::vector<Input> DigitalLinkInputs();

} // namespace bench
