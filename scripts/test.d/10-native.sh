#!/usr/bin/env bash
# The native build and every test; then the Release build as users type it
# (no options but the build type, warnings as errors added) and its tests.
set -euo pipefail
# The ZPL tests' renderer, installed once (scripts/zpl_renderer.sh).
NODE_PATH="$(scripts/zpl_renderer.sh)"
export NODE_PATH
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_WERROR=ON -DECC200_TESTS=ON -DECC200_BENCH=ON >/dev/null
cmake --build build -j "$JOBS"
(cd build && ctest --output-on-failure -j "$JOBS")

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DECC200_WERROR=ON >/dev/null
cmake --build build-release -j "$JOBS"
(cd build-release && ctest --output-on-failure -j "$JOBS")
