#!/usr/bin/env bash
# GS1 Digital Link URIs judged by GS1's own toolkit (npm's digital-link.js)
# as by us (tests/gs1/digital_link_peer.js, the CTest case digital_link_peer).
# The toolkit is installed once, at the version tests/gs1/peer/ pins, into
# build-node/; later runs need no network. The native build is 10-native's.
set -euo pipefail
peer=tests/gs1/peer
dir=build-node
want=$(sed -n 's/.*"digital-link.js": "\(.*\)".*/\1/p' "$peer/package.json")
have=$(sed -n 's/^  "version": "\(.*\)".*/\1/p' "$dir/node_modules/digital-link.js/package.json" 2>/dev/null || true)
if [ "$have" != "$want" ]; then
  command -v npm >/dev/null || { echo "12-digital-link: npm is missing (Node.js, scripts/packages/node.txt)" >&2; exit 1; }
  mkdir -p "$dir"
  cp "$peer/package.json" "$peer/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_WERROR=ON -DECC200_TESTS=ON -DECC200_BENCH=ON >/dev/null
cmake --build build -j "$JOBS" --target digital_link_verdicts
(cd build && ECC200_NODE_MODULES="$(cd "../$dir/node_modules" && pwd)" ctest --output-on-failure -R '^digital_link_peer$')
