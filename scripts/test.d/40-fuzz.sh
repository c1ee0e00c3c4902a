#!/usr/bin/env bash
# The fuzzers from their seed corpora (fuzz/corpus*/, which hold every
# regression input): encode for 60 seconds, KZPB7createCode and the message
# roads (GS1, ECI, structured append, ...) for 30 each. Any
# crash, broken invariant, leak or hang fails. The corpora they grow start
# afresh each time in build-fuzz/test-corpus/ (findings are left there);
# `make fuzz` keeps its own in fuzz-corpus/.
set -euo pipefail
rm -rf build-fuzz/test-corpus
FUZZ_TARGET=encode scripts/fuzz.sh "${FUZZ_TEST_SECONDS:-60}" 1 build-fuzz/test-corpus/encode
# The corpus folder relative for two targets and absolute for the other: all work.
FUZZ_TARGET=create_code scripts/fuzz.sh "${FUZZ_TEST_SECONDS:-30}" 1 "$PWD/build-fuzz/test-corpus/create_code"
FUZZ_TARGET=message scripts/fuzz.sh "${FUZZ_TEST_SECONDS:-30}" 1 build-fuzz/test-corpus/message
