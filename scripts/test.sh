#!/usr/bin/env bash
# Builds Tolvane and runs every test: the Linux suite twice (a plain build,
# then one under AddressSanitizer and UBSan), the layout check, then the
# Windows build's suite under Wine. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

run_linux_suite() {  # build-dir, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== Linux suite"
run_linux_suite build
echo "== Linux suite under AddressSanitizer and UBSan"
run_linux_suite build-sanitize -DTOLVANE_SANITIZE=ON

echo "== Layout (clang-format)"
scripts/check-format.sh

echo "== Windows suite under Wine"
bash tests/windows/run.sh build-windows
