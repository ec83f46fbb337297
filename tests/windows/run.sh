#!/usr/bin/env bash
# The Windows end-to-end suite: cross-builds tolvane.exe and the test driver,
# then runs every case under Wine, on an X display of its own (Xvfb), in a
# fresh Wine prefix and fresh working folders that are removed afterwards.
#
#   tests/windows/run.sh [build-dir]      (default: build-windows)
#
# Prints "PASS name" or "FAIL name" (with the reasons below it) per case and
# a last line "N passed, N failed"; exits non-zero when a case failed. Where
# the cross compiler, Wine or Xvfb cannot be installed it prints
# "Windows suite: SKIPPED (reason)" and exits 0 -- except with CI=true,
# where a missing tool fails the suite.
#
# Cases: every folder of tests/fixtures/, sample/ and tests/windows/fixtures/
# holding input/ and either expected/ (a run that succeeds) or error-text (a
# run that fails after the notice; the text its error box must hold, with
# {work} for the working folder); a few prepared here with hard links,
# links to folders and a hidden file; long novels whose result is warned of,
# one of them a long run that shows its progress window; the boxes of
# --version, --help and refused arguments, each with its icon and no taller
# than a small screen;
# novels named on the command line and dropped onto the exe; the version
# resource, the manifest and the icon; the executable's format; the zip
# made for Windows users.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
version=$(sed -n 's/^#define TOLVANE_VERSION_TEXT "\(.*\)"$/\1/p' "$root/app/version.h")
# shellcheck source=tests/pass_fail.sh
source "$root/tests/pass_fail.sh"

unavailable() {
  if [ "${CI:-}" = true ]; then
    echo "Windows suite: FAILED ($1)"
    fail "Windows tools"
    finish
  fi
  echo "Windows suite: SKIPPED ($1)"
  exit 0
}

"$root/scripts/install-deps.sh" windows </dev/null ||
  unavailable "cannot install the mingw-w64 cross compiler, Wine and Xvfb"
for tool in cmake x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres \
  x86_64-w64-mingw32-objdump wine wineboot wineserver winepath Xvfb unzip perl; do
  command -v "$tool" >/dev/null 2>&1 || unavailable "$tool not found"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-windows.XXXXXX")
xvfb_pid=
cleanup() {
  [ -d "$tmp/prefix" ] && WINEPREFIX=$tmp/prefix timeout 30 wineserver -k >/dev/null 2>&1
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -- The cross build ---------------------------------------------------------
# Warnings are errors, so that a file with a warning never leaves an object
# behind: a build directory kept from an earlier run cannot hide one.
echo "Cross-building into $build"
if ! cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >"$tmp/build.log" 2>&1 ||
  ! cmake --build "$build" -j "$(nproc)" >>"$tmp/build.log" 2>&1; then
  if grep -q 'Werror' "$tmp/build.log"; then
    fail "cross build without warnings" "$(grep -B2 -A3 'Werror' "$tmp/build.log" | head -n 30)"
  else
    fail "cross build" "$(tail -n 30 "$tmp/build.log")"
  fi
  finish
fi
# What warnings-as-errors does not cover: the linker's and windres's.
if grep -q 'warning:' "$tmp/build.log"; then
  fail "cross build without warnings" "$(grep -A3 'warning:' "$tmp/build.log" | head -n 30)"
else
  pass "cross build without warnings"
fi
exe=$build/tolvane.exe
driver=$build/tests/windows/driver.exe

# -- The executable's format -------------------------------------------------
# A desktop program (no console window) that needs no DLL but Windows' own.
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
reasons=()
grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]' <<<"$headers" ||
  reasons+=("not a GUI-subsystem program: $(grep '^Subsystem' <<<"$headers")")
while read -r dll; do
  case ${dll,,} in
  kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | comctl32.dll | msvcrt.dll | \
    ucrtbase.dll | api-ms-win-*.dll) ;;
  *) reasons+=("needs $dll, which Windows does not have") ;;
  esac
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
check "static GUI executable" "${reasons[@]}"

# -- Wine on a display of its own --------------------------------------------
export WINEPREFIX=$tmp/prefix WINEARCH=win64 WINEDEBUG=fixme-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8 HOME=${HOME:-$tmp}  # UTF-8 file names for Wine
unset WINESERVER WINELOADER

# Xvfb picks a free display itself and writes its number to fd 3 once it
# accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" </dev/null \
  >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
  display=$(sed -n 's/^\([0-9][0-9]*\)$/\1/p' "$tmp/display")
  [ -n "$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  fail "Xvfb" "no display within 10 s" "$(tail -n 5 "$tmp/xvfb.log")"
  finish
fi
export DISPLAY=:$display

# Wine takes the user's UI language from the locale, so a Chinese user is
# one whose LC_ALL names a Chinese locale that the C library can load: it is
# compiled here into a folder of the suite's own (LOCPATH), and the
# machine's locales stay as they are.
mkdir -p "$tmp/locales"
if localedef -i zh_CN -f UTF-8 "$tmp/locales/zh_CN.UTF-8" >"$tmp/localedef.log" 2>&1; then
  chinese() {  # command...: runs it for a Chinese user
    local LOCPATH=$tmp/locales LC_ALL
    export LOCPATH LC_ALL
    { LC_ALL=zh_CN.UTF-8; } 2>/dev/null  # bash itself, without LOCPATH, cannot load it
    "$@"
  }
else
  fail "Chinese locale for Wine" "$(tail -n 5 "$tmp/localedef.log")"
  finish
fi

# The prefix is a Chinese Windows, as the program's users have: made in the
# Chinese locale, so that its dialog and message fonts are set for Chinese
# text, with a Chinese font among its fonts. Every box is then measured with
# the glyphs a Chinese user sees (without one, Wine draws each character as
# a narrow empty box); an English user here runs in an English locale.
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
[ -f "$cjk_font" ] || unavailable "no Chinese font ($cjk_font; Debian's fonts-wqy-microhei)"
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1  # one server for every run below
if ! chinese timeout 300 wineboot -i </dev/null >"$tmp/wineboot.log" 2>&1; then
  fail "Wine prefix" "$(tail -n 10 "$tmp/wineboot.log")"
  finish
fi
cp "$cjk_font" "$WINEPREFIX/drive_c/windows/Fonts/"
# Windows links its Latin interface fonts to its Chinese ones, so that a
# Chinese title shows in an English window too; Wine's links name fonts it
# does not have.
for face in Tahoma "Microsoft Sans Serif"; do
  if ! wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v "$face" /t REG_MULTI_SZ /d "${cjk_font##*/},WenQuanYi Micro Hei" /f \
    </dev/null >>"$tmp/wine.log" 2>&1; then
    fail "Wine prefix" "cannot link $face to the Chinese font"
    finish
  fi
done

# Dot files shown as Windows shows them: to Windows, a leading "." is part of
# the name, not a mark of a hidden file.
if ! wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /t REG_SZ /d Y /f \
  </dev/null >>"$tmp/wine.log" 2>&1; then
  fail "Wine prefix" "cannot set ShowDotFiles"
  finish
fi

# A path as Windows names it. winepath now and then prints nothing, or
# Wine's own complaint that it could not start, on a busy machine; anything
# but a drive path would send the driver astray, so it is asked again, and a
# path it never gives becomes one that cannot exist.
windows_path() {
  local path
  for _ in 1 2 3; do
    path=$(winepath -w "$1" 2>/dev/null </dev/null)
    [[ $path =~ ^[A-Za-z]:\\[^$'\n']*$ ]] && break
    path=
    sleep 1
  done
  printf '%s\n' "${path:-winepath failed for $1}"
}
exe_w=$(windows_path "$exe")

# Runs the driver with the rest of the arguments; PASS or FAIL `name` by its
# status, with its report. The timeout is a last resort: the driver bounds
# each of its own waits well below it.
run_driver() {  # name, driver arguments...
  local name=$1 output status
  shift
  output=$(timeout 180 wine "$driver" "$@" </dev/null 2>"$tmp/wine.log")
  status=$?
  output=${output//$'\r'/}
  if [ "$status" -eq 0 ]; then
    pass "$name"
    return
  fi
  [ "$status" -eq 124 ] && output+=$'\n'"the driver did not end within 180 s"
  local log=()
  [ -s "$tmp/wine.log" ] && log=("-- the end of Wine's log:" "$(tail -n 15 "$tmp/wine.log")")
  fail "$name" "$output" "${log[@]}"
}

case_number=0
fresh_work() {  # input folder; sets `work` to a new folder holding a copy of it
  case_number=$((case_number + 1))
  work=$tmp/cases/$case_number
  mkdir -p "$work"
  cp -a "$1/." "$work/"
}

# -- Runs over the fixtures --------------------------------------------------
for fixture in "$root"/tests/fixtures/*/ "$root"/sample/ "$root"/tests/windows/fixtures/*/; do
  fixture=${fixture%/}
  name=${fixture#"$root"/}
  if [ ! -d "$fixture/input" ]; then
    fail "$name" "no input/ folder"
  elif [ -d "$fixture/expected" ]; then
    fresh_work "$fixture/input"
    run_driver "split $name" split "$exe_w" "$(windows_path "$work")" \
      "$(windows_path "$fixture/input")" "$(windows_path "$fixture/expected")"
  elif [ -f "$fixture/error-text" ]; then
    fresh_work "$fixture/input"
    TOLVANE_WRITERS=1 run_driver "error $name" fail "$exe_w" "$(windows_path "$work")" \
      "$(windows_path "$fixture/input")" "$(cat "$fixture/error-text")"
  else
    fail "$name" "neither expected/ nor error-text"
  fi
done

# -- Cases a fixture folder cannot hold --------------------------------------
# Hard links and a link to a folder, made here in a prepared input folder
# (fresh_work's `cp -a` keeps them); a hidden file, marked in the copy.
road=$root/tests/fixtures/road_of_one_file
# A failing run is checked file by file, so it has one writer: with more,
# chapters after the failed one may be written too, as after a killed run.
scripted_case() {  # name, fragment of the error box; the input is in $input
  fresh_work "$input"
  TOLVANE_WRITERS=1 run_driver "error $1" fail "$exe_w" "$(windows_path "$work")" \
    "$(windows_path "$input")" "$2"
}

input=$tmp/inputs/hard_link_to_the_novel
mkdir -p "$input/单独章节"
cp "$road/input/novel.txt" "$input/"
ln "$input/novel.txt" "$input/单独章节/0001.txt"
scripted_case "a hard link to the novel at a chapter's name" \
  'cannot replace chapter file "单独章节\0001.txt": it is the novel "novel.txt" itself'

input=$tmp/inputs/folder_leading_back
mkdir -p "$input"
cp "$road/input/novel.txt" "$input/0001.txt"
ln -s . "$input/单独章节"
scripted_case "the output folder leading back to the novel's" \
  'cannot replace chapter file "单独章节\0001.txt": it is the novel "0001.txt" itself'

# The novel at a name of an earlier, longer run's chapter stays, and the run
# succeeds: it never tries to remove it (which fails while the novel is
# open); the earlier run's 0098.txt beside it goes.
novel_at_a_stale_name() {  # name; the input is in $input, the novel's other name is 0099.txt
  local expected=$tmp/expected/$(basename "$input")
  mkdir -p "$expected/单独章节"
  cp "$road/expected/单独章节/"* "$expected/单独章节/"
  cp "$road/input/novel.txt" "$expected/单独章节/0099.txt"
  printf 'an earlier, longer run\r\n' >"$input/单独章节/0098.txt"
  fresh_work "$input"
  run_driver "$1" split "$exe_w" "$(windows_path "$work")" "$(windows_path "$input")" \
    "$(windows_path "$expected")"
}
input=$tmp/inputs/hard_link_at_a_stale_name
mkdir -p "$input/单独章节"
cp "$road/input/novel.txt" "$input/"
ln "$input/novel.txt" "$input/单独章节/0099.txt"
novel_at_a_stale_name "a hard link to the novel at a stale chapter's name"
input=$tmp/inputs/novel_a_link_to_a_stale_name
mkdir -p "$input/单独章节"
cp "$road/input/novel.txt" "$input/单独章节/0099.txt"
ln -s 单独章节/0099.txt "$input/novel.txt"
novel_at_a_stale_name "the novel a link to a stale chapter's name"

# A second novel in a folder whose 单独章节 holds the first one's chapters,
# and their record: the run stops before it writes or removes anything.
input=$tmp/inputs/first_novel
mkdir -p "$input"
cp "$road/input/novel.txt" "$input/"
fresh_work "$input"
run_driver "split a first novel, and record it" split "$exe_w" "$(windows_path "$work")" \
  "$(windows_path "$input")" "$(windows_path "$road/expected")"
first=$work
input=$tmp/inputs/second_novel_over_the_first
mkdir -p "$input"
cp -a "$first/单独章节" "$input/"
cp "$root"/sample/input/*.txt "$input/"
if [ -f "$input/单独章节/.tolvane" ]; then
  scripted_case "a second novel over the first one's chapters" \
    'holds the chapters of another novel, "novel.txt"'
else
  fail "a second novel over the first one's chapters" "the first run left no record"
fi
# The first novel again over its own chapters: the run goes on, and its
# record, hidden, is replaced.
input=$tmp/inputs/first_novel_again
mkdir -p "$input"
cp -a "$first/." "$input/"
fresh_work "$input"
run_driver "the same novel again over its chapters and record" split "$exe_w" \
  "$(windows_path "$work")" "$(windows_path "$input")" "$(windows_path "$road/expected")"
[ -f "$work/单独章节/.tolvane" ] || fail "the record replaced on a second run" "no record left"

# A chapter file the user marked read-only, holding their edits: the run
# ends there naming it, and it stays as it was.
input=$tmp/inputs/read_only_chapter
mkdir -p "$input/单独章节"
cp "$road/input/novel.txt" "$input/"
cp "$road/expected/单独章节/0001.txt" "$input/单独章节/"
printf 'my own words\r\n' >"$input/单独章节/0002.txt"
chmod a-w "$input/单独章节/0002.txt"
scripted_case "a read-only chapter file" \
  'cannot replace chapter file "单独章节\0002.txt": it is read-only'

# A second run over a new edition, failing at its second chapter: the first
# is replaced by the same text, the third keeps the earlier run's, a fourth
# that this edition lacks is not removed by a failed run, and no temporary
# file stays.
input=$tmp/inputs/second_run_failing_half_way
mkdir -p "$input/单独章节/0002.txt"
cp "$road/input/novel.txt" "$input/"
cp "$road/expected/单独章节/0001.txt" "$input/单独章节/"
printf 'the earlier run\r\n' >"$input/单独章节/0003.txt"
printf 'the earlier, longer run\r\n' >"$input/单独章节/0004.txt"
scripted_case "a second run failing half-way" '"单独章节\0002.txt"'

# A larger .txt file, first by name too, that Windows marks hidden: it is
# passed over, and the visible novel is split.
input=$tmp/inputs/hidden_larger_txt
mkdir -p "$input"
cp "$road/input/novel.txt" "$input/"
cat "$road/input/novel.txt" "$road/input/novel.txt" >"$input/a.txt"
fresh_work "$input"
run_driver "mark a larger .txt hidden" hide "$(windows_path "$work/a.txt")"
run_driver "split past a larger hidden .txt" split "$exe_w" "$(windows_path "$work")" \
  "$(windows_path "$input")" "$(windows_path "$road/expected")"

# -- Results that look wrong, and a long run ---------------------------------
# A long novel (more than 100,000 characters) that gives one chapter or none
# is warned of in a box of its own, after the run; a normal run (every case
# above) shows only its notice. A long run shows its progress window first,
# which is gone when the warning comes.
lines() {  # count, the line's character; lines of 98 of them
  perl -e 'print $ARGV[1] x 98, "\r\n" for 1 .. $ARGV[0]' "$1" "$2"
}
warn_case() {  # name, fragment of the warning box; the input is in $input
  fresh_work "$input"
  run_driver "$1" warn "$exe_w" "$(windows_path "$work")" "$(windows_path "$input")" "$2"
}
input=$tmp/inputs/long_one_chapter
mkdir -p "$input"
lines 1100 x >"$input/novel.txt"
warn_case "warning: a long novel of one chapter" "gave a single chapter"
input=$tmp/inputs/long_no_chapter
mkdir -p "$input"
lines 1100 ' ' >"$input/novel.txt"
warn_case "warning: a long novel without chapters" "gave no chapter at all"

# 5000 short chapters, then one that holds most of the novel: a run of some
# seconds under Wine, which makes each file slower the more the folder holds.
input=$tmp/inputs/long_run_uneven
mkdir -p "$input"
{
  perl -e 'print "a line\r\n=========U===========\r\n" for 1 .. 5000'
  lines 2200 x
} >"$input/novel.txt"
fresh_work "$input"
run_driver "progress window on a long run, then the warning" long "$exe_w" \
  "$(windows_path "$work")" "$(windows_path "$input")" "chapters written" \
  "chapter 5001 (5001.txt) holds more than half"

# -- What the arguments show -------------------------------------------------
# In a folder holding a novel, so that a run that ignored its argument and
# split the novel would show.
message_case() {  # name, exit code, text the box holds, arguments...
  fresh_work "$root/sample/input"
  run_driver "$1" message "$exe_w" "$(windows_path "$work")" "$2" "$3" "${@:4}"
}
message_case "--version box" 0 "Tolvane $version" --version
message_case "--help box" 0 "Break lines: a line of exactly 21 characters" --help
message_case "--help box names the options" 0 "--heading=REGEX: a line that matches starts a chapter" --help
message_case "refused option box" 2 'unknown option "--split"' --split
# Two novels dropped at once: the user dropped them, and reads no usage.
message_case "two novels dropped refused" 2 "Drop one novel at a time" 青石镇的春天.txt \
  青石镇的春天.txt

# -- Messages in the user's language ----------------------------------------
{
  fresh_work "$root/sample/input"
  chinese run_driver "split sample, Chinese user: the same notice" split "$exe_w" \
    "$(windows_path "$work")" "$(windows_path "$root/sample/input")" \
    "$(windows_path "$root/sample/expected")"
  chinese message_case "refused option box, Chinese user" 2 '未知选项“--split”。' --split
  chinese message_case "--help box, Chinese user" 0 "分隔行：恰好 21 个字符" --help
  chinese message_case "two novels dropped refused, Chinese user" 2 "一次只能拖入一部小说" \
    青石镇的春天.txt 青石镇的春天.txt
  chinese message_case "a missing novel named, Chinese user" 1 \
    '无法打开小说文件“missing.txt”：错误 2，' missing.txt
  input=$tmp/inputs/long_one_chapter
  chinese warn_case "warning: a long novel of one chapter, Chinese user" \
    "“novel.txt”超过 10 万字，却只切出一章"
  input=$tmp/inputs/long_run_uneven
  fresh_work "$input"
  chinese run_driver "progress window on a long run, then the warning, Chinese user" long \
    "$exe_w" "$(windows_path "$work")" "$(windows_path "$input")" "，已写 " \
    "但第 5001 章（5001.txt）占了全书一半以上"
}

# -- The options that steer a run --------------------------------------------
# Their Chinese reaches the exe whole from the wide command line; patterns
# are matched by the PCRE2 linked into it. (--list opens the preview window:
# below.)
message_case "pattern refused with the engine's message" 2 \
  'the pattern "第(.+章" does not compile: missing closing parenthesis' '--heading=第(.+章'
message_case "unknown encoding refused" 2 'the names are gbk, gb18030' --encoding=utf-32
message_case "a flag with a value refused" 2 '"--list" takes no value' --list=yes
message_case "two rules refused" 2 'give one of them, once' '--heading=^第' '--break=^\*'
message_case "an option without its value refused" 2 '"--footer" needs a value' --footer
# Wine lacks code page 54936 (GB18030); its stand-in, 936, has no bytes for
# a BMP character that GBK lacks, such as 㐀.
message_case "footer refused in GB18030" 2 '(U+3400) cannot be written in GB18030' '--footer=㐀'
# The built-in break rule written as a pattern cuts the sample as it does.
fresh_work "$root/sample/input"
run_driver "split by a user break pattern" split "$exe_w" "$(windows_path "$work")" \
  "$(windows_path "$root/sample/input")" "$(windows_path "$root/sample/expected")" \
  '--break=^(?=.{21}$).*[UuＵｕ]'
# A GBK novel cut by the user's heading, matched on characters that no
# built-in rule looks at: their code points come from the system's code page.
options=$tmp/user-heading
mkdir -p "$options/input" "$options/expected/单独章节"
gbk() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t GB18030; }
gbk 序 '开篇 出门' 他出门了。 '开篇 回家' 他回家了。 >"$options/input/小说.txt"
gbk 序 >"$options/expected/单独章节/0001.txt"
gbk '开篇 出门' 他出门了。 >"$options/expected/单独章节/0002.txt"
gbk '开篇 回家' 他回家了。 >"$options/expected/单独章节/0003.txt"
fresh_work "$options/input"
run_driver "a GBK novel split by a user heading of Han characters" split "$exe_w" \
  "$(windows_path "$work")" "$(windows_path "$options/input")" \
  "$(windows_path "$options/expected")" '--heading=^\p{Han}{2}\s\p{Han}{2}$' --no-footer

# -- The preview window ------------------------------------------------------
# 20,000 chapters, each a line "第N行" and a break line: --list opens the
# preview, which shows its last row within a second of a jump to the end;
# the heading rule ^第\d+000行$ cuts it into 21.
input=$tmp/inputs/twenty_thousand
mkdir -p "$input"
perl -e 'print "第${_}行\r\n=========U===========\r\n" for 1 .. 20000' >"$input/novel.txt"
fresh_work "$input"
run_driver "preview of 20,000 chapters: the last row at once, a rule changes it, Cancel" \
  browse "$exe_w" "$(windows_path "$work")" 20000 '^第\d+000行$' 21
fresh_work "$input"
chinese run_driver "preview of 20,000 chapters, Chinese user" \
  browse "$exe_w" "$(windows_path "$work")" 20000 '^第\d+000行$' 21

# The built-in break rule as the user's own, typed into the preview: Split
# writes the sample's chapters, which are the rows the table showed, and
# those rows are --list's on Linux for the same novel and rule.
pattern='^(?=.{21}$).*[UuＵｕ]'
fresh_work "$root/sample/input"
chinese run_driver "preview: Split writes exactly the table's chapters" previewsplit "$exe_w" \
  "$(windows_path "$work")" "$(windows_path "$root/sample/input")" \
  "$(windows_path "$root/sample/expected")" "$pattern" "$(windows_path "$tmp/preview-table")"
linux=${TOLVANE_LINUX_PROGRAM:-$root/build/tolvane}
if [ -x "$linux" ]; then
  mkdir -p "$tmp/linux-list"
  cp "$root"/sample/input/* "$tmp/linux-list/"
  # --list's rows: its header and summary lines left out.
  (cd "$tmp/linux-list" && LC_ALL=C.UTF-8 "$linux" --list "--break=$pattern") | sed '1d;$d' \
    >"$tmp/linux-table"
  if cmp -s "$tmp/linux-table" "$tmp/preview-table"; then
    pass "preview's table is --list's on Linux"
  else
    fail "preview's table is --list's on Linux" "$(diff "$tmp/linux-table" "$tmp/preview-table")"
  fi
elif [ "${CI:-}" = true ]; then
  fail "preview's table is --list's on Linux" "no Linux build at $linux"
else
  echo "SKIPPED preview's table is --list's on Linux (no Linux build at $linux)"
fi

# The warning's Preview opens the window on the same novel; and Shift held
# down as the program starts, Explorer's way to it.
input=$tmp/inputs/long_one_chapter
fresh_work "$input"
run_driver "the warning's Preview opens the preview window" warnpreview "$exe_w" \
  "$(windows_path "$work")" "$(windows_path "$input")" "gave a single chapter" 1
fresh_work "$root/sample/input"
run_driver "Shift held at the start opens the preview" shiftpreview "$exe_w" \
  "$(windows_path "$work")"

# -- A novel named on the command line, or dropped onto the exe -------------
# As Explorer starts the program that a file is dropped on: the file's full
# path as the one argument, the working folder elsewhere (one that holds a
# novel of its own, which must stay unsplit).
drop_case() {  # name, the novel's path below the case's folder
  case_number=$((case_number + 1))
  work=$tmp/cases/$case_number
  mkdir -p "$work/elsewhere" "$(dirname "$work/$2")"
  cp "$root/tests/fixtures/road_of_one_file/input/novel.txt" "$work/elsewhere/"
  cp "$root"/sample/input/*.txt "$work/$2"
  run_driver "$1" drop "$exe_w" "$(windows_path "$work/elsewhere")" \
    "$(windows_path "$work/$2")" "$(windows_path "$root/sample/expected")"
}
drop_case "dropped novel, in a folder named in Chinese and emoji" "下载 📚/青石镇的春天.txt"
drop_case "dropped file not named *.txt" "books/青石镇的春天 (完本).text"

# A named path that is no plain file: the error box, and nothing made.
fresh_work "$root/sample/input"
mkdir "$work/books"
run_driver "a missing novel named" message "$exe_w" "$(windows_path "$work")" 1 \
  "cannot open input file \"$(windows_path "$work/books/missing.txt")\"" \
  "$(windows_path "$work/books/missing.txt")"
run_driver "a folder named as the novel" message "$exe_w" "$(windows_path "$work")" 1 \
  'cannot read input file "books": it is not a plain file' books

run_driver "version resource" version "$exe_w"
run_driver "manifest and icon" manifest "$exe_w"

# -- The zip a Windows user downloads ----------------------------------------
# The names as the zip stores them, one a line; a name beyond ASCII that the
# zip does not mark as UTF-8 is flagged, since Windows would read it in the
# local code page and show it garbled.
zip_names() {
  perl -e '
    local $/;
    open(my $in, "<:raw", $ARGV[0]) or die "cannot read $ARGV[0]\n";
    my $zip = <$in>;
    my $end = rindex($zip, "PK\x05\x06");
    die "no end of central directory\n" if $end < 0;
    my ($count, $at) = unpack("x10 v x4 V", substr($zip, $end, 22));
    for (1 .. $count) {
      my ($flags, $name, $extra, $comment) = unpack("x8 v x18 v v v", substr($zip, $at, 46));
      my $text = substr($zip, $at + 46, $name);
      my $unmarked = $text =~ /[^\x00-\x7f]/ && !($flags & 0x800);
      printf "%s%s\n", $text, $unmarked ? " (not marked as UTF-8)" : "";
      $at += 46 + $name + $extra + $comment;
    }' "$1"
}

zip_file=$build/tolvane-$version-windows-x64.zip
rm -f "$zip_file"
if ! cmake --build "$build" --target package >"$tmp/package.log" 2>&1 || [ ! -f "$zip_file" ]; then
  fail "Windows zip" "$(tail -n 20 "$tmp/package.log")"
else
  reasons=()
  names=$(zip_names "$zip_file" 2>&1 | sort)
  [ "$names" = $'LICENSE\ntolvane.exe\n使用说明.txt' ] ||
    reasons+=("holds, where LICENSE, tolvane.exe and 使用说明.txt were expected:" "$names")
  unpacked=$tmp/unpacked
  mkdir -p "$unpacked"
  if ! unzip -q "$zip_file" -d "$unpacked" >"$tmp/unzip.log" 2>&1; then
    reasons+=("cannot be unpacked: $(cat "$tmp/unzip.log")")
  else
    cmp -s "$unpacked/tolvane.exe" "$exe" || reasons+=("its tolvane.exe is not the one built")
    cmp -s "$unpacked/LICENSE" "$root/LICENSE" || reasons+=("its LICENSE is not the project's")
    guide=$unpacked/使用说明.txt
    [ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
      reasons+=("使用说明.txt does not start with the UTF-8 byte order mark")
    [ "$(grep -c $'\r$' "$guide")" = "$(wc -l <"$guide")" ] ||
      reasons+=("使用说明.txt has lines not ended by CR LF")
    for word in tolvane.exe 单独章节 "Tolvane $version"; do
      grep -q "$word" "$guide" || reasons+=("使用说明.txt does not mention $word")
    done
  fi
  check "Windows zip" "${reasons[@]}"
  [ -f "$unpacked/tolvane.exe" ] &&
    run_driver "version resource of the zip's exe" version "$(windows_path "$unpacked/tolvane.exe")"
fi

finish
