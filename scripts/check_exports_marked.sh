#!/usr/bin/env bash
# Every function of the C++ API is exported, kept by a test: fails (listing
# every offending line) when a public header of the C++ API (include/ecc200/,
# but for the faces' <ecc200/ecc200_c.h> and <ecc200/kzpb7.h>) declares a
# function at namespace scope without ECC200_EXPORT (<ecc200/export.h>), which
# libecc200.so would then hide. A declaration at namespace scope starts in the
# first column (.clang-format indents no namespace); members, inline and
# constexpr functions, templates and macros need no mark.
# Usage: check_exports_marked.sh [ROOT] (default: the repository of this script).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
failed=0
for header in include/ecc200/*.h include/ecc200/*/*.h; do
  case "$header" in
  include/ecc200/ecc200_c.h | include/ecc200/kzpb7.h) continue ;;
  esac
  while IFS=: read -r line text; do
    echo "exports: $header:$line: a function of the C++ API without ECC200_EXPORT: $text" >&2
    failed=1
  done < <(grep -nE '^[A-Za-z_][A-Za-z0-9_:<>, *&]* [*&]?[A-Za-z_][A-Za-z0-9_]*\(' "$header" |
    grep -vE '^[0-9]+:(ECC200_EXPORT|inline|constexpr|consteval|static|template|friend|using|typedef|namespace|struct|class|enum|union|extern|return|#)\b')
done
[ "$failed" = 0 ] && echo "exports: every function of the C++ API is marked"
exit "$failed"
