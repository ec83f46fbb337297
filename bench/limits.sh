#!/usr/bin/env bash
# Times Tolvane's first run against the fair limit of the work it must do,
# in paired rounds on three shapes, and prints the ratios with their
# targets.
#
#   bash bench/limits.sh [--runs N] [--chapters N] [--baseline GIT-REVISION]
#
# The fair limit of a first run is what no program that makes the same
# files as Tolvane must make them could undercut: the same files, each made
# crash-safely as Tolvane makes them (a file without a name, linked to its
# name when complete: floor_writer --unnamed), on as many threads as
# Tolvane writes with, plus the reading that chooses the cut on as many
# threads as Tolvane counts with (pre_read_only, its wall time). Each round
# times Tolvane's first run, then the floor, then that reading, one right
# after the other, so that the file system's drift weighs on all of them
# alike; a shape's ratio is the median of its rounds' own ratios.
# The shapes:
#   novel     the bench novel (make_novel: about 200 MB of GB18030 in 20,000
#             chapters cut at break lines), on every core (four writers);
#   large     the same bytes in 1,000 chapters of about 200 KB, where the
#             scan's own copying of every byte would set the pace;
#   two-cores the bench novel with the run and its limit bound to two cores
#             (taskset -c 0,1: two writers, two counters).
# With --baseline, Tolvane as of that revision takes its turn in every
# round too, and the ratio of the two first runs is shown. Peak memory is
# measured on each shape. It needs about 1 GB of disk in TMPDIR (else /tmp).
set -euo pipefail

runs=9
chapters=20000
baseline=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --chapters) chapters=$2; shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    -h | --help) sed -n '2,27s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "limits.sh: unknown argument: $1 (try --help)" >&2; exit 2 ;;
  esac
done

repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-limits.XXXXXX")
trap 'rm -rf "$work"' EXIT

build_release() {  # source-dir, build-dir, targets...
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j 8 --target "$@" >/dev/null
}
echo "== Building Tolvane (Release), the novel generator and the floors"
build_release "$repo" "$work/build" tolvane make_novel floor_writer pre_read_only
tolvane=$work/build/tolvane
bench=$work/build/bench
old=
if [ -n "$baseline" ]; then
  echo "== Building Tolvane as of $baseline"
  mkdir "$work/baseline-source"
  git -C "$repo" archive "$baseline" | tar -x -C "$work/baseline-source"
  build_release "$work/baseline-source" "$work/baseline-build" tolvane
  old=$work/baseline-build/tolvane
fi

echo "== Writing the novels ($chapters chapters)"
mkdir "$work/novel" "$work/large" "$work/unused"
"$bench/make_novel" "$chapters" "$work/novel/novel.txt" "$work/unused/utf8.txt" \
  "$work/unused/headings.txt"
rm -rf "$work/unused"
# The break line of make_novel's GB18030 novel: every twentieth is kept.
break_gb18030=$'\xb1\xbe\xca\xe9\xd3\xc9\xa3\xd5\xce\xc4\xbf\xe2\xd5\xfb\xc0\xed\xa1\xa1\xa3\xf7\xa3\xf7\xa3\xf7\xa3\xae\xa3\xf5\xa3\xf7\xa3\xeb\xa3\xae\xa3\xee\xa3\xe5\xa3\xf4\xa3\xae'
LC_ALL=C awk -v b="$break_gb18030" 'index($0, b) == 1 { if (n++ % 20 != 19) next } { print }' \
  "$work/novel/novel.txt" >"$work/large/novel.txt"

seconds() {  # command...: its wall time
  local start end
  start=$EPOCHREALTIME
  "$@" </dev/null >/dev/null
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
median() { tr ' ' '\n' | awk 'NF' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
first_run() {  # dir, program, prefix...
  local dir=$1 program=$2
  shift 2
  rm -rf "$dir/单独章节"
  (cd "$dir" && seconds "$@" "$program")
}

declare -A result
# One shape: rounds of Tolvane, the floor and the census, alternating.
shape() {  # name, dir, threads, prefix (taskset …, or "")
  local name=$1 dir=$2 threads=$3 prefix=$4
  local -a pre=()
  [ -n "$prefix" ] && read -r -a pre <<<"$prefix"
  local -a ours=() olds=() floors=() censuses=() to_limit=() to_floor=() to_old=()
  echo "-- $name: $(stat -c %s "$dir/novel.txt") bytes"
  # The chapters, once, for the floor to make again.
  (cd "$dir" && "${pre[@]}" "$tolvane" </dev/null >/dev/null)
  cp -r "$dir/单独章节" "$work/chapters"
  for ((round = 0; round < runs; ++round)); do
    ours+=("$(first_run "$dir" "$tolvane" "${pre[@]}")")
    if [ -n "$old" ]; then olds+=("$(first_run "$dir" "$old" "${pre[@]}")"); fi
    floors+=("$("${pre[@]}" "$bench/floor_writer" --unnamed "$threads" "$work/chapters" \
      "$work/floor-out" 1 | awk '/^median/ { print $2 }')")
    censuses+=("$("${pre[@]}" "$bench/pre_read_only" "$dir/novel.txt" 1 "$threads" |
      awk '{ print $7 }')")
    to_limit+=("$(awk -v a="${ours[$round]}" -v f="${floors[$round]}" -v c="${censuses[$round]}" \
      'BEGIN { print a / (f + c) }')")
    to_floor+=("$(awk -v a="${ours[$round]}" -v f="${floors[$round]}" 'BEGIN { print a / f }')")
    if [ -n "$old" ]; then
      to_old+=("$(awk -v a="${ours[$round]}" -v b="${olds[$round]}" 'BEGIN { print a / b }')")
    fi
  done
  rm -rf "$work/chapters" "$dir/单独章节"
  /usr/bin/time -v -o "$work/time" sh -c "cd '$dir' && ${prefix} '$tolvane' </dev/null >/dev/null"
  result[$name-peak]=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' \
    "$work/time")
  rm -rf "$dir/单独章节"
  result[$name-ours]=$(echo "${ours[*]}" | median)
  result[$name-floor]=$(echo "${floors[*]}" | median)
  result[$name-census]=$(echo "${censuses[*]}" | median)
  result[$name-limit]=$(echo "${to_limit[*]}" | median)
  result[$name-to-floor]=$(echo "${to_floor[*]}" | median)
  if [ -n "$old" ]; then
    result[$name-old]=$(echo "${olds[*]}" | median)
    result[$name-to-old]=$(echo "${to_old[*]}" | median)
  fi
}

shape novel "$work/novel" 4 ""
shape large "$work/large" 4 ""
shape two-cores "$work/novel" 2 "taskset -c 0,1"

echo
echo "== Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "$(uname -sr), files on $(df -PT "$work" | awk 'NR == 2 { print $2 }')"
echo "== Medians of $runs paired rounds (wall seconds; the ratios are the medians of each round's)"
printf '%-10s %8s %8s %8s %9s %9s %9s %8s\n' shape Tolvane floor census "÷ limit" "÷ floor" \
  "÷ before" "peak"
for name in novel large two-cores; do
  printf '%-10s %8.3f %8.3f %8.3f %9.2f %9.2f %9s %6sMiB\n' "$name" "${result[$name-ours]}" \
    "${result[$name-floor]}" "${result[$name-census]}" "${result[$name-limit]}" \
    "${result[$name-to-floor]}" "${result[$name-to-old]:--}" "${result[$name-peak]}"
done
echo "== Targets"
target() {  # description, value, limit
  printf '%-62s %6s %6.2f  %s\n' "$1" "≤ $3" "$2" \
    "$(awk -v v="$2" -v l="$3" 'BEGIN { print (v <= l) ? "met" : "NOT met" }')"
}
target "bench novel: first run / (crash-safe floor + census), 4 threads" "${result[novel-limit]}" 1.05
target "1,000 × 200 KB: first run / crash-safe floor, 4 threads" "${result[large-to-floor]}" 1.2
target "two cores: first run / (crash-safe floor + census), 2 threads" "${result[two-cores-limit]}" 1.1
for name in novel large two-cores; do
  target "peak memory, $name (MiB)" "${result[$name-peak]}" 16
done
