#!/usr/bin/env bash
# Builds Tolvane and runs every test: the Linux suite twice (a plain build,
# then one under AddressSanitizer and UBSan), the split tests and runs of a
# bench novel with four writers under ThreadSanitizer, the program built as
# where GoogleTest is missing and its Debian package, the demo, the
# scanner's fuzz target for a bounded time, the layout check, then the
# Windows build's suite under Wine (with its zip). Installs what is missing first. Each step's name is
# shown as it starts and its time as it ends, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
step_names=()
step_times=()
step=
step_start=$SECONDS

end_step() {
  [ -n "$step" ] || return 0
  local took=$((SECONDS - step_start))
  step_names+=("$step")
  step_times+=("$took")
  echo "-- $step: $took s"
  step=
}
begin_step() {  # name
  end_step
  step=$1
  step_start=$SECONDS
  echo
  echo "== $step"
}
on_exit() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "$step" ]; then
    echo "== FAILED in \"$step\", after $((SECONDS - step_start)) s"
  fi
}
trap on_exit EXIT

run_linux_suite() {  # build-dir, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

begin_step "Installing what is missing"
scripts/install-deps.sh

begin_step "Linux suite"
run_linux_suite build

begin_step "Linux suite under AddressSanitizer and UBSan"
run_linux_suite build-sanitize -DTOLVANE_SANITIZE=ON

begin_step "Under ThreadSanitizer: the split tests, the preview's scans and a 4-writer run of the bench novel"
# The threads that count the cut and write the chapters, and the preview's
# scans that follow each change side by side, raced for real: any report
# ends the run with its own status and fails the step.
tsan=build-tsan
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_TSAN=ON >/dev/null
cmake --build "$tsan" -j "$jobs" --target split_tests app_tests tolvane make_novel
"$tsan/tests/split_tests" --gtest_brief=1
"$tsan/tests/app_tests" --gtest_brief=1 --gtest_filter='PreviewSession.*' --gtest_repeat=5
rm -rf "$tsan/novels"
mkdir -p "$tsan/novels/breaks" "$tsan/novels/utf8" "$tsan/novels/headings"
"$tsan/bench/make_novel" 20000 "$tsan/novels/breaks/novel.txt" "$tsan/novels/utf8/novel.txt" \
  "$tsan/novels/headings/novel.txt"
for novel in breaks headings; do
  for run in first second; do
    (cd "$tsan/novels/$novel" && TOLVANE_WRITERS=4 "$OLDPWD/$tsan/tolvane" </dev/null >/dev/null)
    [ "$(find "$tsan/novels/$novel/单独章节" -name '*.txt' | wc -l)" -eq 20000 ] ||
      { echo "FAIL: the $novel novel's $run run did not write 20000 chapters"; exit 1; }
  done
done
unset TSAN_OPTIONS
rm -rf "$tsan/novels"

begin_step "The program alone, built where GoogleTest is missing"
# As on a machine without GoogleTest: the tests are left out, said once, and
# the program still builds and installs.
plain=build-plain
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$plain.log" 2>&1 || { cat "$plain.log"; exit 1; }
grep -q 'GoogleTest not found: the tests are left out' "$plain.log" ||
  { echo "FAIL: no message that the tests are left out"; exit 1; }
cmake --build "$plain" -j "$jobs"
rm -rf "$plain/staged"
DESTDIR=$PWD/$plain/staged cmake --install "$plain" --prefix /usr >/dev/null
"$plain/staged/usr/bin/tolvane" --version

begin_step "The Debian package"
bash tests/packages/deb_test.sh "$plain"

begin_step "The demo, which leaves no folder behind"
demo_tmp=$(mktemp -d)
TMPDIR=$demo_tmp scripts/demo.sh >build-demo.log 2>&1 || { tail -n 20 build-demo.log; exit 1; }
left=$(ls -A "$demo_tmp")
rm -rf "$demo_tmp"
[ -z "$left" ] || { echo "FAIL: the demo left $left behind"; exit 1; }
echo "the demo ran and cleaned up (every line of it in build-demo.log)"

begin_step "The scanner under libFuzzer, from the seed corpus"
# libFuzzer prints a line every few thousand inputs: they go to a log, and
# only the outcome is shown here (the log's end when it failed).
fuzz_log=build-fuzz.log
if bash fuzz/run.sh >"$fuzz_log" 2>&1; then
  grep -E '^(Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)|SKIPPED' \
    "$fuzz_log" || true
  echo "fuzzing passed (every line of it in $fuzz_log)"
else
  tail -n 40 "$fuzz_log"
  echo "fuzzing FAILED (every line of it in $fuzz_log)"
  exit 1
fi

begin_step "Layout (clang-format)"
scripts/check-format.sh

begin_step "Windows suite under Wine"
bash tests/windows/run.sh build-windows
end_step

echo
echo "== Every step passed:"
total=0
for i in "${!step_names[@]}"; do
  printf '%6s s  %s\n' "${step_times[$i]}" "${step_names[$i]}"
  total=$((total + step_times[i]))
done
printf '%6s s  in all\n' "$total"
