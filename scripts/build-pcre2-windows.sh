#!/usr/bin/env bash
# Builds PCRE2, the regular-expression library of --heading and --break, as
# a static library for the Windows cross build, from Debian's own source
# package of the version this Debian ships for Linux (libpcre2-dev), so that
# both builds match patterns with the same engine.
#   scripts/build-pcre2-windows.sh PREFIX
# Installs into PREFIX (include/pcre2.h, lib/libpcre2-32.a); does nothing
# when PREFIX already holds this version. Needs the mingw-w64 cross
# compiler (scripts/install-deps.sh windows) and a deb-src entry, which it
# adds for Debian's own archive when there is none.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=$(realpath -m "${1:?usage: build-pcre2-windows.sh PREFIX}")

# The Debian versions of the source package, best first: the first is the
# libpcre2-dev of Debian 12 that the Linux build uses (with its security
# fixes); the second, the release's own, serves where the archive offers no
# source of the first.
versions=(10.42-1+deb12u2 10.42-1)
stamp=$prefix/pcre2-debian-version
if [ -f "$stamp" ]; then
  for candidate in "${versions[@]}"; do
    [ "$(cat "$stamp")" = "$candidate" ] && exit 0
  done
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-pcre2.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! apt-get source --print-uris "pcre2=${versions[0]}" >/dev/null 2>&1; then
  # No source entry yet: one for Debian's own archive, beside its binaries.
  list=/etc/apt/sources.list.d/tolvane-deb-src.sources
  if [ ! -f "$list" ]; then
    echo "Adding Debian's source packages to apt ($list)"
    sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' |
      "${sudo[@]}" tee "$list" >/dev/null
  fi
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
# dpkg-source checks the package's signature and applies Debian's patches.
version=
for candidate in "${versions[@]}"; do
  if apt-get source -qq "pcre2=$candidate" >fetch.log 2>&1; then
    version=$candidate
    break
  fi
  echo "PCRE2: the archive serves no source of $candidate" >&2
  rm -rf pcre2[-_]*
done
[ -n "$version" ] || { cat fetch.log >&2; exit 1; }
src=$(find . -maxdepth 1 -type d -name 'pcre2-*' | head -n 1)
[ -n "$src" ] || { echo "apt-get source made no pcre2 folder" >&2; exit 1; }

# Only the 32-bit code-unit library: patterns are matched against code
# points. No JIT (matching stays inside the interpreter, whose match and
# depth limits bound it), no grep tool, no tests of its own.
cmake -S "$src" -B build -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON \
  -DPCRE2_BUILD_PCRE2_8=OFF -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=ON \
  -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_SUPPORT_UNICODE=ON \
  -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF >build.log 2>&1 ||
  { cat build.log >&2; exit 1; }
cmake --build build -j "$(nproc)" >>build.log 2>&1 || { tail -n 40 build.log >&2; exit 1; }
cmake --install build >>build.log 2>&1 || { tail -n 40 build.log >&2; exit 1; }
echo "$version" >"$stamp"
