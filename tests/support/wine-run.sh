#!/usr/bin/env bash
# Runs a Windows test program under Wine:  wine-run.sh LOADER PROGRAM [ARGS...]
#
# Every test program prints GoogleTest's header before its first test. One
# that ends with an error having printed nothing never reached its tests:
# Wine failed to start it. That happened once in the test command on the
# build machine (a one-line test, 0.02 s, no output) and not in 3,000 starts
# of the same test here, so such a start is tried once more, and the note
# below says so in the test's output. Wine's error messages are on for that
# second start, so that a start which fails again shows why. A test that ran
# and failed is never run again.
#
# Nor is one that crashed inside Windows: that ends with the exception's
# status. But the loader itself, a Linux process, was once killed by
# SIGSEGV after the program had printed that its test passed (status 139),
# once in about 500 starts while every core of the machine was busy: Wine
# crashing on its way out, not the program. Such a run is started once
# more too, and says so.
set -u
out=$(mktemp) && err=$(mktemp) || exit 125
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-run: $2 ended with status $status before printing anything; starting it once more" >&2
  WINEDEBUG=-all,err+all "$@"
  exit
fi
if [ "$status" -eq 139 ] && grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
  cat "$out"
  echo "wine-run: Wine was killed by SIGSEGV after $2 passed; starting it once more" >&2
  WINEDEBUG=-all,err+all "$@"
  exit
fi
cat "$out"
cat "$err" >&2
exit "$status"
