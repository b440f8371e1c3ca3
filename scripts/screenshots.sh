#!/usr/bin/env bash
# Pictures of the window's six pages for the documentation.
#
#   scripts/screenshots.sh [REPORT]
#
# Builds (or brings up to date) the windows64 build, then runs Quelmora.exe
# under Wine in a virtual desktop on a virtual screen of its own, with the
# stand-in diagnostic tool of the test prefix giving REPORT: by default the
# newest English report in ../shared/reports when there is one, else
# tests/fixtures/sample-report.txt. A small helper, screenshot_pilot.exe,
# waits for the check, selects the pages with Alt+1 to Alt+6 and says when
# each is ready. Pictures of the whole virtual desktop go to
# build/windows64/screenshots/, the window alone to docs/screenshots/: the
# first page while the check runs (running.png), then page-1.png to
# page-6.png after it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# A screen of our own, whatever display there is: the pictures are taken of
# the whole screen.
if [ -z "${QUELMORA_SCREENSHOTS_XVFB:-}" ]; then
  export QUELMORA_SCREENSHOTS_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

shared=${QUELMORA_SHARED_DIR:-$root/../shared}
report=${1:-}
if [ -z "$report" ]; then
  report=$(ls "$shared"/reports/*-ascii.txt 2>/dev/null | sort | tail -n 1 || true)
  [ -n "$report" ] || report=$root/tests/fixtures/sample-report.txt
fi
report=$(realpath "$report")

build=$root/build/windows64
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows64 >/dev/null
cmake --build --preset windows64 -j2 --target Quelmora fake_dxdiag screenshot_pilot >/dev/null

export WINEPREFIX=$build/wineprefix WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
scripts/wine-prefix.sh "$WINEPREFIX" "$build/fake_dxdiag.exe"

work=$(mktemp -d)
full=$build/screenshots
small=$root/docs/screenshots
mkdir -p "$full" "$small"
launcher=
cleanup() {
  if [ -n "$launcher" ] && kill -0 "$launcher" 2>/dev/null; then kill "$launcher" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The pilot starts the program inside the virtual desktop and hands over
# through files in $work.
desktop=800x600
"$WINELOADER" explorer /desktop=quelmora-screenshots,$desktop \
  "Z:$build/screenshot_pilot.exe" "Z:$build/Quelmora.exe" "Z:$report" "Z:$work" \
  </dev/null >/dev/null 2>&1 &
launcher=$!

wait_for() {  # FILE: waits for it, or for the pilot to give up, 120 s at most
  for _ in $(seq 1200); do
    [ -e "$1" ] && return 0
    if [ -e "$work/failed" ]; then
      echo "screenshots: $(cat "$work/failed")" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "screenshots: timed out waiting for $(basename "$1")" >&2
  exit 1
}

for shot in running page-1 page-2 page-3 page-4 page-5 page-6; do
  wait_for "$work/$shot.ready"
  read -r left top width height <"$work/$shot.ready"
  import -window root -crop "$desktop+0+0" +repage "$full/$shot.png"
  touch "$work/$shot.done"
  # Small for the documentation: the window alone, without metadata, packed
  # as tightly as PNG goes.
  convert "$full/$shot.png" -crop "${width}x${height}+${left}+${top}" +repage -strip \
    -define png:compression-level=9 "$small/$shot.png"
done
wait_for "$work/finished"

# The virtual desktop closes with its last window.
for _ in $(seq 100); do
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.1
done

echo "report: $report"
echo "full-size pictures: $full/running.png, $full/page-[1-6].png"
echo "small pictures:     $small/running.png, $small/page-[1-6].png"
