#!/usr/bin/env bash
# The NuGet package of the .NET binding (faces/dotnet/pack.sh): exactly the
# layout it documents, each native library of its platform, and the binding's
# tests (Ecc200Tests.exe of the x86 build) passing under Mono with the
# package's own Ecc200.dll and libecc200_c.so.
# Usage: check_package.sh PACKAGE.nupkg TESTS.exe
set -euo pipefail
package=$(realpath "$1") tests=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cmake -E tar xf "$package"
expected="lib/netstandard2.0/Ecc200.dll
runtimes/linux-x64/native/libecc200_c.so
runtimes/win-x64/native/ecc200_c.dll
runtimes/win-x86/native/ecc200_c.dll"
found=$(find lib runtimes -type f | sort)
[ "$found" = "$expected" ] || { printf 'package: the files differ:\n%s\nexpected:\n%s\n' "$found" "$expected" >&2; exit 1; }
# format OBJDUMP FILE: the object file format objdump reads in FILE.
format() { "$1" -f "$2" | sed -n 's/.*file format //p'; }
[ "$(format i686-w64-mingw32-objdump runtimes/win-x86/native/ecc200_c.dll)" = pei-i386 ]
[ "$(format x86_64-w64-mingw32-objdump runtimes/win-x64/native/ecc200_c.dll)" = pei-x86-64 ]
[ "$(format objdump runtimes/linux-x64/native/libecc200_c.so)" = elf64-x86-64 ]
mkdir run && cp lib/netstandard2.0/Ecc200.dll "$tests" run/
(cd run && LD_LIBRARY_PATH="$work/runtimes/linux-x64/native" mono Ecc200Tests.exe)
echo "package: $(basename "$package"): the layout, the native libraries and the binding's tests"
