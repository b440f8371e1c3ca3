#!/usr/bin/env bash
# Creates (once) a 32-bit Wine prefix for tests at the given folder, with
# Wine's Tahoma installed where Wine looks for it. Idempotent and quick when
# the prefix is already there.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX}
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for f in /usr/share/wine/fonts/tahoma*.ttf; do
  [ -e "$f" ] || continue
  [ -e "$fonts/$(basename "$f")" ] || cp "$f" "$fonts/"
done
