#!/usr/bin/env bash
# Installs, from Debian's packages, what building and testing Tolvane needs
# and this machine lacks. Does nothing for what is already there.
#   scripts/install-deps.sh          the Linux build and its tests
#   scripts/install-deps.sh program  only what building the program needs
#   scripts/install-deps.sh package  also what its Debian package needs (the
#                                    manual pages: help2man, the zh_CN locale)
#   scripts/install-deps.sh windows  also the Windows cross build and Wine
#   scripts/install-deps.sh bench    also the benchmark's timing tools
#   scripts/install-deps.sh icon     also what scripts/make-icon.sh draws with
# Several may be named at once; any other argument is refused.
set -euo pipefail

known=(program package windows bench icon)
program_only=false package=false windows=false bench=false icon=false
for mode in "$@"; do
  case $mode in
  program) program_only=true ;;
  package) package=true ;;
  windows) windows=true ;;
  bench) bench=true ;;
  icon) icon=true ;;
  *)
    echo "install-deps.sh: unknown argument \"$mode\"; known: ${known[*]} (or none)" >&2
    exit 2
    ;;
  esac
done

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake || need+=(cmake)
have make || need+=(make)
have g++ || need+=(g++)
have iconv || need+=(libc-bin)
[ -f /usr/share/unicode/UnicodeData.txt ] || need+=(unicode-data)  # the characters' categories
[ -f /usr/include/pcre2.h ] || need+=(libpcre2-dev)  # the patterns of --heading and --break
if ! $program_only; then
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  have clang-format || need+=(clang-format)
  have man || need+=(man-db)
  package=true
  # The fuzz target: clang and its libFuzzer runtime, which Debian ships apart.
  if ! have clang++; then
    need+=(clang libclang-rt-dev)
  elif ! ls "$(clang++ -print-resource-dir)"/lib/*/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
    need+=(libclang-rt-dev)
  fi
fi
if $package; then
  # The manual pages, made by help2man in English and in Chinese (from the
  # zh_CN locale's sources, which the tests also compile for a Chinese user,
  # with the C library's Chinese texts, libc-l10n, that come with them).
  have help2man || need+=(help2man)
  [ -f /usr/share/i18n/locales/zh_CN ] || need+=(locales)
  have dpkg-shlibdeps || need+=(dpkg-dev)  # the .deb's dependencies
fi
if $icon; then
  have rsvg-convert || need+=(librsvg2-bin)
  have icotool || need+=(icoutils)
fi
if $windows; then
  have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
  have x86_64-w64-mingw32-windres || need+=(binutils-mingw-w64-x86-64)
  have wine || need+=(wine)
  [ -x /usr/lib/wine/wine64 ] || need+=(wine64)
  have Xvfb || need+=(xvfb)
  have unzip || need+=(unzip)
  # A Chinese font in Wine's prefix, as every Chinese Windows has one: the
  # driver measures the boxes with the glyphs a Chinese user sees.
  [ -f /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ] || need+=(fonts-wqy-microhei)
fi
if $bench; then
  have hyperfine || need+=(hyperfine)
  [ -x /usr/bin/time ] || need+=(time)
  have csplit || need+=(coreutils)
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  # Another apt on this machine (an unattended upgrade, a second build) holds
  # the lock for a while: wait for it rather than fail at once.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  "${sudo[@]}" "${apt[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${apt[@]}" install -y -qq "${need[@]}"
fi
# PCRE2 for the Windows build, from Debian's source package, into the prefix
# that cmake/mingw-w64-x86_64.cmake names.
if $windows; then
  "${sudo[@]}" bash "$(dirname "$0")/build-pcre2-windows.sh" /opt/tolvane-mingw-w64
fi
