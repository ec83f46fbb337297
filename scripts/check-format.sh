#!/usr/bin/env bash
# Fails, listing the files, when a C++ source differs from its clang-format
# layout. `clang-format -i FILE` mends one.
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
bad=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
  printf 'Not in clang-format layout:\n'
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "layout ok"
