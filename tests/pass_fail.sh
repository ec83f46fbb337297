# The report of a shell test suite, sourced by each (not run on its own):
# "PASS name", or "FAIL name" with its reasons indented below it, per
# check, and from `finish` a last line "N passed, N failed" and an exit
# status that is non-zero when a check failed.

passed=0
failed=0

pass() {  # name
  echo "PASS $1"
  passed=$((passed + 1))
}

fail() {  # name, reasons...
  echo "FAIL $1"
  shift
  [ $# -gt 0 ] && printf '%s\n' "$@" | sed '/^[[:space:]]*$/d; s/^/  /'
  failed=$((failed + 1))
}

check() {  # name, reasons...: passes when there is no reason
  if [ $# -eq 1 ]; then pass "$1"; else fail "$@"; fi
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
