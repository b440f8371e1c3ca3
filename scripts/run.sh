#!/usr/bin/env bash
# Sets up this machine, builds the program and runs it under Wine with Wine's
# own diagnostic tool. With a display the window opens there; without one it
# runs on a virtual screen and a screenshot of the finished window is saved.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what building and running needs: the tests' tools come with the
# test command.
scripts/setup.sh --run

# The shipped 32-bit program is always built; it runs here only where this
# machine can execute 32-bit code, else the 64-bit build of the same sources
# runs in its place.
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target Quelmora report-dump
flavour=$(scripts/wine-flavour.sh)
if [ "$flavour" = windows64 ]; then
  cmake --preset windows64 >/dev/null
  cmake --build --preset windows64 -j"$(nproc)" --target Quelmora
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
else
  export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine
fi
export WINEPREFIX=$PWD/build/run-prefix WINEDEBUG=-all
scripts/wine-prefix.sh "$WINEPREFIX"
program="Z:$PWD/build/$flavour/Quelmora.exe"

if [ -n "${DISPLAY:-}" ]; then
  "$WINELOADER" "$program"
  exit 0
fi

shot=$PWD/build/quelmora-run.png
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
"$WINELOADER" explorer /desktop=Quelmora,640x480 "$program" &
wine_pid=$!
# Wait for the check to finish (Wine's tool takes a few seconds), then look.
sleep 15
import -window root -crop 640x480+0+0 "$shot"
wineserver -k || true
wait "$wine_pid" 2>/dev/null || true
echo "No display here: the finished window is in $shot"
