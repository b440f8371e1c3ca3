#!/usr/bin/env bash
# Sets up this machine, builds the program and runs it under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/as-root.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"
flavour=$(scripts/wine-flavour.sh)
if [ "$flavour" = windows64 ]; then
  cmake --preset windows64 >/dev/null
  cmake --build --preset windows64 -j"$(nproc)" --target report-dump
fi
build=build/$flavour
loader=/usr/lib/wine/wine; [ "$flavour" = windows64 ] && loader=/usr/lib/wine/wine64
export WINEPREFIX=$PWD/build/run-prefix WINEDEBUG=-all WINELOADER=$loader
[ "$flavour" = windows64 ] && export WINEARCH=win64 || export WINEARCH=win32
scripts/wine-prefix.sh "$WINEPREFIX"
echo "report-dump on the sample report:"
"$loader" "$build/report-dump.exe" "Z:$PWD/tests/fixtures/sample-report.txt"
