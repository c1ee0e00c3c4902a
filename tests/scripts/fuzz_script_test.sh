#!/usr/bin/env bash
# scripts/fuzz.sh in a copy of its tree, with cmake and the fuzzer stubbed:
# the corpus folder given absolute or relative to the caller's folder, and
# every failure says why. The stub fuzzer, as libFuzzer does, refuses an
# artifact prefix whose folder is missing, and reports its executions.
# Usage: fuzz_script_test.sh FUZZ_SCRIPT
set -euo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/fuzz/corpus" "$tree/build-fuzz/fuzz" "$work/bin" "$work/caller"
cp "$script" "$tree/scripts/fuzz.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
cat >"$tree/build-fuzz/fuzz/encode_fuzzer" <<'STUB'
#!/usr/bin/env bash
corpus=
for arg; do
  case "$arg" in
    -artifact_prefix=*) prefix="${arg#-artifact_prefix=}" ;;
    -*) ;;
    *) [ -n "$corpus" ] || corpus="$arg" ;;
  esac
done
if [ ! -d "$(dirname "$prefix.x")" ]; then
  echo "ERROR: The required directory \"$(dirname "$prefix.x")\" does not exist"
  exit 1
fi
[ -z "${STUB_FAIL:-}" ] || { echo "stub: $STUB_FAIL"; exit 1; }
touch "$corpus/grown"
echo "stat::number_of_executed_units: 7"
STUB
chmod +x "$work/bin/cmake" "$tree/build-fuzz/fuzz/encode_fuzzer"
export PATH="$work/bin:$PATH"
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { (cd "$work/caller" && "$tree/scripts/fuzz.sh" "$@") >"$work/out" 2>"$work/err"; }

for corpus in "$work/absolute" relative; do
  run 1 1 "$corpus" || fail "corpus $corpus: status $?: $(cat "$work/err")"
  grep -qx 'fuzz encode: 1 worker(s) x 1 s, 7 executions, status 0' "$work/out" || fail "corpus $corpus: $(cat "$work/out")"
  case "$corpus" in /*) grown="$corpus/grown" ;; *) grown="$work/caller/$corpus/grown" ;; esac
  [ -e "$grown" ] || fail "corpus $corpus: the fuzzer did not grow $grown"
done

# Failures: each a non-zero status and a message saying why.
expect_failure() { # NAME TEXT, after run
  local status=$1 name=$2 text=$3
  [ "$status" -ne 0 ] || fail "$name: status 0"
  grep -qF -- "$text" "$work/err" || fail "$name: no '$text' in: $(cat "$work/err")"
}
status=0
STUB_FAIL="out of inputs" run 1 1 "$work/failing" || status=$?
expect_failure "$status" "fuzzer fails without stats" "stub: out of inputs"
status=0
touch "$work/file"
run 1 1 "$work/file/corpus" || status=$?
expect_failure "$status" "corpus under a file" "fuzz.sh: line"
status=0
FUZZ_TARGET=nothing run 1 1 || status=$?
expect_failure "$status" "unknown target" "unknown FUZZ_TARGET nothing"
echo "fuzz.sh: all cases pass"
