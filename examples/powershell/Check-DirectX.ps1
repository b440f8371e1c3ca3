<#
.SYNOPSIS
Checks DirectX on this machine and delivers the result, one line of JSON, to
a file named after the computer.

.DESCRIPTION
For an Intune platform script (run as SYSTEM, without parameters), a
Configuration Manager script, a Group Policy startup script or a scheduled
task. It finds report-dump.exe where the Quelmora package installed it and
runs

    report-dump.exe --check --json --timeout <TimeoutSeconds> --output <Folder>\

which runs the DirectX Diagnostic Tool hidden, prints its line of JSON, and
writes the same line to <Folder>\<computer>.json, whole or not at all (an
error line too, when the check gave no result). Without -Folder the folder is
C:\ProgramData\Quelmora\checks on this machine; a share such as
\\fileserver\dxdiag$ gathers every machine's file in one place.

The exit code is report-dump's: 0 a version was read and the file written,
1 no version was read or the file could not be written (standard error says
why), 2 wrong usage; 3 when report-dump.exe was not found.

This script has NOT been run: the project's machines have no Windows and no
PowerShell. It was written for Windows PowerShell 5.1 and later, read
against PowerShell's documentation, and parsed by a PowerShell grammar
(docs/fleet.md says how).

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File Check-DirectX.ps1

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File Check-DirectX.ps1 -Folder \\fileserver\dxdiag$
#>
param(
    [string] $Folder = (Join-Path $env:ProgramData 'Quelmora\checks'),
    [ValidateRange(1, 86400)]
    [int] $TimeoutSeconds = 300
)

# Where report-dump.exe is: where Windows Installer put the package's
# report-dump component (the same component code in every version), then
# Program Files (x86) and Program Files, then the PATH. The script may run
# in 64-bit PowerShell while the package is 32-bit: $env:ProgramFiles is
# then not where it went.
function Find-ReportDump {
    $component = '{285EF5B5-CC1A-4D61-8F86-577F69F223CB}'
    try {
        $installer = New-Object -ComObject WindowsInstaller.Installer -ErrorAction Stop
        # Windows Installer's objects offer no type information to
        # PowerShell: their properties are read by name.
        $com = [System.__ComObject]
        $products = $com.InvokeMember('ComponentClients', 'GetProperty', $null, $installer, @($component))
        $count = $com.InvokeMember('Count', 'GetProperty', $null, $products, $null)
        for ($i = 0; $i -lt $count; $i++) {
            $product = $com.InvokeMember('Item', 'GetProperty', $null, $products, @($i))
            $path = $com.InvokeMember('ComponentPath', 'GetProperty', $null, $installer, @($product, $component))
            if ($path -and (Test-Path -LiteralPath $path -PathType Leaf)) { return $path }
        }
    }
    catch {
        # No Windows Installer record: look in the usual places.
    }
    foreach ($root in @(${env:ProgramFiles(x86)}, $env:ProgramFiles)) {
        if (-not $root) { continue }
        $path = Join-Path $root 'Quelmora\report-dump.exe'
        if (Test-Path -LiteralPath $path -PathType Leaf) { return $path }
    }
    $command = Get-Command -Name 'report-dump.exe' -CommandType Application -ErrorAction SilentlyContinue |
        Select-Object -First 1
    if ($command) { return $command.Path }
    return $null
}

$reportDump = Find-ReportDump
if (-not $reportDump) {
    [Console]::Error.WriteLine('Check-DirectX: report-dump.exe was not found: Quelmora is not installed ' +
        '(no Windows Installer record, not in Program Files (x86) or Program Files, not on the PATH)')
    exit 3
}
if (-not (Test-Path -LiteralPath $Folder -PathType Container)) {
    # A local folder is made; a share must exist already.
    New-Item -ItemType Directory -Path $Folder -Force -ErrorAction Stop | Out-Null
}

# report-dump writes the file itself, in UTF-8, whole or not at all; nothing
# here needs a console. Its line also goes to this script's output, for
# whatever collects that, as PowerShell reads a program's output: in the
# console's code page, so that only the file is sure to be byte for byte.
& $reportDump --check --json --timeout $TimeoutSeconds --output ($Folder.TrimEnd('\') + '\')
exit $LASTEXITCODE
