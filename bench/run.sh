#!/usr/bin/env bash
# Times Tolvane against GNU csplit cutting the same novels at the same lines,
# and prints each target with its measured ratio.
#
#   bash bench/run.sh [--runs N] [--chapters N] [--baseline GIT-REVISION]
#
# It builds Tolvane (Release) and the novel generator in a temporary folder,
# writes there a novel of about 200 MB and 20,000 chapters three times (GB18030
# with break lines, the same in UTF-8, the same GB18030 with "第N章 …" headings
# in place of the break lines), times every run with hyperfine and measures
# peak memory with /usr/bin/time -v. Beside each first run it times the floor
# (floor_writer: the same files made with open, write and close, on one
# thread and on four, and on four as Tolvane makes them), in rounds that
# alternate with Tolvane's own first run, a run with one writer, and the
# scan alone (scan_only). Then it writes the same GB18030 novel
# headed in each other family ("Chapter N", "N、", "【第N章】", "N章", "000N",
# "一、", "（一）", "☆、", a title without a number), one at a time, and times Tolvane's first run on
# each. It removes the folder at the end; it needs about 1.5 GB of disk there
# (TMPDIR, else /tmp). With --baseline, Tolvane as of that revision is built
# and timed on the GB18030 novel too, for comparing a change against the code
# before it. Last, it measures peak memory on three shapes: a novel that is
# one chapter, one line, and 100,000 chapters.
set -euo pipefail

runs=10
chapters=20000
baseline=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --chapters) chapters=$2; shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    -h | --help) sed -n '2,22s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "run.sh: unknown argument: $1 (try --help)" >&2; exit 2 ;;
  esac
done

repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh" bench

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
free_kib=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt $((1536 * 1024)) ]; then
  echo "warning: only $((free_kib / 1024)) MiB free in $work; the benchmark needs about 1.5 GB" >&2
fi

build_release() {  # source-dir, build-dir, targets...
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target "$@" >/dev/null
}

echo "== Building Tolvane (Release) and the novel generator"
build_release "$repo" "$work/build" tolvane make_novel floor_writer scan_only pre_read_only
tolvane=$work/build/tolvane
if [ -n "$baseline" ]; then
  echo "== Building Tolvane as of $baseline"
  mkdir "$work/baseline-source"
  git -C "$repo" archive "$baseline" | tar -x -C "$work/baseline-source"
  build_release "$work/baseline-source" "$work/baseline-build" tolvane
fi

# Each novel lies alone in its own folder, as users keep them.
echo "== Writing the novels ($chapters chapters)"
for novel in gb18030 utf8 headings; do mkdir "$work/$novel"; done
"$work/build/bench/make_novel" "$chapters" "$work/gb18030/novel.txt" "$work/utf8/novel.txt" \
  "$work/headings/novel.txt"

# csplit cuts at the same lines: after each break line (so that the break
# ends a piece, as it ends a chapter), or before each heading. No prose line
# of the novels starts with 第. The patterns are bytes of the novel's
# encoding, matched in the C locale.
break_gb18030=$'\xb1\xbe\xca\xe9\xd3\xc9\xa3\xd5\xce\xc4\xbf\xe2\xd5\xfb\xc0\xed\xa1\xa1\xa3\xf7\xa3\xf7\xa3\xf7\xa3\xae\xa3\xf5\xa3\xf7\xa3\xeb\xa3\xae\xa3\xee\xa3\xe5\xa3\xf4\xa3\xae'
break_utf8='本书由Ｕ文库整理　ｗｗｗ．ｕｗｋ．ｎｅｔ．'
declare -A pattern=(
  [gb18030]="/^$break_gb18030"$'\r$/+1'
  [utf8]="/^$break_utf8"$'\r$/+1'
  [headings]=$'/^\xb5\xda/'
)

# One row per measured command: label -> "wall user system peak-KiB chapters".
declare -A figures
# The floor program's median wall time by novel and threads ("gb18030-4"),
# and the scan's own CPU time by novel, whole and its reading that chooses
# the cut alone (the least of three).
declare -A floors scans prereads prereads4
rows=()

# Times one command with hyperfine (median wall, mean user and system time)
# and runs it once more under /usr/bin/time -v for its peak memory, after
# `prepare`; `outdir` is where it writes its files, counted afterwards.
measure() {  # label, prepare (or ""), outdir, command
  local label=$1 prepare=$2 outdir=$3 command=$4
  local csv=$work/$label.csv prepare_args=()
  [ -n "$prepare" ] && prepare_args=(--prepare "$prepare")
  echo "-- $label"
  if ! hyperfine --style basic --runs "$runs" --warmup 1 "${prepare_args[@]}" \
    --export-csv "$csv" -n "$label" "$command" >"$work/$label.log" 2>&1; then
    echo "warning: $label failed:" >&2
    tail -n 5 "$work/$label.log" >&2
    return 0
  fi
  [ -n "$prepare" ] && sh -c "$prepare"
  /usr/bin/time -v -o "$work/$label.time" sh -c "$command" >/dev/null 2>&1 || true
  local peak count
  peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$label.time")
  count=$(find "$outdir" -maxdepth 1 -type f ! -name ".*" | wc -l)  # not the folder's record
  figures[$label]="$(awk -F, 'NR == 2 { print $4, $5, $6 }' "$csv") ${peak:-0} $count \
$(awk -F, 'NR == 2 { print $3 }' "$csv")"
  rows+=("$label")
}

# The floor: the same files, made by a program that does nothing else, on
# one thread and on four, and on four as Tolvane makes them (a file without
# a name, linked when complete). Each round times Tolvane's first run and
# then each floor, one right after the other, so that the file system's
# drift (the writing back of the round before, which makes one round up to
# half again as slow as the next) weighs on all of them alike; the ratio to
# the floor is the median of the rounds' own ratios.
paired_rounds() {  # novel
  local novel=$1 dir=$work/$1 round start end kind
  local -a ours=() ratios=() ones=()
  local -A floor_times=()
  echo "-- paired rounds: Tolvane's first run and the floors ($novel)"
  for ((round = 0; round < runs; ++round)); do
    rm -rf "$dir/单独章节"
    start=$EPOCHREALTIME
    (cd "$dir" && "$tolvane" </dev/null >/dev/null)
    end=$EPOCHREALTIME
    ours+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
    for kind in 1 4 unnamed-4; do
      local args=("${kind#unnamed-}")
      [ "$kind" = unnamed-4 ] && args=(--unnamed 4)
      floor_times[$kind]+="$("$work/build/bench/floor_writer" "${args[@]}" "$dir/单独章节" \
        "$work/floor-out" 1 | awk '/^median/ { print $2 }') "
    done
  done
  median() { tr ' ' '\n' | awk 'NF' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  paired_first[$novel]=$(echo "${ours[*]}" | median)
  for kind in 1 4 unnamed-4; do
    floors[$novel-$kind]=$(echo "${floor_times[$kind]}" | median)
  done
  read -r -a ones <<<"${floor_times[1]}"
  for ((round = 0; round < runs; ++round)); do
    ratios+=("$(awk -v a="${ours[$round]}" -v b="${ones[$round]}" 'BEGIN { print a / b }')")
  done
  paired_ratio[$novel]=$(echo "${ratios[*]}" | median)
}
declare -A paired_first paired_ratio

export pattern_now
for novel in gb18030 utf8 headings; do
  dir=$work/$novel
  out=$work/csplit-out
  echo "== $novel: $(stat -c %s "$dir/novel.txt") bytes"
  # A first run: no chapter file is there yet.
  measure "tolvane-$novel-first" "rm -rf '$dir/单独章节'" "$dir/单独章节" \
    "cd '$dir' && '$tolvane' </dev/null >/dev/null"
  if [ "$novel" != headings ]; then
    measure "tolvane-$novel-1writer" "rm -rf '$dir/单独章节'" "$dir/单独章节" \
      "cd '$dir' && TOLVANE_WRITERS=1 '$tolvane' </dev/null >/dev/null"
    paired_rounds "$novel"
    echo "-- scan-$novel"
    scans[$novel]=$("$work/build/bench/scan_only" "$dir/novel.txt" 3 |
      awk '{ print $3 }' | sort -n | head -n 1)
    # The reading that chooses the cut: its CPU on one thread, and how long
    # it takes on four, as a run counts it.
    prereads[$novel]=$("$work/build/bench/pre_read_only" "$dir/novel.txt" 3 1 |
      awk '{ print $4 }' | sort -n | head -n 1)
    prereads4[$novel]=$("$work/build/bench/pre_read_only" "$dir/novel.txt" 3 4 |
      awk '{ print $7 }' | sort -n | head -n 1)
  fi
  pattern_now=${pattern[$novel]}
  measure "csplit-$novel" "rm -rf '$out' && mkdir '$out'" "$out" \
    "LC_ALL=C csplit -s -z -f '$out/x' -n 5 '$dir/novel.txt' \"\$pattern_now\" '{*}'"
  if [ "$novel" != headings ]; then
    # A second run: every chapter file is already there.
    measure "tolvane-$novel-second" "" "$dir/单独章节" \
      "cd '$dir' && '$tolvane' </dev/null >/dev/null"
  fi
  rm -rf "$dir/单独章节" "$out"
done
# The novel headed in each other family: Tolvane only, one novel at a time.
families=(english number-mark bracketed number-unit bare-number chinese-comma parenthesized star
  layout)
for family in "${families[@]}"; do
  dir=$work/family-$family
  mkdir "$dir"
  "$work/build/bench/make_novel" "$chapters" --family "$family" "$dir/novel.txt"
  echo "== family $family: $(stat -c %s "$dir/novel.txt") bytes"
  measure "tolvane-$family-first" "rm -rf '$dir/单独章节'" "$dir/单独章节" \
    "cd '$dir' && '$tolvane' </dev/null >/dev/null"
  rm -rf "$dir"
done
# Peak memory on the shapes that once made it grow: one chapter as large
# as the novel, one line as large, and a hundred thousand small chapters.
declare -A shape_peaks
shape_peak() {  # label; the novel is in $work/shape/novel.txt
  rm -rf "$work/shape/单独章节"
  /usr/bin/time -v -o "$work/shape.time" sh -c "cd '$work/shape' && '$tolvane' </dev/null >/dev/null" ||
    echo "warning: the $1 run failed" >&2
  shape_peaks[$1]=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/shape.time")
  echo "-- $1: $(stat -c %s "$work/shape/novel.txt") bytes, peak ${shape_peaks[$1]} KiB"
  rm -rf "$work/shape/单独章节"
}
mkdir "$work/shape"
echo "== Memory on three shapes"
grep -v -F "$break_utf8" "$work/utf8/novel.txt" >"$work/shape/novel.txt"
shape_peak one-chapter
tr -d '\r\n' <"$work/utf8/novel.txt" >"$work/shape/novel.txt"
shape_peak one-line
awk -v b="=========U===========" 'BEGIN { for (i = 1; i <= 100000; ++i) printf "line %d\r\n%s\r\n", i, b }' \
  >"$work/shape/novel.txt"
shape_peak 100000-chapters
rm -rf "$work/shape"

if [ -n "$baseline" ]; then
  dir=$work/gb18030
  measure "baseline-gb18030-first" "rm -rf '$dir/单独章节'" "$dir/单独章节" \
    "cd '$dir' && '$work/baseline-build/tolvane' </dev/null >/dev/null"
  rm -rf "$dir/单独章节"
fi

# --- Report -----------------------------------------------------------------

field() {  # label, field of its figures (1 wall, 2 user, 3 sys, 4 peak KiB, 5 chapters, 6 wall's deviation)
  local values=${figures[$1]:-}
  if [ -n "$values" ]; then echo "$values" | awk -v n="$2" '{ print $n }'; fi
}

echo
echo "== Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "$(uname -sr), files on $(df -PT "$work" | awk 'NR == 2 { print $2 }')"
echo "== Figures ($runs runs each; wall time is the median with the standard deviation, user and" \
  "system times the mean)"
printf '%-26s %17s %9s %9s %10s %9s\n' command wall user system "peak mem" chapters
for label in "${rows[@]}"; do
  read -r wall user sys peak count deviation <<<"${figures[$label]}"
  printf '%-26s %8.3fs ±%6.3fs %8.3fs %8.3fs %7.1fMiB %9d\n' "$label" "$wall" "$deviation" \
    "$user" "$sys" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$count"
done

echo "== The floor (the same files made by a program that does nothing else; medians of the" \
  "$runs paired rounds) and the scan alone (CPU, no files written)"
for novel in gb18030 utf8; do
  printf '%-10s floor 1 thread %7.3fs, 4 threads %7.3fs, 4 unnamed %7.3fs; Tolvane %7.3fs' \
    "$novel" "${floors[$novel-1]:-0}" "${floors[$novel-4]:-0}" "${floors[$novel-unnamed-4]:-0}" \
    "${paired_first[$novel]:-0}"
  printf ' (rounds %.2f × the 1-thread floor); 1 writer %7.3fs; scan %6.3fs CPU, of it' \
    "${paired_ratio[$novel]:-0}" "$(field "tolvane-$novel-1writer" 1)" "${scans[$novel]:-0}"
  printf ' choosing the cut %6.3fs (on 4 threads %6.3fs wall)\n' "${prereads[$novel]:-0}" \
    "${prereads4[$novel]:-0}"
done

echo
# Tolvane and csplit must have cut the same chapters for their figures to be
# compared: a novel where they did not is flagged, and so is every target
# that involves it.
declare -A same_work
for novel in gb18030 utf8 headings; do
  ours=$(field "tolvane-$novel-first" 5)
  theirs=$(field "csplit-$novel" 5)
  same_work[$novel]=yes
  if [ -n "$ours" ] && [ -n "$theirs" ] && [ "$ours" != "$theirs" ]; then
    same_work[$novel]=no
    echo "WARNING: $novel: Tolvane wrote $ours chapter files, csplit $theirs pieces: the" \
      "$novel figures do not measure the same work"
  fi
done

echo "== Targets"
printf '%-58s %8s %10s  %s\n' target limit measured met
target() {  # description, measured value (or ""), limit, unit, novels it involves...
  local description=$1 value=$2 limit=$3 unit=${4:-}
  shift 4
  local novel caveat=
  for novel in "$@"; do
    [ "${same_work[$novel]}" = yes ] || caveat=" (chapter counts differ)"
  done
  if [ -z "$value" ]; then
    printf '%-58s %8s %10s  %s\n' "$description" "$limit$unit" "-" "not measured"
    return
  fi
  local met
  met=$(awk -v v="$value" -v l="$limit" 'BEGIN { print (v <= l) ? "yes" : "NO" }')
  printf '%-58s %8s %10s  %s\n' "$description" "$limit$unit" "$(printf '%.2f' "$value")$unit" \
    "$met$caveat"
}
ratio() {  # numerator, denominator: empty when either is missing
  if [ -n "$1" ] && [ -n "$2" ]; then awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) print a / b }'; fi
}
size() { stat -c %s "$work/$1/novel.txt"; }

target "Tolvane wall / csplit wall, GB18030" \
  "$(ratio "$(field tolvane-gb18030-first 1)" "$(field csplit-gb18030 1)")" 0.9 "" gb18030
target "Tolvane wall / csplit wall, UTF-8" \
  "$(ratio "$(field tolvane-utf8-first 1)" "$(field csplit-utf8 1)")" 0.9 "" utf8
target "Tolvane user time per byte, UTF-8 / GB18030" \
  "$(ratio "$(ratio "$(field tolvane-utf8-first 2)" "$(size utf8)")" \
    "$(ratio "$(field tolvane-gb18030-first 2)" "$(size gb18030)")")" 1.1 "" gb18030 utf8
peak_kib=0
for label in "${rows[@]}"; do
  case $label in tolvane-*) peak_kib=$(awk -v a="$peak_kib" -v b="$(field "$label" 4)" \
    'BEGIN { print (b > a) ? b : a }') ;; esac
done
target "Tolvane peak memory, largest of its runs" "$(ratio "$peak_kib" 1024)" 16 MiB gb18030 utf8 headings
target "Tolvane first run / one-thread floor, GB18030 (paired)" "${paired_ratio[gb18030]:-}" 0.8 "" gb18030
target "Tolvane first run / one-thread floor, UTF-8 (paired)" "${paired_ratio[utf8]:-}" 0.8 "" utf8
for shape in one-chapter one-line 100000-chapters; do
  target "Tolvane peak memory, $shape" "$(ratio "${shape_peaks[$shape]:-}" 1024)" 16 MiB gb18030
done
target "Tolvane second run / first run, GB18030" \
  "$(ratio "$(field tolvane-gb18030-second 1)" "$(field tolvane-gb18030-first 1)")" 1.5 "" gb18030
target "Tolvane second run / first run, UTF-8" \
  "$(ratio "$(field tolvane-utf8-second 1)" "$(field tolvane-utf8-first 1)")" 1.5 "" utf8
target "Tolvane wall, headings novel / break-line novel (GB18030)" \
  "$(ratio "$(field tolvane-headings-first 1)" "$(field tolvane-gb18030-first 1)")" 1.3 "" gb18030 headings
for family in "${families[@]}"; do
  target "Tolvane wall, $family novel / break-line novel" \
    "$(ratio "$(field "tolvane-$family-first" 1)" "$(field tolvane-gb18030-first 1)")" 1.3 "" gb18030
done
for novel in headings "${families[@]}"; do
  headed=$(field "tolvane-$novel-first" 5)
  if [ -n "$headed" ] && [ "$headed" != "$chapters" ]; then
    echo "  (the $novel novel gave $headed chapter files, not $chapters: Tolvane did not cut it" \
      "at its headings, so that ratio is of a run without heading cutting)"
  fi
done
if [ -n "$baseline" ]; then
  target "Tolvane first run / $baseline's first run, GB18030" \
    "$(ratio "$(field tolvane-gb18030-first 1)" "$(field baseline-gb18030-first 1)")" 1.0 "" gb18030
fi
