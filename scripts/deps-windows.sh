#!/usr/bin/env bash
# Installs what the Windows stage needs when missing (scripts/packages/windows/
# *.txt): the MinGW-w64 cross compilers (x86 and x64), clang, llvm-nm and jq
# for the export names, GoogleTest's sources, Mono and nuget for the .NET
# binding, and Wine with its 64-bit loader (wine64) and its 32-bit one
# (wine32, from the i386 architecture, which this script adds to dpkg).
# Exits 0 when all is there; when it cannot install (not root, or no apt-get)
# it prints one line and exits 77, the usual "skipped"; a failed install fails.
set -euo pipefail
cd "$(dirname "$0")/packages/windows"
wanted=$(cat ./*.txt | sed 's/#.*//' | tr -s ' \n' '\n' | sed '/^$/d' | sort -u)
missing=()
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "windows stage skipped: needs root and apt-get to install ${missing[*]}" >&2
  exit 77
fi
echo "installing for the Windows stage: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
# Other installs on the same machine wait for each other.
flock /tmp/apt.lock apt-get update -qq
flock /tmp/apt.lock apt-get install -y -qq "${missing[@]}" >/dev/null
