#!/usr/bin/env bash
# Creates (once) the Wine prefix at the given folder, with Wine's Tahoma and
# Marlett installed where Wine looks for them and no audio driver (nothing
# here plays sound, and a machine without a sound card would print ALSA's
# complaints at every start). For tests, programs of ours can stand in for
# the system's dxdiag.exe and for the web browser that the shell opens http
# addresses with. Takes WINEARCH and WINELOADER from the environment (32-bit
# prefix and loader by default). Idempotent and quick when the prefix is
# already there.
#
#   wine-prefix.sh PREFIX [TOOL-TO-INSTALL-AS-DXDIAG [BROWSER-STAND-IN]]
set -euo pipefail
# Wine's server outlives this script: it must not keep open any descriptor
# the caller handed down (CTest waits for its output pipes to close).
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  if [ "$fd" -gt 2 ]; then eval "exec $fd>&-" 2>/dev/null || true; fi
done
prefix=${1:?usage: wine-prefix.sh PREFIX [TOOL-TO-INSTALL-AS-DXDIAG [BROWSER-STAND-IN]]}
tool=${2:-}
browser=${3:-}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=${WINEARCH:-win32}
loader=${WINELOADER:-/usr/lib/wine/wine}

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  "$loader" wineboot --init >/dev/null 2>&1 || true
  # The registry files are written when the server ends.
  wineserver -w
  [ -f "$prefix/system.reg" ] || { echo "wine-prefix: wineboot failed for $prefix" >&2; exit 1; }
fi
# Never update the prefix again on its own: a 64-bit prefix on a kernel
# without 32-bit support can never finish that update, and would retry it at
# every start of a program, for seconds each time.
echo disable >"$prefix/.update-timestamp"
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for f in /usr/share/wine/fonts/tahoma*.ttf /usr/share/wine/fonts/marlett.ttf; do
  [ -e "$f" ] || continue
  [ -e "$fonts/$(basename "$f")" ] || cp "$f" "$fonts/"
done

# Keep one Wine server running through the tests, so that each program
# starts in a fraction of a second instead of bringing Wine's services up.
# It is started before any program below, which would otherwise start a
# server of the usual kind: one that holds on to that program's output (and
# CTest waits for a test's output to close) and ends as soon as its last
# program does. When a server runs already, this one ends at once.
wineserver -p60 </dev/null >/dev/null 2>&1 || true

system32="$prefix/drive_c/windows/system32"
settings=$(mktemp)
trap 'rm -f "$settings"' EXIT
{
  printf 'REGEDIT4\n\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Audio"=""\n\n'
  # Wine prefers its built-in programs to files in the system directory
  # unless told otherwise.
  if [ -n "$tool" ]; then
    cp "$tool" "$system32/dxdiag.exe"
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]\n"dxdiag.exe"="native"\n\n'
  fi
  if [ -n "$browser" ]; then
    cp "$browser" "$system32/quelmora-test-browser.exe"
    printf '[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]\n'
    printf '@="\\"C:\\\\windows\\\\system32\\\\quelmora-test-browser.exe\\" \\"%%1\\""\n\n'
  fi
} >"$settings"
"$loader" regedit /S "Z:$settings" >/dev/null 2>&1


