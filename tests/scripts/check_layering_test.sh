#!/usr/bin/env bash
# scripts/check_layering.sh against small trees: a clean one passes, and each
# kind of break, alone, fails. Usage: check_layering_test.sh CHECK_SCRIPT
set -euo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree() { # tree NAME FILE LINE...: a clean tree plus FILE holding the lines
  local dir="$work/$1" file="$2"
  shift 2
  mkdir -p "$dir"/{include/ecc200/core,sizes,encodation,ecc,symbol,render,faces/kzpb7/gdiplus}
  printf '#include <vector>\n' >"$dir/include/ecc200/core/vocabulary.h"
  printf '#include <ecc200/core/vocabulary.h>\n' >"$dir/encodation/planner.h"
  printf '#include "encodation/planner.h"\n#include "ecc/galois.h"\n' >"$dir/ecc/reed_solomon.cpp"
  printf '#include "sizes/symbol_sizes.h"\n#include "ecc/reed_solomon.h"\n' >"$dir/symbol/module_map.cpp"
  printf '#include <ecc200/core/vocabulary.h>\n' >"$dir/render/layout.h"
  printf '#include "render/layout.h"\n' >"$dir/faces/kzpb7/bitmap.cpp"
  printf '#include "gdiplus_flat.h"\n' >"$dir/faces/kzpb7/gdiplus/native.h"
  printf '#include <cstdint>\n' >"$dir/faces/kzpb7/gdiplus/gdiplus_flat.h"
  [ -z "$file" ] || printf '%s\n' "$@" >>"$dir/$file"
  echo "$dir"
}
"$check" "$(tree clean "")" >/dev/null
breaks=(
  "encodation/planner.h|#include \"api/message.h\""
  "render/layout.h|#include \"cli/raster.h\""
  "symbol/module_map.cpp|#include \"faces/kzpb7/gdiplus/native.h\""
  "ecc/reed_solomon.cpp|#include <ecc200/ecc200.h>"
  "include/ecc200/core/vocabulary.h|#include \"encodation/planner.h\""
  "encodation/planner.h|#include \"symbol/placement.h\""
  "symbol/module_map.cpp|  #  include \"render/layout.h\""
  "faces/kzpb7/gdiplus/native.h|#include \"render/layout.h\""
  "faces/kzpb7/gdiplus/native.h|#include \"missing.h\""
)
for i in "${!breaks[@]}"; do
  file=${breaks[$i]%%|*}
  if "$check" "$(tree "break$i" "$file" "${breaks[$i]#*|}")" 2>/dev/null; then
    echo "not caught: ${breaks[$i]}" >&2
    exit 1
  fi
done
echo "check_layering: ${#breaks[@]} breaks caught, the clean tree passes"
