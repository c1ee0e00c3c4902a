#!/usr/bin/env bash
# Every native test binary (the build of 10-native) under Valgrind memcheck:
# any invalid access, use of uninitialised memory or leak fails the run.
# alloc_failure_tests is left out: it replaces operator new and delete to make
# allocations fail, and Valgrind replaces operator new itself, so every delete
# of that binary looks mismatched to it. That binary runs under ASan instead.
set -euo pipefail
cmake --build build -j "$JOBS" >/dev/null
mkdir -p build/valgrind
binaries=()
for binary in build/tests/*_tests; do
  [ "$(basename "$binary")" = alloc_failure_tests ] || binaries+=("$binary")
done
run() {
  local log="build/valgrind/$(basename "$1").log"
  if valgrind -q --error-exitcode=1 --leak-check=full "$1" --gtest_brief=1 >"$log" 2>&1; then
    echo "valgrind: $(basename "$1") clean"
  else
    echo "valgrind: $(basename "$1") FAILED" >&2
    grep -E '^==[0-9]+==' "$log" | head -60 >&2
    return 1
  fi
}
export -f run
printf '%s\n' "${binaries[@]}" | xargs -P "$JOBS" -I{} bash -c 'run {}'
