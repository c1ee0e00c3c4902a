#!/usr/bin/env bash
# The NuGet package of the .NET binding, Ecc200.VERSION.nupkg:
#   lib/netstandard2.0/Ecc200.dll              the binding (the x86 build)
#   runtimes/win-x86/native/ecc200_c.dll       the C API, x86 (the x86 build)
#   runtimes/win-x64/native/ecc200_c.dll       the C API, x64 (the x64 build)
#   runtimes/linux-x64/native/libecc200_c.so   the C API, Linux x64
# packed by Debian's nuget from the nuspec that the x86 build configured
# (faces/dotnet/package.xml.in). .NET Core and .NET 5 and later load the
# native library of their runtime from runtimes/; .NET Framework and Mono
# look for it beside the program (copy it there).
# Usage: pack.sh X86_BUILD X64_BUILD LINUX_LIBRARY_DIR [OUT_DIR (default X86_BUILD/dotnet)]
# prints the package's path.
set -euo pipefail
x86=$1 x64=$2 linux=$3 out=${4:-$1/dotnet}
for file in "$x86/dotnet/Ecc200.nuspec" "$x86/dotnet/Ecc200.dll" "$x86/bin/ecc200_c.dll" "$x64/bin/ecc200_c.dll" \
  "$linux/libecc200_c.so"; do
  [ -e "$file" ] || { echo "pack: $file is missing: build it first" >&2; exit 1; }
done
layout=$(mktemp -d)
trap 'rm -rf "$layout"' EXIT
mkdir -p "$layout/lib/netstandard2.0" "$layout"/runtimes/{win-x86,win-x64,linux-x64}/native
cp "$x86/dotnet/Ecc200.nuspec" "$layout/"
cp "$x86/dotnet/Ecc200.dll" "$layout/lib/netstandard2.0/"
cp "$x86/bin/ecc200_c.dll" "$layout/runtimes/win-x86/native/"
cp "$x64/bin/ecc200_c.dll" "$layout/runtimes/win-x64/native/"
cp -L "$linux/libecc200_c.so" "$layout/runtimes/linux-x64/native/"
mkdir -p "$out"
nuget pack "$layout/Ecc200.nuspec" -BasePath "$layout" -OutputDirectory "$(realpath "$out")" -NoPackageAnalysis \
  -NonInteractive -Verbosity quiet
version=$(sed -n 's:.*<version>\(.*\)</version>.*:\1:p' "$layout/Ecc200.nuspec")
echo "$(realpath "$out")/Ecc200.$version.nupkg"
