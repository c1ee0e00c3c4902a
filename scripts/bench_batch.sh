#!/usr/bin/env bash
# The tool group of make bench: `ecc200 --batch` against `zint --batch` on the
# same 100,000 short labels, each to one PNG file of about the same pixels
# (ecc200 at 300 dpi with 1 mm modules and 5 mm margins; zint with 12-pixel
# modules and a 5-module quiet zone), timed by hyperfine, output folders
# emptied before every run; ecc200 both as it runs by default (one sync of the
# file system after the last file) and with --no-sync, to show what the sync
# costs. Appends a table to the results file.
# Usage: scripts/bench_batch.sh TOOL RESULTS   (BATCH_RUNS, BATCH_LABELS,
# BATCH_DIR: where the labels and images go, build-bench/batch by default)
set -euo pipefail
tool=$1
results=$2
runs=${BATCH_RUNS:-3}
labels=${BATCH_LABELS:-100000}
work=${BATCH_DIR:-build-bench/batch}
rm -rf "$work" && mkdir -p "$work"
work=$(cd "$work" && pwd)
load=$(cut -d' ' -f1 /proc/loadavg)
seq -f 'ITEM%08g' 1 "$labels" > "$work/labels.txt"
cores=$(nproc)
zint_cmd="zint -b DATAMATRIX --square --batch -i $work/labels.txt --filetype=PNG -o '$work/zint/~~~~~~.png' --scale=6 --whitesp=5 --vwhitesp=5"
ecc200_cmd="$tool --batch $work/labels.txt -o '$work/ecc200/{n}.png' --zero-pad 6"
# The folders go before each run and the disk is flushed of them, so that no
# run's sync writes back what an earlier run left dirty.
hyperfine --style basic --runs "$runs" --warmup 1 --export-csv "$work/times.csv" \
  --prepare "rm -rf '$work/zint' '$work/ecc200'; mkdir '$work/zint' '$work/ecc200'; sync" \
  -n "zint --batch" "$zint_cmd" -n "ecc200 --batch" "$ecc200_cmd" \
  -n "ecc200 --batch --no-sync" "$ecc200_cmd --no-sync" >&2
# CSV: command,mean,stddev,median,user,system,min,max (seconds).
median() { awk -F, -v name="$1" '$1 == name { print $4 }' "$work/times.csv"; }
zint_s=$(median "zint --batch")
ours_s=$(median "ecc200 --batch")
unsynced_s=$(median "ecc200 --batch --no-sync")
{
  printf '## The tool: --batch to PNG files\n\n'
  printf '%s short labels (`ITEM00000001` ..., 14 x 14 symbols), one PNG file each, into an empty folder on the same disk; ' "$labels"
  printf 'median wall time of %s hyperfine runs. ecc200 on every core (%s), its default; zint --batch runs on one, as it does; load average %s when the run began (the machine is shared). ' "$runs" "$cores" "$load"
  printf 'ecc200: 1-bit grey PNG of 283 x 283 pixels (300 dpi, 1 mm modules, 5 mm margins); zint: 1-bit palette PNG of 288 x 288 (12-pixel modules, 5-module quiet zone). '
  printf 'ecc200 --batch syncs the file system once after the last file, so that its files are on disk when it ends (zint does not); --no-sync leaves that out. Each run starts with the disk flushed.\n\n'
  printf '| tool | median time | symbols per second | ecc200 ÷ zint |\n|---|---:|---:|---|\n'
  awk -v z="$zint_s" -v e="$ours_s" -v u="$unsynced_s" -v n="$labels" 'BEGIN {
    printf "| zint --batch | %.2f s | %.0f | |\n", z, n / z;
    printf "| ecc200 --batch | %.2f s | %.0f | %.1f× |\n", e, n / e, z / e;
    printf "| ecc200 --batch --no-sync | %.2f s | %.0f | %.1f× |\n\n", u, n / u, z / u;
    printf "The final sync costs %.2f s (%.0f%%) of the default run.\n", e - u, 100 * (e - u) / e }'
} >> "$results"
rm -rf "$work/zint" "$work/ecc200"
