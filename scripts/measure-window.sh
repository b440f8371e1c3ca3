#!/usr/bin/env bash
# Window timings of the program under Wine, printed as a table: the delay
# from the diagnostic tool's end to the version shown, report reading,
# start-up to the first painted window against Wine's Notepad, peak working
# set, and the size of both Windows builds.
#
#   scripts/measure-window.sh [window_bench options]
#       e.g. --checks 30 --starts 20 --delay 1000 --source REPORT
#
# Builds the shipped 32-bit program (for its size) and, where this machine
# runs no 32-bit code, the 64-bit build of the same sources that runs here.
# The bench runs in a Wine prefix of its own (measure-prefix in the build
# tree) with the stand-in tool as its dxdiag.exe, on a virtual screen of its
# own; the prefix's processes and the screen are ended afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=2  # the machine is shared

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs" --target Quelmora

flavour=$(scripts/wine-flavour.sh)
if [ "$flavour" = windows64 ]; then
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
else
  export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine
fi

build=$root/build/$flavour
cmake --preset "$flavour" >/dev/null
cmake --build "$build" -j"$jobs" --target Quelmora fake_dxdiag window_bench

export WINEPREFIX=$build/measure-prefix WINEDEBUG=-all
xvfb=
cleanup() {
  # Everything left in this prefix was started here: its server ends it.
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
}
trap cleanup EXIT

# A screen of our own, on the first free display number.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
display=$(tr -d '\n' <"$display_file")
rm -f "$display_file"
[ -n "$display" ] || { echo "measure-window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display

# The prefix's services start on this screen, before anything is timed.
scripts/wine-prefix.sh "$WINEPREFIX" "$build/fake_dxdiag.exe"

echo "Machine: $(nproc) cores, $("$WINELOADER" --version), $flavour build"
echo "Load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
set +e
"$WINELOADER" "$build/window_bench.exe" "$@"
status=$?
set -e
echo
echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-46s %12s bytes\n' "Quelmora.exe, 32-bit (shipped)" "$(stat -c %s build/windows/Quelmora.exe)"
printf '%-46s %12s bytes\n' "Quelmora.exe, $flavour (measured)" "$(stat -c %s "$build/Quelmora.exe")"
exit "$status"
