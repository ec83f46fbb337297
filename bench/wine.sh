#!/usr/bin/env bash
# Times the Windows build under Wine on a novel of 4,000 chapters, with one
# writer (TOLVANE_WRITERS=1) and with the default, and prints each median and
# their ratio: on Windows each file creation costs far more than on Linux,
# so that is where parallel writers should gain most.
#
#   bash bench/wine.sh [--runs N] [--chapters N] [--progress | --baseline GIT-REVISION]
#
# With --progress it weighs the progress window instead: the default build
# against one built without it (-DTOLVANE_PROGRESS_WINDOW=OFF, which also
# leaves out the progress reports), run in turns with the default writers,
# and prints each median and their ratio. With --baseline it weighs this
# tree against Tolvane as of that revision instead, both with the default
# writers, run in turns.
#
# Each run is the Windows suite's driver acting as the user (it presses OK
# at the notice, and checks the chapter files against a Linux run's), so a
# run's time includes starting the program under Wine and the notice: the
# same for both, and small beside the writing. It needs the mingw-w64 cross
# compiler, Wine and Xvfb (scripts/install-deps.sh windows) and about 200 MB
# in TMPDIR (else /tmp).
set -euo pipefail

runs=5
chapters=4000
progress=false
baseline=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --chapters) chapters=$2; shift 2 ;;
    --progress) progress=true; shift ;;
    --baseline) baseline=$2; shift 2 ;;
    -h | --help) sed -n '2,21s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "wine.sh: unknown argument: $1 (try --help)" >&2; exit 2 ;;
  esac
done

repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh" windows
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-wine-bench.XXXXXX")
xvfb_pid=
cleanup() {
  [ -d "$work/prefix" ] && WINEPREFIX=$work/prefix timeout 30 wineserver -k >/dev/null 2>&1
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Building Tolvane for Linux (the expected files) and for Windows"
cmake -S "$repo" -B "$work/linux" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$work/linux" -j "$(nproc)" --target tolvane make_novel >/dev/null
cmake -S "$repo" -B "$work/windows" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/windows" -j "$(nproc)" --target tolvane windows_test_driver >/dev/null
if $progress; then
  cmake -S "$repo" -B "$work/windows-quiet" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTOLVANE_PROGRESS_WINDOW=OFF >/dev/null
  cmake --build "$work/windows-quiet" -j "$(nproc)" --target tolvane >/dev/null
fi
if [ -n "$baseline" ]; then
  mkdir "$work/baseline-source"
  git -C "$repo" archive "$baseline" | tar -x -C "$work/baseline-source"
  cmake -S "$work/baseline-source" -B "$work/windows-baseline" \
    -DCMAKE_TOOLCHAIN_FILE="$work/baseline-source/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$work/windows-baseline" -j "$(nproc)" --target tolvane >/dev/null
fi

echo "== Writing the novel ($chapters chapters) and its chapters on Linux"
mkdir -p "$work/input" "$work/expected" "$work/unused"
"$work/linux/bench/make_novel" "$chapters" "$work/input/novel.txt" "$work/unused/utf8.txt" \
  "$work/unused/headings.txt"
rm -rf "$work/unused"
cp "$work/input/novel.txt" "$work/expected/"
(cd "$work/expected" && "$work/linux/tolvane" </dev/null >/dev/null)
rm "$work/expected/novel.txt"

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8 HOME=${HOME:-$work}
unset WINESERVER WINELOADER
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" </dev/null \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=:$(cat "$work/display")
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
timeout 300 wineboot -i </dev/null >/dev/null 2>&1
# Xvfb has no window manager, for which Wine waits 2 s each time a window
# closes (the notice, the progress window): windows it leaves unmanaged, as
# a desktop's window manager would answer at once.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1

windows_path() { winepath -w "$1" 2>/dev/null </dev/null; }
exe_w=$(windows_path "$work/windows/tolvane.exe")
input_w=$(windows_path "$work/input")
expected_w=$(windows_path "$work/expected")

# One timed run of the driver's split case in a fresh working folder, a
# copy of the input, as the driver expects it.
timed_run() {  # writers ("" for the default), the exe (Windows path; default: the default build)
  rm -rf "$work/run"
  cp -a "$work/input" "$work/run"
  local start end
  start=$(date +%s.%N)
  if ! TOLVANE_WRITERS=$1 timeout 600 wine "$work/windows/tests/windows/driver.exe" split \
    "${2:-$exe_w}" "$(windows_path "$work/run")" "$input_w" "$expected_w" </dev/null >"$work/driver.log" 2>&1; then
    echo "warning: a run failed:" >&2
    grep -v "^after the run: missing" "$work/driver.log" | head -n 8 >&2
  fi
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

timed_run 1 >/dev/null  # a first run, not counted: Wine loads and caches what it needs
if $progress; then
  # In turns, so that a machine busier at one time than another weighs on
  # both alike.
  quiet_w=$(windows_path "$work/windows-quiet/tolvane.exe")
  shown=()
  quiet=()
  for _ in $(seq "$runs"); do
    shown+=("$(timed_run "" "$exe_w")")
    quiet+=("$(timed_run "" "$quiet_w")")
  done
  shown_median=$(printf '%s\n' "${shown[@]}" | median)
  quiet_median=$(printf '%s\n' "${quiet[@]}" | median)
  pair_median=$(for i in "${!shown[@]}"; do
    awk -v a="${shown[$i]}" -v b="${quiet[$i]}" 'BEGIN { printf "%.4f\n", a / b }'
  done | median)
  echo "   with the window:    ${shown[*]} -> median $shown_median s"
  echo "   without the window: ${quiet[*]} -> median $quiet_median s"
  echo "== Under Wine, $chapters chapters ($(stat -c %s "$work/input/novel.txt") bytes), median of $runs:" \
    "with the progress window $shown_median s, without $quiet_median s," \
    "ratio $(awk -v a="$shown_median" -v b="$quiet_median" 'BEGIN { printf "%.3f", a / b }')," \
    "median of the pairs' ratios $pair_median"
  exit 0
fi
if [ -n "$baseline" ]; then
  baseline_w=$(windows_path "$work/windows-baseline/tolvane.exe")
  ours=()
  theirs=()
  for _ in $(seq "$runs"); do
    ours+=("$(timed_run "" "$exe_w")")
    theirs+=("$(timed_run "" "$baseline_w")")
  done
  ours_median=$(printf '%s\n' "${ours[@]}" | median)
  theirs_median=$(printf '%s\n' "${theirs[@]}" | median)
  pair_median=$(for i in "${!ours[@]}"; do
    awk -v a="${ours[$i]}" -v b="${theirs[$i]}" 'BEGIN { printf "%.4f\n", a / b }'
  done | median)
  echo "   this tree:    ${ours[*]} -> median $ours_median s"
  echo "   $baseline: ${theirs[*]} -> median $theirs_median s"
  echo "== Under Wine, $chapters chapters ($(stat -c %s "$work/input/novel.txt") bytes), median of $runs:" \
    "this tree $ours_median s, $baseline $theirs_median s, median of the pairs' ratios $pair_median"
  exit 0
fi
declare -A medians
for writers in 1 default; do
  echo "-- $writers writer(s)"
  times=()
  for _ in $(seq "$runs"); do
    value=${writers/default/}
    times+=("$(timed_run "$value")")
  done
  medians[$writers]=$(printf '%s\n' "${times[@]}" | median)
  echo "   ${times[*]} -> median ${medians[$writers]} s"
done
echo "== Under Wine, $chapters chapters ($(stat -c %s "$work/input/novel.txt") bytes), median of $runs:" \
  "one writer ${medians[1]} s, default ${medians[default]} s," \
  "ratio $(awk -v a="${medians[default]}" -v b="${medians[1]}" 'BEGIN { printf "%.2f", a / b }')"
