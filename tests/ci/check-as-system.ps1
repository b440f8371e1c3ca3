<#
.SYNOPSIS
Runs the check as a fleet runs it: report-dump.exe, from a task that
examples/powershell/Register-DirectXCheck.ps1 registers, as SYSTEM, with the
machine's own DirectX Diagnostic Tool, and holds that the line it delivered
has a version and at least one display device.

.DESCRIPTION
For the hosted Windows workflow (.github/workflows/windows.yml), in an
elevated shell. The task is registered as the fleet's recipe registers it
(weekly), started at once, and waited for with a deadline; it is removed
again whatever happens. The line goes to a folder of this run's own. Exit
code 0 when the line holds what it must, 1 otherwise, with the reason.

.EXAMPLE
pwsh -File tests/ci/check-as-system.ps1 -ReportDump packages\Quelmora-1.0.0-win32\report-dump.exe -Folder $env:RUNNER_TEMP\system-check
#>
param(
    [Parameter(Mandatory = $true)]
    [string] $ReportDump,
    [Parameter(Mandatory = $true)]
    [string] $Folder,
    [int] $DeadlineSeconds = 600
)
$ErrorActionPreference = 'Stop'
$taskName = 'Quelmora DirectX check (workflow)'
$register = Join-Path $PSScriptRoot '..\..\examples\powershell\Register-DirectXCheck.ps1'

function Fail([string] $why) {
    [Console]::Error.WriteLine("check-as-system: $why")
    exit 1
}

New-Item -ItemType Directory -Force -Path $Folder | Out-Null
& $register -Folder $Folder -ReportDump (Resolve-Path -LiteralPath $ReportDump).Path -TaskName $taskName -RandomDelayHours 0
if ($LASTEXITCODE) { Fail "Register-DirectXCheck.ps1 ended with $LASTEXITCODE" }
try {
    $task = Get-ScheduledTask -TaskName $taskName
    if ($task.Principal.UserId -notin @('S-1-5-18', 'SYSTEM', 'NT AUTHORITY\SYSTEM')) { Fail "the task runs as $($task.Principal.UserId)" }
    if (-not $task.Settings.StartWhenAvailable) { Fail 'the task does not start when it missed its time' }
    if ($task.Settings.DisallowStartIfOnBatteries -or $task.Settings.StopIfGoingOnBatteries) { Fail 'the task minds the battery' }

    $started = Get-Date
    Start-ScheduledTask -TaskName $taskName
    # Until the task has run and is no longer running.
    $deadline = $started.AddSeconds($DeadlineSeconds)
    do {
        Start-Sleep -Seconds 2
        $info = Get-ScheduledTaskInfo -TaskName $taskName
        $state = (Get-ScheduledTask -TaskName $taskName).State
    } while (($state -eq 'Running' -or $info.LastRunTime -lt $started.AddSeconds(-5)) -and (Get-Date) -lt $deadline)
    if ($state -eq 'Running') { Fail "the task still runs after $DeadlineSeconds s" }
    Write-Output "check-as-system: the task ended with $($info.LastTaskResult)"

    $files = @(Get-ChildItem -LiteralPath $Folder -Filter '*.json')
    if ($files.Count -ne 1) { Fail "$($files.Count) files in $Folder, not one: $($files.Name -join ', ')" }
    $text = [IO.File]::ReadAllText($files[0].FullName, [Text.Encoding]::UTF8)
    $line = $text | ConvertFrom-Json
    Write-Output "check-as-system: $($files[0].Name): result $($line.result), version $($line.version), $(@($line.display_devices).Count) display device(s)"
    if ($line.computer + '.json' -ne $files[0].Name) { Fail "the file of $($line.computer) is named $($files[0].Name)" }
    if ($line.result -ne 'ok') { Fail "the check gave no result: $($line.reason)" }
    if ($line.version -notmatch '^DirectX \d+') { Fail "the version is ""$($line.version)""" }
    if (@($line.display_devices).Count -lt 1) { Fail 'the report names no display device' }
    if ($info.LastTaskResult -ne 0) { Fail "report-dump ended with $($info.LastTaskResult)" }
}
finally {
    Unregister-ScheduledTask -TaskName $taskName -Confirm:$false -ErrorAction SilentlyContinue
}
