#!/usr/bin/env bash
# The fuzzer for 60 seconds from the seed corpus (fuzz/corpus/, which holds
# every regression input): any crash, broken invariant, leak or hang fails.
# The corpus it grows starts afresh each time in build-fuzz/test-corpus/
# (findings are left there); `make fuzz` keeps its own in fuzz-corpus/.
set -euo pipefail
rm -rf build-fuzz/test-corpus
scripts/fuzz.sh "${FUZZ_TEST_SECONDS:-60}" 1 build-fuzz/test-corpus
