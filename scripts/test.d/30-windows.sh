#!/usr/bin/env bash
# The same sources as a 32-bit Windows DLL: cross-built with MinGW-w64
# (cmake/mingw-i686.cmake) into build-windows/bin (ecc200.dll, its import
# libraries, the C API's ecc200_c.dll, the demo host and the Windows test
# programs, the C API's check among them), then tested under
# Wine with a private prefix inside the build folder. Skipped, with one line, when
# Wine or the cross compiler cannot be installed here.
set -euo pipefail
status=0
bash scripts/deps-windows.sh || status=$?
[ "$status" -eq 77 ] && exit 0  # cannot install here: skipped, the line is printed
[ "$status" -eq 0 ] || exit "$status"

build=build-windows
# Nothing but the toolchain file (as a user builds the DLL), the build type and
# warnings as errors: what cannot be built for Windows is left out by itself.
config=$(cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DECC200_WERROR=ON)
grep -- '-- ecc200: ' <<< "$config" || true
cmake --build "$build" -j "$JOBS"

export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX="$PWD/$build/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offers to install .NET or a browser engine
trap 'wineserver -k 2>/dev/null || true' EXIT  # this prefix's server only
if ! log=$(wineboot -i 2>&1); then  # creates the prefix on the first run
  echo "$log" >&2
  echo "wineboot failed for $WINEPREFIX" >&2
  exit 1
fi
(cd "$build" && ctest --output-on-failure -j "$JOBS")
