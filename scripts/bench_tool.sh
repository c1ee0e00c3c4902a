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
#  4. --verify against the same batch without it (PNG files on one thread
#     and on every core, one PDF), once the tool has it;
#  5. the tool's peak resident memory on a long batch to txt files;
#  6. one label per process, as label scripts call the tool, against the
#     floor of starting a process at all (/bin/true) and zint.
# Usage: scripts/bench_tool.sh TOOL FS_FLOOR RESULTS   (BATCH_LABELS, 20,000 by
# default; BATCH_RUNS, 5; LARGE_LABELS, 3,000; MEMORY_LINES, 1,000,000;
# PROCESS_ROUNDS, 5, of PROCESS_RUNS, 100; BATCH_DIR, build-bench/batch)
set -euo pipefail
tool=$1
floor=$2
results=$3
labels=${BATCH_LABELS:-20000}
runs=${BATCH_RUNS:-5}
large_labels=${LARGE_LABELS:-3000}
memory_lines=${MEMORY_LINES:-1000000}
process_rounds=${PROCESS_ROUNDS:-5}
process_runs=${PROCESS_RUNS:-100}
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
# left, of the same sizes, with 1, 2 and 4 threads, each file either created
# under its name or written unnamed (O_TMPFILE) and linked into place, and
# then syncs the folder's file system once, as the tool's batch ends; the
# base is the fastest of those six. The tool runs with its sync. Per format
# the tool writes in a batch of files (FMT: png, svg, ...).
threads="1 2 4 8 $cores"
synced=${ours% --no-sync}
threads_table() { # FMT
  local fmt=$1 zfmt t j way best best_floor="" floor_rows="" names=()
  zfmt=$(tr a-z A-Z <<<"$fmt")
  rm -rf "$work/out" && mkdir "$work/out"
  eval "$ours -o '$work/out/{n}.$fmt'"
  find "$work/out" -name "*.$fmt" -printf '%s\n' >"$work/sizes.txt"
  for t in 1 2 4; do
    names+=(-n "floor$t" "$floor '$work/out' '$work/sizes.txt' $fmt $t sync")
    names+=(-n "unnamed$t" "$floor '$work/out' '$work/sizes.txt' $fmt $t unnamed sync")
  done
  for j in $threads; do names+=(-n "j$j" "$synced -j $j -o '$work/out/{n}.$fmt'"); done
  names+=(-n "default" "$synced -o '$work/out/{n}.$fmt'")
  interleaved "$work/threads.csv" "${names[@]}"
  for way in floor unnamed; do
    for t in 1 2 4; do
      best=$(printf %.4f "$(fastest "$work/threads.csv" "$way$t")")
      if [ "$way" = floor ]; then
        floor_rows+="| floor: files created under their names, one syncfs, $t thread(s) | $best s | |"$'\n'
      else
        floor_rows+="| floor: unnamed files linked in (O_TMPFILE), one syncfs, $t thread(s) | $best s | |"$'\n'
      fi
      best_floor=$(awk -v a="$best" -v b="$best_floor" 'BEGIN { print (b == "" || a < b) ? a : b }')
    done
  done
  printf '### %s\n\n%s labels, %s bytes in all.\n\n' "$zfmt" "$labels" "$(awk '{ s += $1 } END { print s }' "$work/sizes.txt")"
  printf '| run | time | ÷ floor |\n|---|---:|---|\n'
  printf '%s' "$floor_rows"
  thread_rows "$work/threads.csv" "$best_floor"
  printf '\n'
}
{
  printf '## The tool: every thread count against the file system floor\n\n'
  printf 'The same %s labels as above (288 x 288), fastest of %s runs, the thread counts and the floor taking turns round by round. The floor: the same number of files of the same sizes written into one folder with nothing encoded (`bench/fs_floor`), with 1, 2 and 4 threads, each file created under its name, written and closed (as the batch of the tool writes them) or written unnamed (O_TMPFILE) and linked into place, and then the folder'"'"'s file system synced once (`syncfs`); the ratio is to the fastest of those six. The tool runs with the sync it makes at the end for durability (no `--no-sync`). Every time is the wall time of the whole process. Goal: the default within 1.2x of the floor, and never slower than a smaller thread count, for every format.\n\n' \
    "$labels" "$runs"
} >>"$results"
for fmt in png svg; do
  if has "$fmt"; then threads_table "$fmt" >>"$results"; fi
done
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
  printf '## The tool: the cost of --verify\n\n%s labels, fastest of %s runs each, each pair taking turns: PNG files read back from their bytes (288 x 288 pixels), the pages of one PDF drawn at the page'"'"'s resolution and read. Goal: at most 2x.\n\n| run | without | --verify | ÷ without |\n|---|---:|---:|---|\n' "$labels" "$runs" >>"$results"
  csv="$work/verify.csv"
  for row in "PNG files, -j 1|-j 1 -o '$work/out/{n}.png'" "PNG files, every core|-o '$work/out/{n}.png'" \
    "one PDF, -j 1|-j 1 -o '$work/out/job.pdf'"; do
    time_pair "plain" "$ours ${row#*|}" "verify" "$ours --verify ${row#*|}" "$csv"
    awk -v p="$(fastest "$csv" plain)" -v v="$(fastest "$csv" verify)" -v name="${row%%|*}" 'BEGIN {
      printf "| %s | %.2f s | %.2f s | %.2f× |\n", name, p, v, v / p }' >>"$results"
  done
  printf '\n' >>"$results"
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

# One label per process: every command run without a shell (hyperfine -N),
# PROCESS_RUNS times a round, the commands taking turns over PROCESS_ROUNDS
# rounds; the fastest of all its runs and the median of its rounds' medians.
# The labels go to a tmpfs folder where there is one: the tool syncs a single
# file to the disk before it takes its name and zint does not, so on a disk
# folder the sync is what would be compared (its row beside, for scale).
one=$work/one
[ -d /dev/shm ] && [ -w /dev/shm ] && one=$(mktemp -d /dev/shm/ecc200-bench-XXXXXX)
mkdir -p "$one"
names=(-n true /bin/true -n version "$tool --version"
  -n png "$tool --dpi 304.8 -o $one/one.png ITEM0001" -n svg "$tool --dpi 304.8 -o $one/one.svg ITEM0001")
if has "--verify"; then names+=(-n verify "$tool --dpi 304.8 --verify -o $one/one.png ITEM0001"); fi
zint_one="zint -b DATAMATRIX --square --scale=6 --whitesp=5 --vwhitesp=5 -d ITEM0001"
names+=(-n zint-png "$zint_one -o $one/z.png" -n zint-svg "$zint_one -o $one/z.svg")
names+=(-n disk "$tool --dpi 304.8 -o $work/one.png ITEM0001")
: >"$work/process.csv"
for round in $(seq 1 "$process_rounds"); do
  hyperfine -N --style basic --warmup 10 --runs "$process_runs" --export-csv "$work/round.csv" "${names[@]}" >&2
  awk -F, 'NR > 1 { print $1 "," $4 "," $7 }' "$work/round.csv" >>"$work/process.csv" # command, median, min
done
rm -f "$work/round.csv"
process_row() { # NAME LABEL: fastest, median, each over /bin/true's
  awk -F, -v n="$1" -v label="$2" '
    $1 == "true" { tm[++t] = $2; if (tf == "" || $3 < tf) tf = $3 }
    $1 == n { m[++k] = $2; if (f == "" || $3 < f) f = $3 }
    function median(a, c,   i, j, x) { for (i = 2; i <= c; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
      return c % 2 ? a[(c + 1) / 2] : (a[c / 2] + a[c / 2 + 1]) / 2 }
    END { mm = median(m, k); mt = median(tm, t)
      printf "| %s | %.3f ms | %.2f× | %.3f ms | %.2f× |\n", label, f * 1000, f / tf, mm * 1000, mm / mt }' "$work/process.csv"
}
{
  printf '## The tool: one label per process\n\n'
  printf 'One label (`ITEM0001`, 10 x 10, 12-pixel modules and 5-module margins, as the batch above) written by a process of its own, as label scripts and print hooks call a tool; each command run without a shell (`hyperfine -N`), %s runs a round, the commands taking turns over %s rounds; the fastest run and the median of the rounds'"'"' medians, each also over `/bin/true`, the floor of starting a process. The files go to %s. Goal: PNG and SVG at most 1.5x `/bin/true`, `--verify` within 2x of PNG.\n\n' \
    "$process_runs" "$process_rounds" "$([ "$one" = "$work/one" ] && echo 'the bench folder' || echo 'a tmpfs folder (/dev/shm): the tool syncs a single file before taking its name and zint does not')"
  printf '| run | fastest | ÷ /bin/true | median | ÷ /bin/true |\n|---|---:|---|---:|---|\n'
  process_row true '`/bin/true`'
  process_row version '`ecc200 --version`'
  process_row png '`ecc200 -o one.png`'
  process_row svg '`ecc200 -o one.svg`'
  if has "--verify"; then process_row verify '`ecc200 --verify -o one.png`'; fi
  process_row zint-png '`zint -o z.png`'
  process_row zint-svg '`zint -o z.svg`'
  process_row disk '`ecc200 -o one.png` on the disk, its sync included'
  printf '\n'
} >>"$results"
rm -rf "$one" "$work/one.png"
