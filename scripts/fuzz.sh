#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan, their own build folder)
# and runs one. Usage: [FUZZ_TARGET=encode|create_code|message] scripts/fuzz.sh SECONDS [WORKERS] [CORPUS]
#   FUZZ_TARGET  encode (default): bytes through encode and the bit pattern
#                export, seeds in fuzz/corpus/; create_code: KZPB7createCode
#                with fuzzed settings, seeds in fuzz/corpus-create-code/;
#                message: GS1, ECI, structured append, reader programming and
#                macros (the first byte picks), seeds in fuzz/corpus-message/
#   SECONDS      how long each worker runs
#   WORKERS      parallel fuzzing processes (default 1)
#   CORPUS       where the grown corpus goes (default fuzz-corpus/TARGET,
#                git-ignored), absolute or relative to the current folder;
#                the seeds are read, never written
# A finding (crash, broken invariant, leak, hang over 10 s, over 2 GB) stops
# the run with a non-zero status and leaves the input in CORPUS/findings/;
# add it to the seeds as regression-NAME once fixed.
set -euo pipefail
# Whatever stops the script says so, with the command that failed.
trap 'status=$?; echo "fuzz.sh: line $LINENO: \"$BASH_COMMAND\" failed with status $status" >&2; exit $status' ERR
seconds="${1:?seconds}"
workers="${2:-1}"
target="${FUZZ_TARGET:-encode}"
corpus="${3:-}"
if [ -n "$corpus" ]; then
  mkdir -p "$corpus"
  corpus="$(cd "$corpus" && pwd)"
fi
cd "$(dirname "$0")/.."
corpus="${corpus:-$PWD/fuzz-corpus/$target}"
case "$target" in
  encode) seeds=fuzz/corpus max_len=4200 ;;
  create_code) seeds=fuzz/corpus-create-code max_len=4316 ;;  # 16 bytes of settings, then data
  message) seeds=fuzz/corpus-message max_len=8200 ;;  # the road's byte, then data
  *) echo "unknown FUZZ_TARGET $target" >&2; exit 2 ;;
esac
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DECC200_TESTS=OFF -DECC200_TOOL=OFF -DECC200_FUZZ=ON -DECC200_WERROR=ON >/dev/null
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target encode_fuzzer create_code_fuzzer message_fuzzer >/dev/null
mkdir -p "$corpus/findings" "$corpus/logs"
fuzzer="$PWD/build-fuzz/fuzz/${target}_fuzzer"
seeds="$PWD/$seeds"
options=(-max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds" -print_final_stats=1
         -artifact_prefix="$corpus/findings/")
status=0
if [ "$workers" -gt 1 ]; then
  # Each job logs to fuzz-N.log in the current folder.
  (cd "$corpus/logs" && rm -f fuzz-*.log &&
   "$fuzzer" "${options[@]}" -jobs="$workers" -workers="$workers" "../" "$seeds" >/dev/null 2>&1) || status=$?
  logs=("$corpus"/logs/fuzz-*.log)
else
  "$fuzzer" "${options[@]}" "$corpus" "$seeds" >"$corpus/logs/fuzz-0.log" 2>&1 || status=$?
  logs=("$corpus/logs/fuzz-0.log")
fi
runs=$(cat "${logs[@]}" 2>/dev/null | awk '/^stat::number_of_executed_units/ {s += $2} END {print s + 0}')
echo "fuzz $target: $workers worker(s) x ${seconds} s, $runs executions, status $status"
if [ "$status" -ne 0 ]; then
  grep -h -B2 -A30 -E 'ERROR|invariant broken|deadly signal' "${logs[@]}" | head -80 >&2 ||
    tail -20 "${logs[@]}" >&2 || echo "fuzz.sh: the fuzzer left no log in $corpus/logs" >&2
  ls -l "$corpus/findings" >&2 || true
fi
exit "$status"
