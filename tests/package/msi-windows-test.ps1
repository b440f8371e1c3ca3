# The Windows Installer package on Windows itself, as a fleet installs it:
# silently, for the whole machine; then report-dump run by its name from a
# new PATH, on a saved report; then removed silently, leaving nothing.
# Run by the hosted workflow (.github/workflows/windows.yml), elevated, with
# the package made on Linux by scripts/package.sh. Under Wine the same is
# tested by msi-package-test.sh and msi-path-test.sh; this script has no
# PowerShell to run on Debian and is run on Windows only.
#
#   msi-windows-test.ps1 -Package Quelmora-<version>-win32.msi -Report sample-report.txt -Logs <folder>
param(
  [Parameter(Mandatory = $true)][string]$Package,
  [Parameter(Mandatory = $true)][string]$Report,
  [Parameter(Mandatory = $true)][string]$Logs
)
$ErrorActionPreference = 'Stop'
$failures = 0
function Check([bool]$ok, [string]$what) {
  if ($ok) { Write-Output "ok: $what" } else { Write-Output "FAILED: $what"; $script:failures++ }
}
New-Item -ItemType Directory -Force $Logs | Out-Null
$Logs = (Resolve-Path $Logs).Path
$Report = (Resolve-Path $Report).Path

# msiexec, waited for; 0 is success (3010, success asking for a restart,
# would be a fault of the package here: it needs none).
function Msiexec([string]$action, [string]$log) {
  $process = Start-Process msiexec.exe -Wait -PassThru -ArgumentList @(
    $action, "`"$Package`"", '/qn', '/norestart', '/l*v', "`"$Logs\$log`"")
  return $process.ExitCode
}

if ((Split-Path -Leaf $Package) -notmatch '^Quelmora-(\d+\.\d+\.\d+)-win32\.msi$') {
  throw "not a Quelmora package: $Package"
}
$version = $Matches[1]
$folder = Join-Path ${env:ProgramFiles(x86)} 'Quelmora'
$shortcut = Join-Path $env:ProgramData 'Microsoft\Windows\Start Menu\Programs\Quelmora.lnk'
$uninstallKeys = 'HKLM:\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\*'
function Entry { Get-ItemProperty $uninstallKeys -ErrorAction SilentlyContinue |
                   Where-Object { $_.DisplayName -eq 'Quelmora' } }
function MachinePath { [Environment]::GetEnvironmentVariable('Path', 'Machine') }
function OnMachinePath { (MachinePath).Split(';') -contains $folder }

Check (-not (Test-Path $folder)) "no $folder before the install"

$code = Msiexec '/i' 'install.log'
Check ($code -eq 0) "msiexec /i /qn ended with $code"
Check (Test-Path "$folder\Quelmora.exe") "Quelmora.exe in $folder"
Check (Test-Path "$folder\report-dump.exe") "report-dump.exe in $folder"
Check (Test-Path $shortcut) "the Start menu shortcut $shortcut"
$entry = Entry
Check ($null -ne $entry -and $entry.DisplayVersion -eq $version) "the Apps & features entry, version $version"
Check ($null -ne $entry -and $entry.Publisher -eq 'Quelmora') 'its publisher'
Check (OnMachinePath) "$folder on the system PATH"

# A new console with the system's PATH, in a folder without the program,
# finds report-dump by its name.
$env:Path = (MachinePath) + ';' + [Environment]::GetEnvironmentVariable('Path', 'User')
Push-Location $env:TEMP
$output = & cmd.exe /d /c "report-dump `"$Report`"" 2>&1
$status = $LASTEXITCODE
Pop-Location
Check ($status -eq 0) "report-dump from the PATH ended with $status"
Check ($output.Count -ge 2 -and $output[0] -eq 'result: ok' -and $output[1] -eq 'version: Build 99.1') `
  "report-dump read the sample report: $($output | Select-Object -First 2)"

$code = Msiexec '/x' 'remove.log'
Check ($code -eq 0) "msiexec /x /qn ended with $code"
Check (-not (Test-Path $folder)) "$folder removed"
Check (-not (Test-Path $shortcut)) 'the shortcut removed'
Check ($null -eq (Entry)) 'the Apps & features entry removed'
Check (-not (OnMachinePath)) "$folder gone from the system PATH"

if ($failures -gt 0) { Write-Output "$failures check(s) failed"; exit 1 }
Write-Output 'all checks passed'
