#!/usr/bin/env bash
# Installs, from Debian's packages, what building and testing Tolvane needs
# and this machine lacks. Does nothing for what is already there.
#   scripts/install-deps.sh          the Linux build and its tests
#   scripts/install-deps.sh windows  also the Windows cross build and Wine
#   scripts/install-deps.sh bench    also the benchmark's timing tools
#   scripts/install-deps.sh icon     also what scripts/make-icon.sh draws with
set -euo pipefail

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake || need+=(cmake)
have g++ || need+=(g++)
have iconv || need+=(libc-bin)
[ -f /usr/share/unicode/UnicodeData.txt ] || need+=(unicode-data)  # the characters' categories
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
have clang-format || need+=(clang-format)
have man || need+=(man-db)
have help2man || need+=(help2man)
have dpkg-shlibdeps || need+=(dpkg-dev)  # the .deb's dependencies
if [ "${1:-}" = icon ]; then
  have rsvg-convert || need+=(librsvg2-bin)
  have icotool || need+=(icoutils)
fi
# The fuzz target: clang and its libFuzzer runtime, which Debian ships apart.
if ! have clang++; then
  need+=(clang libclang-rt-dev)
elif ! ls "$(clang++ -print-resource-dir)"/lib/*/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
  need+=(libclang-rt-dev)
fi
if [ "${1:-}" = windows ]; then
  have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
  have x86_64-w64-mingw32-windres || need+=(binutils-mingw-w64-x86-64)
  have wine || need+=(wine)
  [ -x /usr/lib/wine/wine64 ] || need+=(wine64)
  have Xvfb || need+=(xvfb)
  have unzip || need+=(unzip)
  # The Chinese locale that the suite compiles for Wine's Chinese user.
  [ -f /usr/share/i18n/locales/zh_CN ] || need+=(locales)
fi
if [ "${1:-}" = bench ]; then
  have hyperfine || need+=(hyperfine)
  [ -x /usr/bin/time ] || need+=(time)
  have csplit || need+=(coreutils)
fi
[ ${#need[@]} -eq 0 ] && exit 0

echo "Installing: ${need[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}"
