#!/usr/bin/env bash
# The Windows Installer package, made by cpack as scripts/package.sh makes
# it, checked as a file (its tables, with msiinfo) and then installed by
# Wine's msiexec into a fresh 64-bit prefix of its own, as on 64-bit
# Windows: silently, then removed; an older version upgraded by it; itself
# not replaced by the older one. Everything is looked at from outside: the
# files, the shortcut, the registry as the server saved it, the PATH that a
# new console gets.
#
# usage: msi-package-test.sh WINE64 CPACK CPACK-CONFIG PRODUCT-BUILD WORK-DIR VERSION FIXTURE [NATIVE-REPORT-DUMP]
#
# Where this machine runs no 32-bit code the installed programs cannot be
# started; there the console's own search for report-dump in the PATH shows
# that it would be found, and the program's run is left to machines that
# run 32-bit code (scripts/wine-flavour.sh says windows).
set -euo pipefail
wine=$1 cpack=$2 config=$3 product=$4 work=$5 version=$6 fixture=$7 native=${8:-}
here=$(cd "$(dirname "$0")" && pwd)
make_msi=$here/../../cmake/MakeMsi.cmake
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { printf '%s: %s\n' "$((SECONDS))s" "$*"; }

rm -rf "$work"
mkdir -p "$work"
step "making the package with cpack"
if ! "$cpack" --config "$config" -B "$work/new" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack made no package"
fi
msi=$work/new/Quelmora-$version-win32.msi
[ -f "$msi" ] || fail "no $msi"

# The package's summary and tables.
summary=$(msiinfo suminfo "$msi")
grep -qx 'Template: Intel;1033' <<<"$summary" || fail "not a 32-bit package: $summary"
grep -qx "Subject: Quelmora $version" <<<"$summary" || fail "summary: $summary"
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v p="$1" '$1 == p { print $2 }'; }
[ "$(property ProductName)" = Quelmora ] || fail "ProductName: $(property ProductName)"
[ "$(property ProductVersion)" = "$version" ] || fail "ProductVersion: $(property ProductVersion), project: $version"
[ "$(property Manufacturer)" = Quelmora ] || fail "Manufacturer: $(property Manufacturer)"
[ "$(property ALLUSERS)" = 1 ] || fail "not a per-machine package"
[[ "$(property ARPURLINFOABOUT)" == http://* ]] || fail "no home page for Apps & features"
[ -n "$(property ARPPRODUCTICON)" ] || fail "no icon for Apps & features"
product_code=$(property ProductCode)
upgrade_code=$(property UpgradeCode)
files=$(msiinfo export "$msi" File | tr -d '\r' | awk -F'\t' 'NR > 3 { print $3 }' | sort | tr '\n' ' ')
[ "$files" = "Quelmora.exe report-dump.exe " ] || fail "the package holds: $files"
msiinfo export "$msi" LaunchCondition | grep -q 'newer version of Quelmora' ||
  fail "no message for an older version over a newer one"

# An older version: the same programs with a few bytes more, so that an
# upgrade that left them would show.
older_version=$(awk -F. '{ if ($3 > 0) $3--; else if ($2 > 0) { $2--; $3 = 65535 } else { $1--; $2 = 255; $3 = 65535 }
                           print $1 "." $2 "." $3 }' <<<"$version")
mkdir -p "$work/older-programs"
for program in Quelmora.exe report-dump.exe; do
  { cat "$product/$program"; printf 'older build'; } >"$work/older-programs/$program"
done
older=$work/older/Quelmora-$older_version-win32.msi
cmake -DVERSION="$older_version" -DPROGRAMS="$work/older-programs" -DHOME_PAGE=http://example.org \
  -DOUTPUT="$older" -P "$make_msi" >"$work/older.log" 2>&1 || { cat "$work/older.log" >&2; fail "no older package"; }
older_code=$(msiinfo export "$older" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }')
[ "$older_code" != "$product_code" ] || fail "the older version has the same product code"

# A prefix of its own.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
step "making a 64-bit prefix"
"$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
wineserver -w
[ -f "$WINEPREFIX/system.reg" ] || fail "wineboot made no prefix"
echo disable >"$WINEPREFIX/.update-timestamp"
trap 'wineserver -k 2>/dev/null || true' EXIT
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files (x86)/Quelmora"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

msiexec() {
  local status=0
  "$wine" msiexec "$@" </dev/null >/dev/null 2>&1 || status=$?
  # The server saves the registry as it ends.
  wineserver -k 2>/dev/null || true
  wineserver -w
  return "$status"
}
# The system PATH's entries as the registry holds it, one a line.
path_entries() {
  awk '/^\[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\\\\Environment\]/ { on = 1; next }
       /^\[/ { on = 0 }
       on && /^"PATH"=/ { sub(/^"PATH"=(str\(2\):)?"/, ""); sub(/"$/, ""); print }' "$WINEPREFIX/system.reg" |
    tr ';' '\n' | sed 's/\\\\/\\/g' | grep -v '^$' || true
}
# The Apps & features entries named Quelmora: their keys.
entries() {
  awk '/^\[/ { key = $0 } /^"DisplayName"="Quelmora"$/ && key ~ /\\\\Uninstall\\\\/ { print key }' \
    "$WINEPREFIX/system.reg"
}
value_of() { # KEY NAME: KEY as the registry file writes it, up to its "]"
  KEY=$1 NAME="\"$2\"=" awk 'index($0, ENVIRON["KEY"]) == 1 { on = 1; next } /^\[/ { on = 0 }
       on && index($0, ENVIRON["NAME"]) == 1 { sub(/^[^=]*=(str\([0-9]\):)?"?/, ""); sub(/"$/, ""); print }' \
    "$WINEPREFIX/system.reg"
}
shortcuts() { find "$drive" -path '*/Start Menu/Programs/*' -iname 'Quelmora*.lnk'; }
installed_is() { # PROGRAM-FOLDER
  for program in Quelmora.exe report-dump.exe; do
    cmp -s "$1/$program" "$folder/$program" || return 1
  done
}
# Guids as the registry keeps them under Installer\Products: each group's
# hex digits reversed, the last two groups byte by byte.
packed() {
  local g=${1//[\{\}-]/}
  rev_pairs() { local s=$1 out="" i; for ((i = 0; i < ${#s}; i += 2)); do out+=${s:i+1:1}${s:i:1}; done; printf '%s' "$out"; }
  printf '%s%s%s%s\n' "$(rev <<<"${g:0:8}")" "$(rev <<<"${g:8:4}")" "$(rev <<<"${g:12:4}")" "$(rev_pairs "${g:16:16}")"
}

path_before=$(path_entries)
find "$drive" | sort >"$work/files-before.txt"
nothing_of_ours_is_left() { # WHEN
  local left=""
  while IFS= read -r added; do
    if [ -f "$added" ] || [[ "$added" == *[Qq]uelmora* ]]; then left+="$added "; fi
  done < <(find "$drive" | sort | comm -13 "$work/files-before.txt" -)
  [ -z "$left" ] || fail "$1: files left: $left"
  [ -z "$(shortcuts)" ] || fail "$1: shortcut left: $(shortcuts)"
  [ "$(path_entries)" = "$path_before" ] || fail "$1: PATH is now $(path_entries | tr '\n' ';')"
  # Our names and codes, as values, paths and keys hold them.
  for name in '"Quelmora"' 'Program Files (x86)\\Quelmora' "${product_code//[\{\}]/}" \
    "${older_code//[\{\}]/}" "$(packed "$product_code")" "$(packed "$older_code")" \
    "$(packed "$upgrade_code")"; do
    if grep -qiF -- "$name" "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg"; then
      fail "$1: the registry still names $name: $(grep -iF -- "$name" "$WINEPREFIX"/*.reg | head -n 3)"
    fi
  done
}

step "installing silently"
msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i /qn: status $?"
installed_is "$product" || fail "the installed programs are not the ones built (in $folder?)"
[ ! -e "$drive/Program Files/Quelmora" ] || fail "installed into the 64-bit Program Files"
link=$(shortcuts)
[ -n "$link" ] || fail "no Start menu shortcut"
grep -qa 'Quelmora\\Quelmora.exe' "$link" || fail "the shortcut $link does not lead to Quelmora.exe"
entry=$(entries)
[ "$(wc -l <<<"$entry")" = 1 ] && [[ "$entry" == *"Wow6432Node"*"$product_code"* ]] ||
  fail "Apps & features entries: ${entry:-none}"
[ "$(value_of "$entry" DisplayVersion)" = "$version" ] || fail "shown version $(value_of "$entry" DisplayVersion)"
[ "$(value_of "$entry" Publisher)" = Quelmora ] || fail "publisher $(value_of "$entry" Publisher)"
[ "$(value_of "$entry" URLInfoAbout)" = "$(property ARPURLINFOABOUT)" ] || fail "no home page link"
icon=$(value_of "[Software\\\\Classes\\\\Installer\\\\Products\\\\$(packed "$product_code")]" ProductIcon |
  sed 's/\\\\/\\/g')
[ -n "$icon" ] && [ -s "$("$wine" winepath -u "$icon" 2>/dev/null)" ] || fail "no icon for Apps & features: $icon"
path_entries | grep -qx 'C:\\Program Files (x86)\\Quelmora\\\?' || fail "PATH: $(path_entries | tr '\n' ';')"

step "looking for report-dump in a new console's PATH"
cd "$work"
found=$("$wine" cmd /c 'for %I in (report-dump.exe) do @echo %~$PATH:I' </dev/null 2>/dev/null | tr -d '\r')
[ "$found" = 'C:\Program Files (x86)\Quelmora\report-dump.exe' ] || fail "a console finds report-dump at: $found"
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  step "running report-dump from the PATH"
  "$wine" cmd /c report-dump "$(windows_path "$fixture")" </dev/null >"$work/from-path.txt" 2>&1 ||
    fail "report-dump from the PATH failed: $(cat "$work/from-path.txt")"
  if [ -n "$native" ]; then
    "$native" "$fixture" >"$work/expected.txt"
  else
    "$wine" "$product/report-dump.exe" "$(windows_path "$fixture")" </dev/null >"$work/expected.txt"
  fi
  cmp "$work/expected.txt" "$work/from-path.txt" || fail "report-dump from the PATH prints otherwise"
else
  echo "this machine runs no 32-bit code: report-dump found in the PATH, not started"
fi

step "removing silently"
msiexec /x "$(windows_path "$msi")" /qn || fail "msiexec /x /qn: status $?"
nothing_of_ours_is_left "after removal"

step "upgrading from $older_version"
msiexec /i "$(windows_path "$older")" /qn || fail "installing $older_version: status $?"
installed_is "$work/older-programs" || fail "$older_version's programs are not installed"
msiexec /i "$(windows_path "$msi")" /qn || fail "upgrading: status $?"
entry=$(entries)
[ "$(wc -l <<<"$entry")" = 1 ] && [[ "$entry" == *"$product_code"* ]] ||
  fail "after the upgrade, Apps & features entries: ${entry:-none}"
installed_is "$product" || fail "after the upgrade the programs are not the new ones"

step "refusing $older_version over $version"
# Windows Installer's failure, 1603, of which Wine passes on the low byte.
status=0
msiexec /i "$(windows_path "$older")" /qn || status=$?
[ "$status" = 1603 ] || [ "$status" = $((1603 % 256)) ] || fail "the older version over the newer: status $status"
installed_is "$product" && [ "$(entries)" = "$entry" ] || fail "the refused older version changed the install"

msiexec /x "$(windows_path "$msi")" /qn || fail "msiexec /x /qn after the upgrade: status $?"
nothing_of_ours_is_left "after the upgrade's removal"
# The prefix is kept only when a step failed.
wineserver -k 2>/dev/null || true
wineserver -w
rm -rf "$WINEPREFIX"
step "ok: $msi installs, upgrades and is removed cleanly"
