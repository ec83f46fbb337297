#!/usr/bin/env bash
# Builds Tolvane and runs every test: the Linux suite twice (a plain build,
# then one under AddressSanitizer and UBSan), the program built as where
# GoogleTest is missing and its Debian package, the scanner's fuzz target
# for a bounded time, the layout check, then the Windows build's suite under
# Wine (with its zip). Installs what is missing first.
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

echo "== The program alone, built where GoogleTest is missing"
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

echo "== The Debian package"
bash tests/packages/deb_test.sh "$plain"

echo "== The scanner under libFuzzer, from the seed corpus"
bash fuzz/run.sh

echo "== Layout (clang-format)"
scripts/check-format.sh

echo "== Windows suite under Wine"
bash tests/windows/run.sh build-windows
