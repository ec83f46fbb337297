#!/usr/bin/env bash
# Fails, listing the files, when a C++ source differs from its clang-format
# layout: every tracked source, and every new one not yet added (but not the
# ignored ones, such as build folders). `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  # scripts/install-deps.sh installs it; CI must not pass a check it skipped.
  if [ "${CI:-}" = true ]; then
    echo "clang-format not found: layout check FAILED"
    exit 1
  fi
  echo "clang-format not found: layout check SKIPPED"
  exit 0
fi
list=$(mktemp "${TMPDIR:-/tmp}/tolvane-sources.XXXXXX")
trap 'rm -f "$list"' EXIT
# A check that looked at no file must not pass: outside a git checkout the
# listing fails, and so does the check.
if ! git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' >"$list"; then
  echo "cannot list the sources (is this a git checkout?): layout check FAILED"
  exit 1
fi
mapfile -d '' files <"$list"
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ source found: layout check FAILED"
  exit 1
fi
bad=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue  # removed, but the removal is not committed yet
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'Not in clang-format layout:\n'
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "layout ok (${#files[@]} files)"
