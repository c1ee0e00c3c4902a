#!/usr/bin/env bash
# The same sources for Windows, cross-built with MinGW-w64 and tested under
# Wine, each build with a private prefix inside its build folder:
#  - build-windows (cmake/mingw-i686.cmake, run by wine): ecc200.dll for the
#    KZPB7 hosts with its import libraries, the demo host and its tests; the
#    C API's ecc200_c.dll (x86, with the __stdcall twins) and its hosts; the
#    .NET binding, run by Mono against the native libecc200_c.so;
#  - build-windows64 (cmake/mingw-x86_64.cmake, run by wine64): ecc200_c.dll
#    (x64) and its hosts;
# then the NuGet package of the .NET binding from both (faces/dotnet/pack.sh),
# its layout checked and the binding's tests run from it.
# Skipped, with one line, when Wine or the cross compilers cannot be installed here.
set -euo pipefail
status=0
bash scripts/deps-windows.sh || status=$?
[ "$status" -eq 77 ] && exit 0  # cannot install here: skipped, the line is printed
[ "$status" -eq 0 ] || exit "$status"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="  # no offers to install .NET or a browser engine

# windows_build BUILD TOOLCHAIN WINEARCH WINE: configures (nothing but the
# toolchain file, as a user builds the DLLs, the build type and warnings as
# errors: what cannot be built for Windows is left out by itself), builds,
# prepares the Wine prefix and runs the build's tests.
windows_build() {
  local build=$1 toolchain=$2 config log
  config=$(cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DECC200_WERROR=ON)
  grep -- '-- ecc200: ' <<< "$config" || true
  cmake --build "$build" -j "$JOBS"
  export WINEARCH=$3 WINEPREFIX="$PWD/$build/wineprefix"
  trap 'wineserver -k 2>/dev/null || true' EXIT  # this prefix's server only
  if ! log=$("$4" wineboot -i 2>&1); then  # creates the prefix on the first run
    echo "$log" >&2
    echo "wineboot failed for $WINEPREFIX" >&2
    exit 1
  fi
  (cd "$build" && ctest --output-on-failure -j "$JOBS")
  wineserver -k 2>/dev/null || true
}

windows_build build-windows cmake/mingw-i686.cmake win32 wine
windows_build build-windows64 cmake/mingw-x86_64.cmake win64 /usr/lib/wine/wine64

package=$(bash faces/dotnet/pack.sh build-windows build-windows64 build-windows/native/ecc200)
bash tests/faces/dotnet/check_package.sh "$package" build-windows/dotnet/Ecc200Tests.exe
