<#
.SYNOPSIS
Checks DirectX on this machine and writes the result, one line of JSON, to
a file named after the computer in a shared folder.

.DESCRIPTION
For a scheduled task, or a script of Intune or Configuration Manager (which
run it as SYSTEM). It runs report-dump.exe --check --json, which runs the
DirectX Diagnostic Tool hidden, waits for it (at most -TimeoutSeconds) and
prints one line of JSON; the line goes to <Share>\<computer>.jsonl, in UTF-8
without a byte-order mark, replacing the file of the last run. The exit code
is report-dump's: 0 a version was read, 1 none was (the line says why), 2 the
command itself was wrong.

This script was written for Windows PowerShell 5.1 and later and has not
been run here: the project's machines have no Windows.

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File Check-DirectX.ps1 -Share \\fileserver\dxdiag$
#>
param(
    [Parameter(Mandatory = $true)]
    [string] $Share,
    [string] $ReportDump = (Join-Path $env:ProgramFiles 'Quelmora\report-dump.exe'),
    [int] $TimeoutSeconds = 300
)

$ErrorActionPreference = 'Stop'

# report-dump prints UTF-8; PowerShell decodes a program's output in the
# console's code page unless told otherwise.
[Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false

$line = & $ReportDump --check --json --timeout $TimeoutSeconds
$status = $LASTEXITCODE

$target = Join-Path $Share ($env:COMPUTERNAME + '.jsonl')
$text = (@($line) -join "`n") + "`n"
[System.IO.File]::WriteAllText($target, $text, (New-Object System.Text.UTF8Encoding $false))
exit $status
