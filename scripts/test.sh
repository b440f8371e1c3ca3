#!/usr/bin/env bash
# Sets up this machine, builds everything and runs every test: native, under
# the sanitizers, a short fuzzing run, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

step() { printf '\n=== %s\n' "$*"; }

step "setup"
scripts/as-root.sh

step "native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native

step "native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize

step "short fuzzing run"
scripts/fuzz.sh 60

step "32-bit Windows program"
native_dump=$PWD/build/native/report-dump
cmake --preset windows -DQUELMORA_NATIVE_REPORT_DUMP="$native_dump" >/dev/null
cmake --build --preset windows -j"$jobs"
ctest --preset windows -R imports_are_windows_only

flavour=$(scripts/wine-flavour.sh)
if [ "$flavour" = windows64 ]; then
  step "64-bit Windows build for tests (this kernel runs no 32-bit code)"
  cmake --preset windows64 -DQUELMORA_NATIVE_REPORT_DUMP="$native_dump" \
    -DQUELMORA_PRODUCT_DIR="$PWD/build/windows" >/dev/null
  cmake --build --preset windows64 -j"$jobs"
fi

step "tests under Wine ($flavour)"
# Window tests need a screen: a virtual one when there is no display.
if [ -n "${DISPLAY:-}" ]; then
  ctest --preset "$flavour"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$flavour"
fi
