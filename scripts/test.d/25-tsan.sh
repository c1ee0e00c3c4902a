#!/usr/bin/env bash
# Every test that starts threads under ThreadSanitizer: the cases labelled
# "threads" (ecc200_test(... THREADS) in tests/CMakeLists.txt): the encoder
# from many threads with its caches first built under contention, the module
# maps' first use, and the tool's batch workers (the tool is built with
# ThreadSanitizer too). Each case runs in a fresh process; any reported race
# fails the run.
set -euo pipefail
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_SANITIZE_THREAD=ON -DECC200_WERROR=ON >/dev/null
cmake --build build-tsan -j "$JOBS"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
(cd build-tsan && ctest --output-on-failure -j "$JOBS" -L threads)
