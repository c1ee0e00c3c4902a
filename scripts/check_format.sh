#!/usr/bin/env bash
# The C and C++ sources follow the repository's .clang-format, kept by a test:
# fails (naming every file off the format) when clang-format would change one.
# To format: clang-format -i FILE..., or scripts/check_format.sh --fix.
# Usage: check_format.sh [--fix] [ROOT] (default: the repository of this script).
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
command -v clang-format >/dev/null || { echo "format: clang-format is not installed" >&2; exit 1; }
mapfile -t files < <(find include text sizes encodation gs1 ecc symbol render api output faces cli bench fuzz tests python \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) ! -path 'python/build/*' 2>/dev/null | sort)
if [ "$fix" -eq 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
failed=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "format: $f differs from .clang-format (clang-format -i $f)" >&2
    failed=1
  fi
done
exit "$failed"
