#!/usr/bin/env bash
# The npm package as a user installs it: make web's build (scripts/web.sh),
# its tarball installed with the tests' own packages (zxing-wasm, playwright-
# core, typescript; npm registry) into a scratch project, and Node's test
# runner over web/tests/: every option, error and format read back by
# zxing-wasm and ZXingReader, the native library's modules on the benchmark's
# corpus (ecc200_web_corpus of the native build), the types, and the demo page
# in Debian's Chromium. Without emscripten or npm it says so and is skipped.
set -euo pipefail
if ! command -v emcc >/dev/null || ! command -v npm >/dev/null; then
  echo "60-web: skipped (no emscripten or npm; scripts/packages/web.txt)"
  exit 0
fi
bash scripts/web.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_WERROR=ON -DECC200_TESTS=ON -DECC200_BENCH=ON >/dev/null
cmake --build build -j "$JOBS" --target ecc200_web_corpus
build/bench/ecc200_web_corpus --modules > build-web/corpus-modules.jsonl

project=build-web/test-project
rm -rf "$project"
mkdir -p "$project"
cp web/tests/package.json web/tests/*.mjs "$project"/
tarball=$(ls build-web/ecc200-*.tgz)
(cd "$project" && npm install --no-audit --no-fund --silent "../$(basename "$tarball")")
cd "$project"
ECC200_WEB_CORPUS=../corpus-modules.jsonl ECC200_WEB_DEMO=../demo node --test --test-concurrency=2 ./*.test.mjs
