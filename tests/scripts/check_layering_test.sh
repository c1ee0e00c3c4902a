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
  mkdir -p "$dir"/{core,encodation,ecc,symbol,render,interface,platform/gdiplus}
  printf '#include <vector>\n' >"$dir/core/vocabulary.h"
  printf '#include "core/vocabulary.h"\n' >"$dir/encodation/planner.h"
  printf '#include "encodation/planner.h"\n#include "ecc/galois.h"\n' >"$dir/ecc/reed_solomon.cpp"
  printf '#include "encodation/symbol_sizes.h"\n#include "ecc/reed_solomon.h"\n' >"$dir/symbol/module_map.cpp"
  printf '#include "core/vocabulary.h"\n#include <gdiplus.h>\n' >"$dir/render/bitmap.h"
  printf '#include "render/bitmap.h"\n' >"$dir/interface/create_code.cpp"
  printf '#include "gdiplus_flat.h"\n' >"$dir/platform/gdiplus/native.h"
  printf '#include <cstdint>\n' >"$dir/platform/gdiplus/gdiplus_flat.h"
  [ -z "$file" ] || printf '%s\n' "$@" >>"$dir/$file"
  echo "$dir"
}
"$check" "$(tree clean "")" >/dev/null
breaks=(
  "encodation/planner.h|#include \"interface/ecc200.h\""
  "render/bitmap.h|#include \"cli/raster.h\""
  "symbol/module_map.cpp|#include \"platform/gdiplus/native.h\""
  "ecc/reed_solomon.cpp|#include <ecc200/ecc200.h>"
  "core/vocabulary.h|#include \"encodation/planner.h\""
  "encodation/planner.h|#include \"symbol/placement.h\""
  "symbol/module_map.cpp|  #  include \"render/layout.h\""
  "platform/gdiplus/native.h|#include \"render/layout.h\""
  "platform/gdiplus/native.h|#include \"missing.h\""
)
for i in "${!breaks[@]}"; do
  file=${breaks[$i]%%|*}
  if "$check" "$(tree "break$i" "$file" "${breaks[$i]#*|}")" 2>/dev/null; then
    echo "not caught: ${breaks[$i]}" >&2
    exit 1
  fi
done
echo "check_layering: ${#breaks[@]} breaks caught, the clean tree passes"
