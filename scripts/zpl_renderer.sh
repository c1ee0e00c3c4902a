#!/usr/bin/env bash
# zpl-renderer-js, the independent ZPL renderer of the ZPL tests (MIT; a
# renderer compiled to WebAssembly, run by Node.js 20), from the npm
# registry: installed once into a cache folder outside the build folders,
# then used offline. Prints the node_modules folder to put in NODE_PATH.
set -euo pipefail
version=3.4.0
dir="${ECC200_NODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ecc200/node}"
installed="$dir/node_modules/zpl-renderer-js/package.json"
if ! grep -qs "\"version\": \"$version\"" "$installed"; then
  command -v npm >/dev/null || { echo "zpl_renderer.sh: npm (Node.js 20) is needed for the ZPL tests" >&2; exit 1; }
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --no-save --loglevel=error "zpl-renderer-js@$version" >&2
fi
echo "$dir/node_modules"
