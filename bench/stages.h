// Where the time of one symbol goes: each stage of the encoder on its own,
// from the output of the stage before (prepared once per input, outside the
// timing), for a small and a large symbol.
//   encodation: the escaped bytes to data codewords (AppendCodewords);
//   padding: those codewords copied and padded to the size (PadToSize);
//   Reed-Solomon: the check words of the padded data (WriteCheckWords);
//   placement: the whole codeword sequence into the size's module map;
//   rendering: the finished symbol drawn at 300 dpi (DrawSymbol, 1 mm
//     modules, 5 mm margins), locked for reading and deleted.
// Each returns the symbol's module rows, or 0 when it failed.
#pragma once

#include "encoders.h"
#include "inputs.h"

namespace bench {

inline constexpr const char* WholeName = "whole KZPB7 call";

// "Datamatrix" (16 x 16) and 3,116 digits (144 x 144).
std::vector<Input> StageInputs();

// The stages in road order, then the exported function as a whole.
const std::vector<Encoder>& Stages();

} // namespace bench
