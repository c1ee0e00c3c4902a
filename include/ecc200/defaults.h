// The defaults that the KZPB7 functions start from (faces/kzpb7/settings.h) and
// that the tool uses when not told otherwise (cli/): the data encoded and the
// page layout in millimetres.
#pragma once

namespace ecc200 {

inline constexpr float DefaultModuleSize = 1.0F;    // mm, side of one module
inline constexpr float DefaultMargin = 5.0F;        // mm, each side, across and down
inline constexpr char DefaultData[] = "Datamatrix"; // the data when none are given
inline constexpr float DefaultDpi = 300.0F;         // pixels per inch of the tool's and the API's rasters

} // namespace ecc200
