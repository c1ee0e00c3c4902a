// The size options of EncodeOptions: checked, turned into the core's
// SizeRequest, and the reason when the data do not fit.
//
// CheckSizeOptions(options): no value when shape, dmre, size and minSize
//   name at least one size; else InvalidOption (an unknown shape, size and
//   minSize together) or InvalidSize ("15 x 15 is not a Data Matrix size",
//   a DMRE size without dmre, a minimum no allowed size reaches).
// TooLongFor(needed, request): DataTooLong, "needs 57 data codewords; 16 x 48
//   holds 49", naming the exact size or else the allowed size that holds most;
//   without `needed` (not known) the same without the count.
#pragma once

#include "sizes/symbol_sizes.h"
#include <ecc200/ecc200.h>

#include <optional>

namespace ecc200 {

SizeRequest SizeRequestOf(const EncodeOptions& options);

std::optional<Error> CheckSizeOptions(const EncodeOptions& options);

Error TooLongFor(std::optional<int> needed, const SizeRequest& request);

} // namespace ecc200
