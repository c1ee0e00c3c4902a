#!/usr/bin/env bash
# The layering, kept by a test: fails (listing every offending line) when
#  - a stage includes a later one, or anything above the stages: the stages
#    are, in order, include/ecc200/core (standard headers only), text, sizes,
#    encodation, gs1, hibc, ecc, symbol, render, and each includes only itself and
#    those before it (of the public headers, only <ecc200/core/...>);
#  - api/ (the C++ API) includes output/ or a face;
#  - output/ (the file formats) includes api/ or a face: it knows only the
#    stages and the public headers of the C++ API;
#  - a face includes another face: the faces are every folder of faces/,
#    cli/, python/ and web/, and <ecc200/kzpb7.h> and <ecc200/ecc200_c.h>
#    belong to faces/kzpb7 and faces/c;
#  - a public header (include/ecc200/) includes anything but the public
#    headers of the C++ API beside it (or generated from a template there);
#  - the GDI+ stand-in (faces/kzpb7/gdiplus/) includes anything of ours but
#    its own folder's headers.
# Usage: check_layering.sh [ROOT] (default: the repository of this script).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
stages=(include/ecc200/core text sizes encodation gs1 hibc ecc symbol render)
standin=faces/kzpb7/gdiplus
faces=()
for d in faces/*/ cli/ python/ web/; do
  [ -d "$d" ] && faces+=("${d%/}")
done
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
# The part of the tree an include names: a stage, "public" (the C++ API's
# public headers), api, output, a face, "local" (a header beside the file)
# or "other" (not ours).
part_of() { # part_of FILE TARGET
  local file=$1 target=$2 stage face
  case "$target" in
  ecc200/core/*) echo include/ecc200/core; return ;;
  ecc200/kzpb7.h) echo faces/kzpb7; return ;;
  ecc200/ecc200_c.h) echo faces/c; return ;;
  ecc200/*) echo public; return ;;
  api/*) echo api; return ;;
  output/*) echo output; return ;;
  esac
  [[ "$target" == "$standin"/* ]] && { echo "$standin"; return; }
  for face in "${faces[@]}"; do
    [[ "$target" == "$face"/* ]] && { echo "$face"; return; }
  done
  for stage in "${stages[@]}"; do
    [[ "$target" == "$stage"/* ]] && { echo "$stage"; return; }
  done
  if [[ "$target" != */* ]] && [ -e "$(dirname "$file")/$target" ]; then
    echo local
  else
    echo other
  fi
}
rank_of() { # the stage's place in the order, or nothing
  local i
  for i in "${!stages[@]}"; do
    [ "${stages[$i]}" = "$1" ] && echo "$i"
  done
  return 0
}

for rank in "${!stages[@]}"; do
  folder=${stages[$rank]}
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    part=$(part_of "$file" "$target")
    case "$part" in
    local | other) continue ;;
    esac
    if [ "$folder" = include/ecc200/core ]; then
      [ "$part" = include/ecc200/core ] || complain "$file:$line" "include/ecc200/core/ takes standard headers only, not $target"
      continue
    fi
    other=$(rank_of "$part")
    if [ -z "$other" ]; then
      complain "$file:$line" "the stage $folder/ includes $target, above the stages"
    elif [ "$other" -gt "$rank" ]; then
      complain "$file:$line" "$folder/ includes the later stage $target"
    fi
  done < <(includes "$folder")
done

# api/ and output/: the stages and the public headers, and for output/ not api/.
for folder in api output; do
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    part=$(part_of "$file" "$target")
    case "$part" in
    local | other | public | "$folder") ;;
    api) complain "$file:$line" "output/ includes $target: the formats know only the stages and the public headers" ;;
    *) [ -n "$(rank_of "$part")" ] || complain "$file:$line" "$folder/ includes $target, which is ${part}'s" ;;
    esac
  done < <(includes "$folder")
done

# No face includes another (the stand-in belongs to faces/kzpb7).
for face in "${faces[@]}"; do
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    part=$(part_of "$file" "$target")
    [ "$part" = "$standin" ] && part=faces/kzpb7
    for other in "${faces[@]}"; do
      [ "$other" != "$face" ] && [ "$part" = "$other" ] && complain "$file:$line" "the face $face/ includes $target of the face $other/"
    done
  done < <(includes "$face")
done

# The public headers include only one another (a generated one by its
# template, such as include/ecc200/version.h.in).
while IFS=: read -r file line target; do
  [ -n "$file" ] || continue
  [ -e "$(dirname "$file")/$target" ] || [ -e "include/$target" ] || [ -e "include/$target.in" ] ||
    complain "$file:$line" "a public header includes $target, which is not a public header"
done < <(includes include/ecc200)

while IFS=: read -r file line target; do
  [ -n "$file" ] || continue
  if [[ "$target" == */* ]] || [ ! -e "$(dirname "$file")/$target" ]; then
    complain "$file:$line" "$standin/ includes $target, which is not its own"
  fi
done < <(includes "$standin")
[ "$failed" = 0 ] && echo "layering: ok"
exit "$failed"
