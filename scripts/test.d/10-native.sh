#!/usr/bin/env bash
# The native build with the benchmark and the Python module, and every test;
# then the Release build as users type it (no options but the build type,
# warnings as errors added: no benchmark, no Python module, and neither Google
# Benchmark nor pybind11 to be found, configured afresh so that no cached
# choice of an earlier build stands in for a default) and its tests.
set -euo pipefail
# The ZPL tests' renderer, installed once (scripts/zpl_renderer.sh).
NODE_PATH="$(scripts/zpl_renderer.sh)"
export NODE_PATH
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_WERROR=ON -DECC200_TESTS=ON -DECC200_BENCH=ON -DECC200_PYTHON=ON >/dev/null
cmake --build build -j "$JOBS"
(cd build && ctest --output-on-failure -j "$JOBS")

cmake --fresh -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DECC200_WERROR=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON >/dev/null
cmake --build build-release -j "$JOBS"
(cd build-release && ctest --output-on-failure -j "$JOBS")
