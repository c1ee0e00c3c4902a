// The one road from bytes to symbol.
//
// EncodeSymbol(bytes, options): refuses more than MaxInputBytes (4095),
// message options out of range (CheckMessageOptions) and size options that
// name no size (CheckSizeOptions) before any work, then runs, in this order:
// ExpandTildeEscapes (only when a tilde is present and options.tildeEscapes),
// ReadGs1 (options.gs1), the message header (FNC1, reader programming or a
// macro; the ECI designator) and the encodation (the planner's
// AppendCodewords, or EncodeOptimal's for options.encodation;
// api/message.h), the size for the options, PadToCapacity,
// WriteCheckWords behind the data, and the size's module map
// (PlaceCodewords), all in one codeword buffer (on the stack for the
// standard planner, the symbol's codewords then allocated once at their
// count) and one module buffer: the same result as the plain road of the
// tests (tests/support/plain_road.h), stage by stage with a fresh buffer
// each. The symbol is built in place in the result. Any
// stage's failure ends the road with no value; every buffer is owned, so
// nothing leaks on any exit. Pure: the module maps and Reed-Solomon tables are
// built once and read-only after, so any number of threads may call it.
// Never throws; a failure comes back as an Error with its reason. Segments
// are recorded only when `recordSegments` is set.
#pragma once

#include <ecc200/ecc200.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ecc200 {

Result<Symbol> EncodeSymbol(std::span<const std::uint8_t> bytes, const EncodeOptions& options,
                            bool recordSegments) noexcept;

// What the KZPB7 functions encode with: tilde escapes always read, no macro
// codewords written.
inline constexpr EncodeOptions ExportedOptions{
    .encodation = Encodation::Standard, .tildeEscapes = true, .macros = false};

// The road of the exported functions (ExportedOptions): the same stages, the
// codewords in a CodewordBuffer on the stack and the modules written straight
// into the one block of the result, from std::malloc, the caller's to free. Null modules when
// EncodeSymbol would give no value, or no memory can be had.
struct Pattern {
    char* modules = nullptr; // rows x cols bytes '0' / '1'
    int rows = 0;
    int cols = 0;
};
Pattern EncodePattern(std::span<const std::uint8_t> bytes) noexcept;

} // namespace ecc200
