#!/usr/bin/env bash
# Installs the Debian packages that scripts/packages/*.txt list, when missing.
# As root it runs apt-get; otherwise it prints the one line to run, and fails.
# Usage: scripts/deps.sh [LIST ...]   (default: every list)
set -euo pipefail
cd "$(dirname "$0")/packages"
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(*.txt)
wanted=$(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \n' '\n' | sed '/^$/d' | sort -u)
missing=()
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages; install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
