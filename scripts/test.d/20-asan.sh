#!/usr/bin/env bash
# The same tests under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer; any report fails the run.
set -euo pipefail
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DECC200_SANITIZE=ON -DECC200_WERROR=ON >/dev/null
cmake --build build-asan -j "$JOBS"
# No single allocation may pass 2 GiB, the most a 32-bit host can ever have.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:max_allocation_size_mb=2048
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$JOBS")
