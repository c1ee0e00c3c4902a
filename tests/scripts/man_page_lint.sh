#!/bin/sh
# The man page renders without a message: mandoc's lint at every level (style
# included), and groff with every warning on as man(1) runs it at 80 columns.
# man_page_lint.sh PAGE
set -eu
page=$1
status=0
if ! command -v mandoc >/dev/null || ! command -v man >/dev/null; then
  echo "man_page_lint: needs mandoc and man (scripts/packages/cli.txt)" >&2
  exit 1
fi
said=$(mandoc -T lint -W style "$page" 2>&1) || true
if [ -n "$said" ]; then
  printf 'mandoc -T lint:\n%s\n' "$said" >&2
  status=1
fi
said=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null) || true
if [ -n "$said" ]; then
  printf 'man --warnings:\n%s\n' "$said" >&2
  status=1
fi
exit $status
