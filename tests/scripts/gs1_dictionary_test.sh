#!/usr/bin/env bash
# The GS1 table generator: rows made from a small dictionary in the
# dictionary's format (a predefined-length AI, a range, optional components,
# pairing rules, the Digital Link primary keys, qualifiers and attributes,
# a title), a linter the validator lacks refused, and, when
# the dictionary itself is at hand (beside the checkout, as the generator
# looks for it), the checked-in table exactly what it makes.
# Usage: gs1_dictionary_test.sh GENERATOR TABLE
set -euo pipefail
generator=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/small.txt" <<'LINES'
# A comment line, and a blank one, are skipped.

00         *?  N18,csum,gcppos2                  dlpkey                                 # SSCC
01         *?  N14,csum,gcppos2                  ex=255,37 dlpkey=22,10,21|235          # GTIN
10          ?  X..20                             req=01,02,03 req=8006                  # BATCH/LOT
21             X..20                             req=01,03,8006 ex=235                  # SERIAL
3100-3105  *?  N6                                req=01,02 ex=310n                      # NET WEIGHT (kg)
423         ?  N3,iso3166 [N3],iso3166           req=01,02,03 ex=426                    # COUNTRY - INITIAL PROCESS
LINES
python3 "$generator" "$work/small.txt" "$work/small.h" >/dev/null
expect() { grep -qF -- "$1" "$work/small.h" || fail "no row with: $1"; }
expect 'std::array<Gs1AiDefinition, 6> Gs1Dictionary'
expect '{"00", "00", true, {{{Gs1Cset::N, 18, 18, false, {Gs1Linter::csum, Gs1Linter::gcppos2}}}}, 1, "", "", true, true, "", "SSCC"},'
expect '1, "", "255,37", true, true, "22,10,21|235", "GTIN"},'
expect '{"10", "10", false, {{{Gs1Cset::X, 1, 20, false, {}}}}, 1, "01,02,03 8006", "", true, false, "", "BATCH/LOT"},'
expect '{"21", "21", false, {{{Gs1Cset::X, 1, 20, false, {}}}}, 1, "01,03,8006", "235", false, false, "", "SERIAL"},'
expect '{"3100", "3105", true, {{{Gs1Cset::N, 6, 6, false, {}}}}, 1, "01,02", "310n", true, false, "", "NET WEIGHT (kg)"},'
expect '{Gs1Cset::N, 3, 3, true, {Gs1Linter::iso3166}}}}, 2, "01,02,03", "426", true, false, "", "COUNTRY - INITIAL PROCESS"},'
expect '"276",'

echo '99          ?  X..90,nosuchcheck                 # INTERNAL' >"$work/unknown.txt"
if python3 "$generator" "$work/unknown.txt" "$work/unknown.h" 2>"$work/err"; then
  fail "a linter the validator lacks was taken"
fi
grep -qF "unknown linter 'nosuchcheck'" "$work/err" || fail "unknown linter reported as: $(cat "$work/err")"
[ ! -e "$work/unknown.h" ] || fail "a table was written for an unknown linter"

python3 "$generator" "$work/missing.txt" "$work/missing.h" 2>/dev/null && fail "a missing dictionary was taken"

root=$(cd "$(dirname "$generator")/.." && pwd)
for dictionary in "$root/../shared/reference/gs1/gs1-syntax-dictionary.txt" \
                  "$root/../../shared/reference/gs1/gs1-syntax-dictionary.txt"; do
  if [ -f "$dictionary" ]; then
    python3 "$generator" "$dictionary" "$work/full.h" >/dev/null
    cmp -s "$work/full.h" "$table" || fail "$table is not what $dictionary makes: run $generator"
    echo "checked-in table matches $dictionary"
    exit 0
  fi
done
echo "the dictionary is not beside the checkout: checked-in table not compared"
