#!/usr/bin/env bash
# The concurrency tests (pipeline_tests: many threads encoding at once) under
# ThreadSanitizer; any reported race fails the run.
set -euo pipefail
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_SANITIZE_THREAD=ON -DECC200_WERROR=ON >/dev/null
cmake --build build-tsan -j "$JOBS" --target pipeline_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
build-tsan/tests/pipeline_tests --gtest_brief=1
