#!/usr/bin/env bash
# make bench: a Release build of bench/ in build-bench, run on every table,
# writing bench/RESULTS.md. BENCH_REPETITIONS and BENCH_MIN_TIME (seconds per
# repetition) trade time for steadier figures; BATCH_RUNS and BATCH_LABELS
# the same for the tool's batch runs (scripts/bench_tool.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DECC200_TESTS=OFF -DECC200_BENCH=ON -DECC200_PYTHON=ON -DECC200_WERROR=ON >/dev/null
cmake --build build-bench -j "$JOBS"
build-bench/bench/ecc200_bench \
  --benchmark_repetitions="${BENCH_REPETITIONS:-9}" \
  --benchmark_min_time="${BENCH_MIN_TIME:-0.05}" \
  --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
  --results=bench/RESULTS.md --commit="$(git rev-parse --short HEAD)"

# The tool against zint --batch and the file system, when this build has the tool.
tool=build-bench/cli/ecc200
if [ -x "$tool" ] && "$tool" --help 2>/dev/null | grep -q -- '--batch'; then
  scripts/bench_tool.sh "$tool" build-bench/bench/fs_floor bench/RESULTS.md
else
  printf '## The tool: not measured\n\nThis build has no `ecc200` tool with `--batch` yet, so the batch runs are not in these tables.\n' >> bench/RESULTS.md
fi
# ecc200 through Python against the peers' Python bindings, when this build
# has the module (python/, Debian's python3-pybind11).
if ls build-bench/python/ecc200/_ecc200*.so >/dev/null 2>&1; then
  PYTHONPATH=build-bench/python /usr/bin/python3 -W ignore::DeprecationWarning bench/python_bench.py \
    --results bench/RESULTS.md >/dev/null
else
  printf '\n## Python: not measured\n\nThis build has no Python module (python3-pybind11 missing).\n' >> bench/RESULTS.md
fi
# The npm package against bwip-js (its Data Matrix bundled by esbuild) and
# zxing-wasm in one Node process, when make web has built it
# (build-web/ecc200-VERSION.tgz).
if ls build-web/ecc200-*.tgz >/dev/null 2>&1 && command -v npm >/dev/null; then
  mkdir -p build-web/bench-project
  (cd build-web/bench-project && { [ -f package.json ] || npm init -y >/dev/null; } &&
    npm install --no-audit --no-fund --silent "$(ls ../ecc200-*.tgz)" bwip-js zxing-wasm)
  cmake --build build-bench -j "$JOBS" --target ecc200_web_corpus
  # Both sides on one core, the last (the machine may be shared).
  pin=()
  command -v taskset >/dev/null && pin=(taskset -c "$(($(nproc) - 1))")
  "${pin[@]}" build-bench/bench/ecc200_web_corpus --time > build-web/native-times.jsonl
  "${pin[@]}" node bench/web_bench.mjs build-web/bench-project build-web/native-times.jsonl --results bench/RESULTS.md >/dev/null
else
  printf '\n## JavaScript (WebAssembly): not measured\n\nNo npm package built (make web).\n' >> bench/RESULTS.md
fi
echo "wrote bench/RESULTS.md"
