#!/usr/bin/env bash
# The installed report-dump at work, started by its name alone from a new
# console, as a script would after the install: the package of this 32-bit
# build installed silently into the build's Wine prefix, report-dump run
# from the PATH on a report, its output compared, the package removed. For
# machines where 32-bit code runs, the emulated one of
# scripts/test-shipped.sh among them; the rest of the package's behaviour is
# msi-package-test.sh's, in a 64-bit prefix.
#
# usage: msi-path-test.sh WINE PRODUCT-BUILD WORK-DIR VERSION FIXTURE [NATIVE-REPORT-DUMP]
# (WINEPREFIX and the rest of Wine's settings come from the environment.)
set -euo pipefail
wine=$1 product=$2 work=$3 version=$4 fixture=$5 native=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

rm -rf "$work"
mkdir -p "$work"
msi=$work/Quelmora-$version-win32.msi
cmake -DVERSION="$version" -DPROGRAMS="$product" -DHOME_PAGE=http://example.org -DOUTPUT="$msi" \
  -P "$here/../../cmake/MakeMsi.cmake" >"$work/make.log" 2>&1 || { cat "$work/make.log" >&2; fail "no package"; }

if [ -n "$native" ]; then
  "$native" "$fixture" >"$work/expected.txt"
else
  "$wine" "$product/report-dump.exe" "$(windows_path "$fixture")" </dev/null >"$work/expected.txt"
fi
# From a folder without the program, which a console would search first;
# before the install the name alone finds nothing. Told by what it prints,
# not by its status: Wine's cmd ends a name it cannot find with status 0
# where the system PATH ends with ";", as a prefix's may after many runs.
cd "$work"
"$wine" cmd /c report-dump --help </dev/null >before.txt 2>&1 || true
if grep -q "^usage: report-dump" before.txt; then
  fail "report-dump is found before the install: $(head -n 3 before.txt)"
fi
"$wine" msiexec /i "$(windows_path "$msi")" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /i /qn: status $?"
status=0
"$wine" cmd /c report-dump "$(windows_path "$fixture")" </dev/null >"$work/from-path.txt" 2>&1 || status=$?
"$wine" msiexec /x "$(windows_path "$msi")" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /x /qn: status $?"
[ "$status" = 0 ] || fail "report-dump from the PATH: status $status: $(head -n 5 "$work/from-path.txt")"
cmp "$work/expected.txt" "$work/from-path.txt" || fail "report-dump from the PATH prints otherwise"
echo "ok: the installed report-dump runs from the PATH"
