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
  mkdir -p "$dir"/{include/ecc200/core,sizes,encodation/optimal,gs1,ecc,symbol,render,api,output} \
    "$dir"/{faces/kzpb7/gdiplus,faces/c,cli,python/src}
  printf '#include <vector>\n' >"$dir/include/ecc200/core/vocabulary.h"
  printf '#include "core/vocabulary.h"\n' >"$dir/include/ecc200/ecc200.h"
  printf '#include "ecc200.h"\n' >"$dir/include/ecc200/output.h"
  printf '#include <stddef.h>\n' >"$dir/include/ecc200/ecc200_c.h"
  printf '#include <ecc200/core/vocabulary.h>\n' >"$dir/sizes/symbol_sizes.h"
  printf '#include "sizes/symbol_sizes.h"\n' >"$dir/encodation/planner.h"
  printf '#include "encodation/planner.h"\n' >"$dir/encodation/optimal/optimal.h"
  printf '#include "encodation/fnc1.h"\n' >"$dir/gs1/element_strings.h"
  printf '#include "sizes/symbol_sizes.h"\n#include "ecc/galois.h"\n' >"$dir/ecc/reed_solomon.cpp"
  printf '#include "sizes/symbol_sizes.h"\n#include "ecc/reed_solomon.h"\n' >"$dir/symbol/module_map.cpp"
  printf '#include <ecc200/core/vocabulary.h>\n' >"$dir/render/layout.h"
  printf '#include <ecc200/ecc200.h>\n#include "encodation/optimal/optimal.h"\n' >"$dir/api/message.cpp"
  printf '#include <ecc200/output.h>\n#include "render/layout.h"\n' >"$dir/output/vector.cpp"
  printf '#include <ecc200/kzpb7.h>\n#include "api/pipeline.h"\n#include "gdiplus/native.h"\n' \
    >"$dir/faces/kzpb7/create_code.cpp"
  printf '#include "gdiplus_flat.h"\n' >"$dir/faces/kzpb7/gdiplus/native.h"
  printf '#include <cstdint>\n' >"$dir/faces/kzpb7/gdiplus/gdiplus_flat.h"
  printf '#include <ecc200/ecc200_c.h>\n#include "output/vector.h"\n' >"$dir/faces/c/c_api.cpp"
  printf '#include <ecc200/output.h>\n#include "api/message.h"\n' >"$dir/cli/job.cpp"
  printf '#include "binding.h"\n' >"$dir/python/src/module.cpp"
  printf '#include <ecc200/ecc200.h>\n' >"$dir/python/src/binding.h"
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
  "sizes/symbol_sizes.h|#include \"encodation/planner.h\""
  "encodation/optimal/optimal.h|#include \"gs1/element_strings.h\""
  "symbol/module_map.cpp|  #  include \"render/layout.h\""
  "faces/kzpb7/gdiplus/native.h|#include \"render/layout.h\""
  "faces/kzpb7/gdiplus/native.h|#include \"missing.h\""
  "output/vector.cpp|#include \"api/pipeline.h\""
  "output/vector.cpp|#include \"faces/c/c_api.h\""
  "api/message.cpp|#include \"output/vector.h\""
  "api/message.cpp|#include <ecc200/ecc200_c.h>"
  "faces/c/c_api.cpp|#include \"faces/kzpb7/settings.h\""
  "cli/job.cpp|#include <ecc200/kzpb7.h>"
  "python/src/module.cpp|#include \"cli/options.h\""
  "faces/kzpb7/create_code.cpp|#include \"python/src/binding.h\""
  "include/ecc200/output.h|#include \"api/pipeline.h\""
)
for i in "${!breaks[@]}"; do
  file=${breaks[$i]%%|*}
  if "$check" "$(tree "break$i" "$file" "${breaks[$i]#*|}")" 2>/dev/null; then
    echo "not caught: ${breaks[$i]}" >&2
    exit 1
  fi
done
echo "check_layering: ${#breaks[@]} breaks caught, the clean tree passes"
