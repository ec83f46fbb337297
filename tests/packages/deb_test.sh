#!/usr/bin/env bash
# Checks the Debian package as a user gets it: builds it from a configured
# Linux build directory, reads its metadata, unpacks it with dpkg-deb into a
# temporary folder, runs the program from there on the sample novel and
# renders its manual pages (English, also as the C locale shows it, and
# Chinese) with man; then builds it once more with a packager's own
# Maintainer, and once where help2man is missing, which must fail.
#
#   tests/packages/deb_test.sh BUILD_DIR
#
# Prints "PASS name" or "FAIL name" (with the reasons below it) per check and
# a last line "N passed, N failed"; exits non-zero when a check failed.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath -m "${1:?usage: deb_test.sh BUILD_DIR}")
version=$(sed -n 's/^#define TOLVANE_VERSION_TEXT "\(.*\)"$/\1/p' "$root/app/version.h")
arch=$(dpkg --print-architecture)
deb=$build/tolvane_${version}_$arch.deb

# shellcheck source=tests/pass_fail.sh
source "$root/tests/pass_fail.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

rm -f "$deb"
if ! cmake --build "$build" --target package >"$tmp/package.log" 2>&1 || [ ! -f "$deb" ]; then
  check "Debian package built" "no $deb" "$(tail -n 20 "$tmp/package.log")"
  finish
fi
check "Debian package built"

# -- Metadata ------------------------------------------------------------------
reasons=()
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tolvane ] || reasons+=("Package: $(field Package)")
[ "$(field Version)" = "$version" ] || reasons+=("Version: $(field Version), expected $version")
[ "$(field Architecture)" = "$arch" ] || reasons+=("Architecture: $(field Architecture)")
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] ||
  reasons+=("Maintainer: \"$(field Maintainer)\", not \"Name <address>\"")
# A synopsis, then a paragraph or more that says what the program does.
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 4 ] ||
  reasons+=("Description: \"$description\", no more than a line or three")
for text in 单独章节 GB18030 UTF-8 UTF-16 .txt; do
  grep -qF -- "$text" <<<"$description" || reasons+=("the description does not mention $text")
done
# Only what every Debian system has, the C and C++ run-time libraries that
# apt itself runs on, and the pattern library of --heading and --break,
# which apt installs with the package.
depends=$(field Depends)
[ -n "$depends" ] || reasons+=("no Depends: the program needs at least the C library")
while read -r dependency; do
  case $dependency in
  libc6 | libgcc-s1 | libstdc++6 | libpcre2-32-0) ;;
  *) reasons+=("depends on $dependency, which a bare Debian may lack") ;;
  esac
done < <(tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g; /^$/d')
check "package metadata (tolvane $version $arch, Depends: $depends)" "${reasons[@]}"

# -- Contents ------------------------------------------------------------------
unpacked=$tmp/unpacked
reasons=()
if ! dpkg-deb -x "$deb" "$unpacked" 2>"$tmp/unpack.log"; then
  reasons+=("dpkg-deb -x fails: $(cat "$tmp/unpack.log")")
fi
[ -x "$unpacked/usr/bin/tolvane" ] || reasons+=("no executable /usr/bin/tolvane")
for page in man1 zh_CN/man1; do
  [ -f "$unpacked/usr/share/man/$page/tolvane.1.gz" ] ||
    reasons+=("no /usr/share/man/$page/tolvane.1.gz")
done
cmp -s "$root/LICENSE" "$unpacked/usr/share/doc/tolvane/copyright" ||
  reasons+=("/usr/share/doc/tolvane/copyright is missing or not the LICENSE")
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -vx '\./')
[ -z "$outside" ] || reasons+=("files outside /usr:" "$outside")
check "package contents" "${reasons[@]}"

# -- The unpacked program on the sample novel ------------------------------------
work=$tmp/work
mkdir -p "$work"
cp -a "$root/sample/input/." "$work/"
reasons=()
output=$(cd "$work" && "$unpacked/usr/bin/tolvane" </dev/null 2>&1) ||
  reasons+=("exit status $?: $output")
# The folder's record of whose chapters it holds (.tolvane) is no chapter.
differences=$(diff -r -x .tolvane "$root/sample/expected/单独章节" "$work/单独章节" 2>&1) ||
  reasons+=("chapter files differ from sample/expected:" "$differences")
[ "$("$unpacked/usr/bin/tolvane" --version | head -n 1)" = "Tolvane $version" ] ||
  reasons+=("--version says $("$unpacked/usr/bin/tolvane" --version)")
check "unpacked program splits the sample" "${reasons[@]}"

# -- The manual page -------------------------------------------------------------
reasons=()
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l -P cat "$unpacked/usr/share/man/man1/tolvane.1.gz" \
  2>"$tmp/man.log")
[ -s "$tmp/man.log" ] && reasons+=("man warns:" "$(head -n 5 "$tmp/man.log")")
for text in "tolvane - split" SYNOPSIS "tolvane [OPTION]... [NOVEL]" "exactly 21 characters" \
  OPTIONS "-q, --quiet" "-h, --help" "-V, --version" "--heading=REGEX" EXAMPLES \
  "tolvane --list novel.txt" "EXIT STATUS" 单独章节 COPYRIGHT "The Tolvane developers"; do
  grep -qF -- "$text" <<<"$page" || reasons+=("the page lacks \"$text\"")
done
check "manual page renders with man -l" "${reasons[@]}"

# In the C locale man drops every character beyond ASCII: the folder must
# still be told, by its reading, wherever the page names it.
reasons=()
page=$(LC_ALL=C MANWIDTH=80 man -l -P cat "$unpacked/usr/share/man/man1/tolvane.1.gz" 2>/dev/null)
files=$(sed -n '/^FILES/,/^[A-Z]/p' <<<"$page")
joined() { tr -s ' \n' '  ' <<<"$1"; }  # the words, whatever the page's line breaks
grep -q "dandu zhangjie" <<<"$(joined "$files")" || reasons+=("FILES does not tell the folder:" "$files")
chapter_files=$(sed -nE '/Chapter +files:/,/^$/p' <<<"$page")
grep -q "dandu zhangjie" <<<"$(joined "$chapter_files")" ||
  reasons+=("the description does not tell the folder:" "$chapter_files")
check "manual page in the C locale tells the folder 单独章节" "${reasons[@]}"

# The Chinese page, where man-db looks for it in a zh_CN locale. groff
# cannot stretch every line of Chinese to the full width, and says so.
reasons=()
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l -P cat "$unpacked/usr/share/man/zh_CN/man1/tolvane.1.gz" \
  2>"$tmp/man.log")
grep -v "cannot adjust line" "$tmp/man.log" >"$tmp/man-other.log"
[ -s "$tmp/man-other.log" ] && reasons+=("man warns:" "$(head -n 5 "$tmp/man-other.log")")
for text in "tolvane - 把一部中文网络小说" 摘要 "tolvane [选项]... [小说文件]" "恰好 21 个字符" \
  选项 "-q、--quiet" "-V、--version" "--heading=正则" 示例 "tolvane --list 小说.txt" 退出状态 \
  单独章节 版权; do
  grep -qF -- "$text" <<<"$page" || reasons+=("the page lacks \"$text\"")
done
# Every line within the width: groff breaks Chinese lines between characters.
widest=$(LC_ALL=C.UTF-8 wc -L <<<"$page")
[ "$widest" -le 80 ] || reasons+=("lines as wide as $widest columns, in 80")
check "Chinese manual page renders with man -l" "${reasons[@]}"

# -- A packager's own Maintainer -------------------------------------------------
# Set when configuring, in a build of the program alone; a value that is no
# "Name <address>" is refused there.
reasons=()
own=$tmp/own-maintainer
maintainer="Li Wei <li.wei@example.org>"
if ! cmake -S "$root" -B "$own" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTOLVANE_DEB_MAINTAINER="$maintainer" >"$tmp/own.log" 2>&1 ||
  ! cmake --build "$own" -j "$(nproc)" --target package >>"$tmp/own.log" 2>&1; then
  reasons+=("cannot build it:" "$(tail -n 20 "$tmp/own.log")")
else
  got=$(dpkg-deb --field "$own/tolvane_${version}_$arch.deb" Maintainer)
  [ "$got" = "$maintainer" ] || reasons+=("Maintainer: \"$got\", expected \"$maintainer\"")
fi
if cmake -S "$root" -B "$tmp/bad-maintainer" -DBUILD_TESTING=OFF \
  -DTOLVANE_DEB_MAINTAINER="maintainers@example.org" >"$tmp/bad.log" 2>&1; then
  reasons+=("a Maintainer without a name is not refused")
fi
check "Maintainer set when configuring" "${reasons[@]}"

# -- No package without its manual -----------------------------------------------
# A build configured where help2man was missing builds the program, but not
# the package.
reasons=()
bare=$tmp/no-help2man
if ! cmake -S "$root" -B "$bare" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTOLVANE_HELP2MAN=TOLVANE_HELP2MAN-NOTFOUND >"$tmp/bare.log" 2>&1; then
  reasons+=("cannot configure it:" "$(tail -n 20 "$tmp/bare.log")")
elif cmake --build "$bare" -j "$(nproc)" --target package >>"$tmp/bare.log" 2>&1; then
  reasons+=("the package was made without its manual pages")
elif ! grep -q "lacks share/man/man1/tolvane.1.gz" "$tmp/bare.log"; then
  reasons+=("it fails, but not for want of the manual:" "$(tail -n 20 "$tmp/bare.log")")
fi
[ -x "$bare/tolvane" ] || reasons+=("the program itself was not built")
check "no package without its manual pages" "${reasons[@]}"

finish
