// The size options of EncodeOptions: checked, turned into the core's
// SizeRequest, and the reason when the data do not fit.
//
// CheckSizeOptions(options): no value when shape, dmre, size and minSize
//   name at least one size; else InvalidOption (an unknown shape, size and
//   minSize together) or InvalidSize (a side outside 1 .. 144, "15x15 is not
//   a Data Matrix size; the sizes are ...", a DMRE size without dmre, a
//   minimum no allowed size reaches). May throw std::bad_alloc.
// TooLongFor(needed, request): DataTooLong, "needs 57 data codewords; 16x48
//   holds 49", naming the exact size or else the allowed size that holds most.
#pragma once

#include "sizes/symbol_sizes.h"
#include <ecc200/ecc200.h>

#include <optional>

namespace ecc200 {

SizeRequest SizeRequestOf(const EncodeOptions& options);

std::optional<Error> CheckSizeOptions(const EncodeOptions& options);

Error TooLongFor(int needed, const SizeRequest& request);

} // namespace ecc200
