#!/usr/bin/env bash
# The layering, kept by a test: fails (listing every offending line) when
#  - a file of the core includes interface/, cli/ or platform/;
#  - core/ includes anything but standard headers;
#  - a stage includes a later one: the order is core, encodation, ecc,
#    symbol, render, and each includes only itself and those before it;
#  - platform/ includes anything of ours: only its own folder's headers.
# Usage: check_layering.sh [ROOT] (default: the repository of this script).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
order=(include/ecc200/core sizes encodation gs1 ecc symbol render)
failed=0
complain() {
  echo "layering: $1: $2" >&2
  failed=1
}
# Lines "file:line:target" for every #include "target" (and <ecc200/...>).
includes() {
  [ -d "$1" ] || return 0
  grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("|<ecc200/)' "$1" \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' |
    sed -E 's/^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*)[">].*/\1:\2:\3/'
}
for rank in "${!order[@]}"; do
  folder=${order[$rank]}
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    top=${target%%/*}
    case "$target" in ecc200/core/*) top=include/ecc200/core ;; esac
    case "$top" in
      api | output | faces | cli | python | ecc200) complain "$file:$line" "the core includes $target" ;;
    esac
    if [ "$folder" = include/ecc200/core ]; then
      complain "$file:$line" "include/ecc200/core/ takes standard headers only, not $target"
      continue
    fi
    for later in $(seq $((rank + 1)) $((${#order[@]} - 1))); do
      [ "$top" = "${order[$later]}" ] && complain "$file:$line" "$folder/ includes the later stage $target"
    done
  done < <(includes "$folder")
done
while IFS=: read -r file line target; do
  [ -n "$file" ] || continue
  if [[ "$target" == */* ]] || [ ! -e "$(dirname "$file")/$target" ]; then
    complain "$file:$line" "faces/kzpb7/gdiplus/ includes $target, which is not its own"
  fi
done < <(includes faces/kzpb7/gdiplus)
[ "$failed" = 0 ] && echo "layering: ok"
exit "$failed"
