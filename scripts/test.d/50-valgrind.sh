#!/usr/bin/env bash
# Every native test (the build of 10-native) under Valgrind memcheck: any
# invalid access, use of uninitialised memory or leak fails the run. Each
# case runs in a process of its own, as under CTest (some tests rely on a
# fresh process, such as the first KZPB7createCode starting GDI+).
# alloc_failure_tests is left out: it replaces operator new and delete to make
# allocations fail, and Valgrind replaces operator new itself, so every delete
# of that binary looks mismatched to it. That binary runs under ASan instead.
# Runs on its own too (JOBS defaults to nproc): it configures and builds the
# native build first, as 10-native does. Test names reach Valgrind as
# arguments, never through a shell, so any character in them is safe.
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" >/dev/null
rm -rf build/valgrind && mkdir -p build/valgrind
cases=()
for binary in build/tests/*_tests; do
  [ "$(basename "$binary")" = alloc_failure_tests ] && continue
  suite=""
  while IFS= read -r line; do
    case "$line" in
      " "*) cases+=("$binary"$'\t'"${suite}${line#  }") ;;
      *) suite="$line" ;;
    esac
  done < <("$binary" --gtest_list_tests | sed 's/ *#.*//')
done
# Plain test programs (build/tests/*_check, such as the C API's, written in
# C) run whole, as one case each.
for program in build/tests/*_check; do
  [ -x "$program" ] && cases+=("$program"$'\t'all)
done
run() {
  local binary="${1%%$'\t'*}" name="${1#*$'\t'}"
  local log="build/valgrind/$(basename "$binary").${name//\//_}.log"
  local args=(--gtest_filter="$name")
  [ "$name" = all ] && args=()
  if ! valgrind -q --error-exitcode=1 --leak-check=full --suppressions=tests/support/valgrind.supp "$binary" "${args[@]}" >"$log" 2>&1; then
    echo "valgrind: $(basename "$binary") $name FAILED" >&2
    echo "$name" >>build/valgrind/failed
    grep -E '^==[0-9]+==|Failure' "$log" | head -40 >&2
    return 1
  fi
}
export -f run
failed=0
printf '%s\0' "${cases[@]}" | xargs -0 -P "$JOBS" -n 1 bash -c 'run "$1"' run || failed=1
count=$(grep -c . build/valgrind/failed 2>/dev/null || true)
echo "valgrind: $(( ${#cases[@]} - ${count:-0} )) passed, ${count:-0} failed"
exit "$failed"
