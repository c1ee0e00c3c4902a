#!/usr/bin/env bash
# make bench: a Release build of bench/ in build-bench, run on every table,
# writing bench/RESULTS.md. BENCH_REPETITIONS and BENCH_MIN_TIME (seconds per
# repetition) trade time for steadier medians.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DECC200_TESTS=OFF -DECC200_BENCH=ON >/dev/null
cmake --build build-bench -j "$JOBS"
build-bench/bench/ecc200_bench \
  --benchmark_repetitions="${BENCH_REPETITIONS:-9}" \
  --benchmark_min_time="${BENCH_MIN_TIME:-0.05}" \
  --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
  --results=bench/RESULTS.md --commit="$(git rev-parse --short HEAD)"

# The tool against zint --batch joins these tables when the ecc200 tool has
# its batch mode; until then the file says so.
printf '## The tool: not measured\n\nThis build has no `ecc200` tool with `--batch` yet, so the batch run against `zint --batch` is not in these tables.\n' >> bench/RESULTS.md
echo "wrote bench/RESULTS.md"
