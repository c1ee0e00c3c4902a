#!/usr/bin/env bash
# The character set tables: the checked-in file exactly what the generator
# writes from Python's codecs, and a few of its rows what those codecs say
# (one set of each kind).
# Usage: character_sets_test.sh GENERATOR TABLE
set -euo pipefail
generator=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$generator" "$work/tables.cpp" >/dev/null
cmp -s "$work/tables.cpp" "$table" || fail "$table is not what $generator writes: run it"
for row in 'iso8859_5: 128 one- and two-byte codes' 'cp1252: 123 one- and two-byte codes' \
           'euc_kr: 8226 one- and two-byte codes' 'gb18030: the 206 runs of four-byte codes'; do
  grep -qF -- "$row" "$table" || fail "no row: $row"
done
echo "checked-in tables match $generator"
