#!/usr/bin/env bash
# Sets up this machine, builds everything and runs every test: native, under
# the sanitizers, a short fuzzing run, and the Windows build under Wine.
# Each step's time is printed as it ends.
#
# The order keeps both cores busy. The shipped 32-bit program's leg
# (scripts/test-shipped.sh), where this kernel runs no 32-bit code, runs in
# an emulated machine that takes one core for about six minutes: it starts
# as soon as the 32-bit build it needs is there. The Wine leg mostly waits
# (on the program's timer, the stand-in tool, the window), using a tenth of
# a core: it runs beside the native steps, which take what is left. The two
# legs' outputs are shown when each has ended.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$SECONDS
step_started=$SECONDS

step() {
  printf '\n=== %s\n' "$*"
  step_started=$SECONDS
}
done_step() { printf '=== done in %d s (%d s so far)\n' $((SECONDS - step_started)) $((SECONDS - started)); }

step "setup"
scripts/setup.sh
done_step

flavour=$(scripts/wine-flavour.sh)
mkdir -p build
shipped_log=build/test-shipped.log
wine_log=build/test-wine.log
rm -f "$shipped_log" "$wine_log"
# A step that fails ends the run: the legs beside it with it.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
if [ "$flavour" = windows64 ]; then
  # The emulated machine's Wine prefix image, when this machine has none
  # yet: it needs only Wine.
  scripts/test-shipped.sh --prefix-only >build/test-shipped-prefix.log 2>&1 &
  prefix_job=$!
fi

# The Windows tests compare the Windows report-dump with the native one.
step "native report-dump"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs" --target report-dump
native_dump=$PWD/build/native/report-dump
done_step

step "32-bit Windows program"
cmake --preset windows -DQUELMORA_NATIVE_REPORT_DUMP="$native_dump" >/dev/null
if [ "$flavour" = windows64 ]; then
  # Only what its leg runs: the rest of the tests run in the 64-bit build.
  cmake --build --preset windows -j"$jobs" --target shipped_slice
else
  cmake --build --preset windows -j"$jobs"
fi
# What needs no Wine: the imports of the shipped programs, the release zip.
ctest --preset windows -LE wine
done_step

if [ "$flavour" = windows64 ]; then
  # The image first: two guests at once would each make it. Should that have
  # failed, the leg tries once more, and its log says why.
  wait "$prefix_job" || cp build/test-shipped-prefix.log "$shipped_log"
  scripts/test-shipped.sh >>"$shipped_log" 2>&1 &
  shipped_job=$!
  shipped_started=$SECONDS

  step "64-bit Windows build for tests (this kernel runs no 32-bit code)"
  cmake --preset windows64 -DQUELMORA_NATIVE_REPORT_DUMP="$native_dump" \
    -DQUELMORA_PRODUCT_DIR="$PWD/build/windows" >/dev/null
  cmake --build --preset windows64 -j"$jobs"
  done_step
fi

# Window tests need a screen: a virtual one when there is no display.
run_wine_leg() {
  if [ -n "${DISPLAY:-}" ]; then
    ctest --preset "$flavour" -L wine
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$flavour" -L wine
  fi
}
run_wine_leg </dev/null >"$wine_log" 2>&1 &
wine_job=$!
wine_started=$SECONDS

step "native build and tests (the Wine leg beside them)"
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"
done_step

step "native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs" --target report_tests check_logic_tests report-dump
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j"$jobs"
done_step

step "short fuzzing runs"
scripts/fuzz.sh 45
scripts/fuzz.sh --target json_fuzzer 15
done_step

# A leg's output once it has ended, and its status as the step's.
show_leg() {
  local job=$1 log=$2 started=$3 before=$4 status=0
  wait "$job" || status=$?
  cat "$log"
  printf '=== (the leg took %d s, %d s of them after %s)\n' \
    $((SECONDS - started)) $((SECONDS - step_started)) "$before"
  [ "$status" = 0 ] || exit "$status"
}

step "tests under Wine ($flavour)"
show_leg "$wine_job" "$wine_log" "$wine_started" "the native steps"
done_step

if [ "$flavour" = windows64 ]; then
  step "the shipped 32-bit program under 32-bit Wine, in an emulated machine"
  show_leg "$shipped_job" "$shipped_log" "$shipped_started" "the Wine leg"
  done_step
fi
printf '\nAll tests passed in %d min %d s.\n' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
