#!/usr/bin/env bash
# Builds the scanner's fuzz target with clang (libFuzzer, ASan, UBSan) and
# runs it from the seed corpus in fuzz/corpus/, copied to a temporary folder
# so that the repo is never written.
#   fuzz/run.sh                     what CI runs: 200000 inputs or 60 s, whichever ends first
#   fuzz/run.sh SECONDS [WORKERS]   longer by hand, e.g. fuzz/run.sh 900 8
# An input that fails is kept in build-fuzz/failures/ and shown in hex;
# `build-fuzz/fuzz/scan_chapters_fuzz FILE` runs it again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# clang and its fuzzer runtime: the probe links a do-nothing target.
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$work/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
  if [ "${CI:-}" = true ]; then
    echo "clang++ with libFuzzer not found: fuzzing FAILED (scripts/install-deps.sh installs it)"
    exit 1
  fi
  echo "clang++ with libFuzzer not found: fuzzing SKIPPED (scripts/install-deps.sh installs it)"
  exit 0
fi

seconds=${1:-60}
workers=${2:-1}
runs=()
[ $# -eq 0 ] && runs=(-runs=200000)

dir=build-fuzz
CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_FUZZ=ON -DBUILD_TESTING=OFF \
  >/dev/null
cmake --build "$dir" -j "$(nproc)" --target scan_chapters_fuzz

rm -rf "$dir/failures"
mkdir -p "$work/corpus" "$dir/failures"
cp fuzz/corpus/* "$work/corpus/"
parallel=()
[ "$workers" -gt 1 ] && parallel=(-fork="$workers")
# Lines longer than the longest whole line (160 to 287 bytes) come in pieces;
# 2 KiB leaves room for several of them.
if ! (cd "$work" && "$root/$dir/fuzz/scan_chapters_fuzz" -max_len=2048 \
        -dict="$root/fuzz/scan_chapters.dict" "${runs[@]}" -max_total_time="$seconds" \
        "${parallel[@]}" -print_final_stats=1 -artifact_prefix="$root/$dir/failures/" corpus); then
  echo "FAIL: the scanner's fuzz target found an input that breaks it:"
  for failure in "$dir"/failures/*; do
    [ -f "$failure" ] && { echo "$failure"; od -An -tx1 -v "$failure"; }
  done
  exit 1
fi
