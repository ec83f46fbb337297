#!/usr/bin/env bash
# Builds Tolvane, runs it on the bundled sample novel in a fresh folder and
# shows what came out. The chapter files are GB18030 like the sample; they are
# shown converted to UTF-8, with line ends marked as they are in the files.
# It installs and builds only the program: the tests, their tools and the
# benchmark are scripts/test.sh's business. The folder goes when the demo
# ends, however it ends, unless it is asked to keep it:
#   scripts/demo.sh           scripts/demo.sh --keep
set -euo pipefail
keep=false
for argument in "$@"; do
  case $argument in
  --keep) keep=true ;;
  *)
    echo "demo.sh: unknown argument \"$argument\"; known: --keep" >&2
    exit 2
    ;;
  esac
done
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh program
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tolvane -j "$(nproc)"

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-sample-XXXXXX")
if $keep; then
  trap 'echo; echo "The folder is kept: $work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
cp sample/input/*.txt "$work/"
echo
echo "== Running build/tolvane in $work"
(cd "$work" && "$root/build/tolvane")
echo
echo "== What came out"
cd "$work"
ls -l 单独章节
for chapter in 单独章节/*.txt; do
  echo
  echo "---- $chapter"
  iconv -f GB18030 -t UTF-8 "$chapter" | sed 's/\r$/␍/'
  echo
done
