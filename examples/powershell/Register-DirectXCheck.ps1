<#
.SYNOPSIS
Registers a weekly task that checks DirectX on this machine as SYSTEM and
delivers the line to a folder or a share.

.DESCRIPTION
Run once on each machine, as an administrator (or from Intune, Configuration
Manager or a Group Policy startup script, which run as SYSTEM). The task runs

    report-dump.exe --check --json --timeout <TimeoutSeconds> --output "<Folder>\"

as SYSTEM, every week, with the settings a fleet needs so that no machine
goes silent:

- it starts as soon as it can when the machine was off, asleep or on its way
  down at the time (StartWhenAvailable), instead of waiting a week;
- it starts on battery and goes on when the machine goes on battery (a
  laptop is seldom plugged in at nine on a Monday);
- it starts at a random moment of the -RandomDelayHours after the time, so
  that a share or a network is not met by every machine at once;
- it is ended after 30 minutes, far past report-dump's own --timeout.

report-dump.exe is the Quelmora package's, in the Program Files folder of
this machine's bitness (Program Files (x86) on 64-bit Windows, Program Files
on 32-bit Windows), unless -ReportDump names another that only
administrators can change. Registering the task again replaces it.

This script has NOT been run here, where there is no Windows and no
PowerShell: it was read against the ScheduledTasks module's documentation
and parsed by a PowerShell grammar. The hosted Windows workflow registers a
task with it and runs that task as SYSTEM (docs/testing.md).

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File Register-DirectXCheck.ps1 -Folder \\fileserver\dxdiag$
#>
param(
    [Parameter(Mandatory = $true)]
    [string] $Folder,
    [string] $ReportDump = (Join-Path ([Environment]::GetFolderPath('ProgramFilesX86')) 'Quelmora\report-dump.exe'),
    [string] $TaskName = 'Quelmora DirectX check',
    [DayOfWeek] $DayOfWeek = 'Monday',
    [DateTime] $At = '09:00',
    [ValidateRange(0, 24)]
    [int] $RandomDelayHours = 4,
    [ValidateRange(1, 86400)]
    [int] $TimeoutSeconds = 300
)

if (-not (Test-Path -LiteralPath $ReportDump -PathType Leaf)) {
    [Console]::Error.WriteLine("Register-DirectXCheck: $($ReportDump): report-dump.exe is not there: install the Quelmora package first")
    exit 3
}
# A folder's name ends with a backslash, quoted: report-dump reads the quote
# that Windows' rules make of "\"" as that backslash.
$output = '"' + $Folder.TrimEnd('\') + '\"'
$action = New-ScheduledTaskAction -Execute $ReportDump -Argument "--check --json --timeout $TimeoutSeconds --output $output"
$trigger = New-ScheduledTaskTrigger -Weekly -DaysOfWeek $DayOfWeek -At $At -RandomDelay (New-TimeSpan -Hours $RandomDelayHours)
$settings = New-ScheduledTaskSettingsSet -StartWhenAvailable -AllowStartIfOnBatteries -DontStopIfGoingOnBatteries `
    -ExecutionTimeLimit (New-TimeSpan -Minutes 30) -MultipleInstances IgnoreNew
$principal = New-ScheduledTaskPrincipal -UserId 'S-1-5-18' -LogonType ServiceAccount -RunLevel Highest
Register-ScheduledTask -TaskName $TaskName -Action $action -Trigger $trigger -Settings $settings -Principal $principal -Force |
    Out-Null
Write-Output "Register-DirectXCheck: the task `"$TaskName`" checks this machine every $DayOfWeek from $($At.ToString('HH:mm')) and writes to $($Folder.TrimEnd('\'))\"
