#!/usr/bin/env bash
# Runs every stage of `make test` in scripts/test.d/ in name order, stopping
# at the first that fails. Each stage is a script that exits non-zero on any
# failure; JOBS (default: nproc) is passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
export JOBS="${JOBS:-$(nproc)}"
for stage in scripts/test.d/*.sh; do
  echo "=== $(basename "$stage" .sh)"
  bash "$stage"
done
