// The structure of the North American coupon codes of AI (8110) and the
// positive offer file codes of AI (8112): fields of digits, several of them
// led by a variable length indicator (VLI) giving their length.
//
// Each returns nothing when `data` follow the structure, or the rule broken
// and the offset of the field at fault. Pure; may throw std::bad_alloc.
#pragma once

#include "gs1/linters.h"

#include <optional>
#include <string_view>

namespace ecc200 {

std::optional<Gs1Problem> CheckCouponCode(std::string_view data);
std::optional<Gs1Problem> CheckCouponOffer(std::string_view data);

} // namespace ecc200
