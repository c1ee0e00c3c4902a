#!/usr/bin/env bash
# make web: the WebAssembly build (Debian's emscripten, nothing downloaded)
# in build-web/: the module, the npm package build-web/ecc200-VERSION.tgz
# (npm pack of build-web/package/) and the demo page build-web/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's Emscripten runs its JavaScript optimiser with Debian's acorn.
export NODE_PATH=/usr/share/nodejs
# Release, not MinSizeRel: emcc keeps the smallest size level of every -O it
# sees, and MinSizeRel's -Os would undo the link's -O3 (web/CMakeLists.txt
# gives each file its level).
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DECC200_WERROR=ON >/dev/null
cmake --build build-web -j "${JOBS:-$(nproc)}"
ls build-web/ecc200-*.tgz
