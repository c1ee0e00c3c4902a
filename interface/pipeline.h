// The one road from bytes to symbol.
//
// EncodeSymbol(bytes): refuses more than MaxInputBytes (4095) before any work,
// then runs, in this order: ExpandTildeEscapes, EncodeCodewords,
// ChooseSizeAndPad, CheckWordsForCapacity, ComputeCheckWords, the codeword
// sequence (data then check words), MappingSizeForTotal, CreateMappingMatrix
// and AssembleSymbol. Any stage's failure ends the road with no value; every
// buffer is owned, so nothing leaks on any exit. Pure: no shared state, safe
// from many threads. Never throws.
#pragma once

#include "interface/ecc200.h"

#include <cstdint>
#include <optional>
#include <span>

namespace ecc200 {

std::optional<Symbol> EncodeSymbol(std::span<const std::uint8_t> bytes, const EncodeOptions& options) noexcept;

}  // namespace ecc200
