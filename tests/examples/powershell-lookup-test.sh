#!/usr/bin/env bash
# What the PowerShell examples may run as SYSTEM, read where PowerShell
# cannot run them:
#  - Check-DirectX.ps1 looks for report-dump.exe only where the package put
#    it: no step of its lookup, nor anything else in it, asks the PATH;
#  - the component it looks up in Windows Installer's registry is the
#    package's report-dump component (resources/msi/quelmora.wxs), packed as
#    Windows Installer packs it for its keys;
#  - no command line of docs/fleet.md or of the examples names Program
#    Files (x86), which 32-bit Windows does not have.
# usage: powershell-lookup-test.sh SOURCE-DIR
set -euo pipefail
src=$1
script=$src/examples/powershell/Check-DirectX.ps1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Comments and help text say "PATH"; code does not.
code=$(sed -e '/^<#/,/^#>/d' -e 's/#.*$//' "$script")
grep -niE 'Get-Command|env:PATH|where\.exe|\$env:Path|GetEnvironmentVariable|Resolve-Path' <<<"$code" &&
  fail "Check-DirectX.ps1 looks on the PATH"
grep -n '^& \$reportDump ' "$script" >/dev/null || fail "Check-DirectX.ps1 does not run the report-dump it found"

guid=$(grep -A1 'Id="ReportDump"' "$src/resources/msi/quelmora.wxs" | grep -o 'Guid="[0-9A-F-]*"' | cut -d'"' -f2)
packed=$(python3 - "$guid" <<'PY'
import sys
g = sys.argv[1].replace("-", "")
swap = lambda s: "".join(s[i + 1] + s[i] for i in range(0, len(s), 2))
print(g[0:8][::-1] + g[8:12][::-1] + g[12:16][::-1] + swap(g[16:32]))
PY
)
grep -qF "\$ReportDumpComponent = '{$guid}'" "$script" || fail "Check-DirectX.ps1 does not name the component {$guid}"
grep -qF "\$ReportDumpComponentPacked = '$packed'" "$script" || fail "Check-DirectX.ps1 does not look up $packed, the packed {$guid}"

# The indented lines of the docs and the examples' code.
for file in "$src/docs/fleet.md" "$src"/examples/powershell/*.ps1; do
  sed -e '/^<#/,/^#>/d' -e 's/#.*$//' "$file" | grep -nE '^    .*(ProgramFiles\(x86\)|Program Files \(x86\))' &&
    fail "$file: a command line names Program Files (x86), which 32-bit Windows does not have"
done
[ "$failures" = 0 ] && echo "ok: the PowerShell lookup asks no PATH, names the package's component, and every command line fits 32-bit Windows"
exit $((failures > 0))
