#!/usr/bin/env bash
# The tool group of make bench, appended to RESULTS as tables:
#  1. one thread (`-j 1`) against `zint --batch` on the same labels, the same
#     pixels (ecc200 at 304.8 dpi: 12-pixel modules and 5-module margins, as
#     zint --scale=6 --whitesp=5 --vwhitesp=5 draws them, 288 x 288 for the
#     14 x 14 labels), per format both tools write (PNG, SVG, EPS, BMP, TIFF),
#     and ZPL, which zint does not write, against zint's BMP;
#  2. every thread count against the file system's floor: the time that
#     writing the same number of files of the same sizes into one folder
#     takes with nothing encoded (bench/fs_floor, new names created under
#     them as the tool's batch does, best of 1, 2 and 4 threads; unnamed
#     files linked into place beside it, for comparison);
#  3. large labels, where encoding and not the folder bounds the batch,
#     on the same thread counts: the default must keep every core busy;
#  4. --verify against the same batch without it, once the tool has it;
#  5. the tool's peak resident memory on a long batch to txt files.
# Usage: scripts/bench_tool.sh TOOL FS_FLOOR RESULTS   (BATCH_LABELS, 20,000 by
# default; BATCH_RUNS, 5; LARGE_LABELS, 3,000; MEMORY_LINES, 1,000,000;
# BATCH_DIR, build-bench/batch)
set -euo pipefail
tool=$1
floor=$2
results=$3
labels=${BATCH_LABELS:-20000}
runs=${BATCH_RUNS:-5}
large_labels=${LARGE_LABELS:-3000}
memory_lines=${MEMORY_LINES:-1000000}
work=${BATCH_DIR:-build-bench/batch}
rm -rf "$work" && mkdir -p "$work"
work=$(cd "$work" && pwd)
load=$(cut -d' ' -f1 /proc/loadavg)
cores=$(nproc)
seq -f 'ITEM%08g' 1 "$labels" >"$work/labels.txt"
help=$("$tool" --help 2>&1 || true)
has() { grep -q -- "$1" <<<"$help"; }
ours="$tool --batch $work/labels.txt --zero-pad 6 --dpi 304.8"
# The same work as zint and the floor, which do not sync the disk at the end.
if has "--no-sync"; then ours+=" --no-sync"; fi
zint_base="zint -b DATAMATRIX --square --batch -i $work/labels.txt --scale=6 --whitesp=5 --vwhitesp=5"
prepare="rm -rf '$work/out'; mkdir '$work/out'"
# The commands of one table in rounds: every round runs each command once,
# one after another (hyperfine --runs 1), after a first round that is not
# counted, so a drift of the machine's speed over the minutes a table takes
# falls on all of them alike rather than on whichever ran last.
# interleaved CSV NAME CMD [NAME CMD ...]: CSV gets a line "name,seconds" a run.
interleaved() {
  local csv=$1 round
  shift
  : >"$csv"
  for round in $(seq 0 "$runs"); do
    hyperfine --style basic --runs 1 --export-csv "$work/round.csv" --prepare "$prepare" "$@" >&2
    if [ "$round" -gt 0 ]; then awk -F, 'NR > 1 { print $1 "," $2 }' "$work/round.csv" >>"$csv"; fi
  done
  rm -f "$work/round.csv"
}
# The fastest of a command's runs, in seconds: the machine is shared and its
# speed drifts, noise only adds time, and the commands of a table take turns,
# so their fastest runs are those that compare.
fastest() {
  awk -F, -v name="$2" '$1 == name { print $2 }' "$1" | sort -g | head -n 1
}
# A table's row for every thread count: its fastest run, and that over BASE.
thread_rows() { # CSV BASE
  local j name label
  for j in $threads default; do
    name="j$j" label="-j $j"
    [ "$j" = default ] && name=default label="(default: $cores threads)"
    awk -v n="$label" -v t="$(fastest "$1" "$name")" -v b="$2" \
      'BEGIN { printf "| ecc200 --batch %s | %.3f s | %.2f× |\n", n, t, t / b }'
  done
}
time_pair() { # NAME_A CMD_A NAME_B CMD_B CSV
  interleaved "$5" -n "$1" "$2" -n "$3" "$4"
}

{
  printf '## The tool: one thread against zint --batch\n\n'
  printf '%s labels (`ITEM00000001` ..., 14 x 14 symbols), one file each into an empty folder, the same pixels: ' "$labels"
  printf 'ecc200 `-j 1 --dpi 304.8` (12-pixel modules, 5-module margins: 288 x 288 px) and `zint --batch --scale=6 --whitesp=5 --vwhitesp=5` (288 x 288). '
  printf 'Fastest wall time of %s runs each, the two tools taking turns (hyperfine, one run at a time, after a round not counted); %s cores, load average %s when the tool group began. ZPL, which zint does not write, against its BMP. Goal: 4x for PNG, BMP, TIFF and ZPL, 2x for SVG and EPS.\n\n' "$runs" "$cores" "$load"
  printf '| format | zint --batch | ecc200 --batch -j 1 | ecc200 ÷ zint |\n|---|---:|---:|---|\n'
} >>"$results"
# Rows "our extension:zint's file type:the row's name".
for row in png:PNG:PNG svg:SVG:SVG eps:EPS:EPS bmp:BMP:BMP tif:TIF:TIFF "zpl:BMP:ZPL (zint: BMP)"; do
  IFS=: read -r fmt zfmt name <<<"$row"
  if ! has "$fmt"; then
    printf '| %s | | | not measured: this build of the tool writes no %s |\n' "$name" "$name" >>"$results"
    continue
  fi
  csv="$work/one-$fmt.csv"
  time_pair "zint" "$zint_base --filetype=$zfmt -o '$work/out/~~~~~~.${zfmt,,}'" \
    "ecc200" "$ours -j 1 -o '$work/out/{n}.$fmt'" "$csv"
  awk -v f="$name" -v z="$(fastest "$csv" zint)" -v e="$(fastest "$csv" ecc200)" \
    'BEGIN { printf "| %s | %.2f s | %.2f s | %.1f× |\n", f, z, e, z / e }' >>"$results"
done
printf '\n' >>"$results"

# Every thread count and the floor in the same rounds, so that both see the
# machine in the same states: the floor writes the files that one default run
# left, of the same sizes, new names created under them as the tool does,
# with 1, 2 and 4 threads; beside it, for comparison, the same files written
# unnamed (O_TMPFILE) and linked into place.
rm -rf "$work/out" && mkdir "$work/out"
eval "$ours -o '$work/out/{n}.png'"
find "$work/out" -name '*.png' -printf '%s\n' >"$work/sizes.txt"
threads="1 2 4 8 $cores"
names=()
for t in 1 2 4; do
  names+=(-n "floor$t" "$floor '$work/out' '$work/sizes.txt' png $t")
  names+=(-n "unnamed$t" "$floor '$work/out' '$work/sizes.txt' png $t unnamed")
done
for j in $threads; do names+=(-n "j$j" "$ours -j $j -o '$work/out/{n}.png'"); done
names+=(-n "default" "$ours -o '$work/out/{n}.png'")
interleaved "$work/threads.csv" "${names[@]}"
best_floor=""
floor_rows=""
for way in floor unnamed; do
  for t in 1 2 4; do
    best=$(printf %.4f "$(fastest "$work/threads.csv" "$way$t")")
    if [ "$way" = floor ]; then
      floor_rows+="| floor, $t thread(s) | $best s | |"$'\n'
      best_floor=$(awk -v a="$best" -v b="$best_floor" 'BEGIN { print (b == "" || a < b) ? a : b }')
    else
      floor_rows+="| unnamed files linked in (O_TMPFILE), $t thread(s) | $best s | |"$'\n'
    fi
  done
done
{
  printf '## The tool: every thread count against the file system floor\n\n'
  printf 'The same %s PNG labels (288 x 288, %s bytes in all), fastest of %s runs, the thread counts and the floor taking turns round by round. The floor: the same number of files of the same sizes written into one folder with nothing encoded (`bench/fs_floor`: each file created under its name, written and closed, as the batch of the tool writes them), with 1, 2 and 4 threads; the ratio is to the best of those. Beside it, for comparison, the same files written unnamed (O_TMPFILE) and linked into place. Every time is the wall time of the whole process. Goal: the default within 1.2x of the floor, and never slower than a smaller thread count.\n\n' \
    "$labels" "$(awk '{ s += $1 } END { print s }' "$work/sizes.txt")" "$runs"
  printf '| run | time | ÷ floor |\n|---|---:|---|\n'
  printf '%s' "$floor_rows"
  thread_rows "$work/threads.csv" "$best_floor"
  printf '\n'
} >>"$results"

# Large labels: 400 printable characters each (80 x 80 symbols), at 600 dpi.
awk -v n="$large_labels" 'BEGIN {
  srand(7); c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -."
  for (i = 0; i < n; i++) { s = ""; for (k = 0; k < 400; k++) s = s substr(c, int(rand() * length(c)) + 1, 1); print s }
}' >"$work/large.txt"
large="$tool --batch $work/large.txt --dpi 600"
if has "--no-sync"; then large+=" --no-sync"; fi
names=()
for j in $threads; do names+=(-n "j$j" "$large -j $j -o '$work/out/{n}.png'"); done
names+=(-n "default" "$large -o '$work/out/{n}.png'")
interleaved "$work/large.csv" "${names[@]}"
{
  printf '## The tool: large labels on every thread count

'
  printf '%s PNG labels of 400 printable characters (80 x 80 symbols) at 600 dpi, fastest of %s runs, the thread counts taking turns round by round: here the encoding bounds the batch, not the folder, and the default must keep every core busy. Goal: the default never slower than a smaller thread count.

' "$large_labels" "$runs"
  printf '| run | time | ÷ default |
|---|---:|---|
'
  thread_rows "$work/large.csv" "$(fastest "$work/large.csv" default)"
  printf '\n'
} >>"$results"
rm -f "$work/large.txt"

if has "--verify"; then
  csv="$work/verify.csv"
  time_pair "plain" "$ours -j 1 -o '$work/out/{n}.png'" "verify" "$ours -j 1 --verify -o '$work/out/{n}.png'" "$csv"
  awk -v p="$(fastest "$csv" plain)" -v v="$(fastest "$csv" verify)" -v n="$labels" -v r="$runs" 'BEGIN {
    printf "## The tool: the cost of --verify\n\n%s PNG labels on one thread, fastest of %s runs each, the two taking turns. Goal: at most 2x.\n\n", n, r;
    printf "| run | time | ÷ without |\n|---|---:|---|\n| ecc200 --batch -j 1 | %.2f s | |\n| ecc200 --batch -j 1 --verify | %.2f s | %.2f× |\n\n", p, v, v / p }' >>"$results"
else
  printf '## The tool: the cost of --verify\n\nNot measured: this build of the tool has no `--verify`.\n\n' >>"$results"
fi

# Peak resident memory of a long batch: each line one txt file.
rm -rf "$work/out" && mkdir "$work/out"
seq -f 'ITEM%08g' 1 "$memory_lines" >"$work/long.txt"
peak=$( { /usr/bin/time -f '%M' "$tool" --batch "$work/long.txt" -o "$work/out/{n}.txt" >/dev/null; } 2>&1 | tail -1)
{
  printf '## The tool: peak memory of a long batch\n\n'
  printf '%s lines, each to its own txt file, on every core (the default); peak resident set of the process (`/usr/bin/time -f %%M`). Goal: under 50 MB for a batch of any length.\n\n' "$memory_lines"
  printf '| lines | peak resident memory |\n|---|---:|\n| %s | %s MB |\n\n' "$memory_lines" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
} >>"$results"
rm -rf "$work/out" "$work/long.txt"
