<#
.SYNOPSIS
Checks DirectX on this machine and delivers the result, one line of JSON, to
a file named after the computer.

.DESCRIPTION
For an Intune script or remediation (run as SYSTEM, without parameters), a
Configuration Manager script, a Group Policy startup script or a scheduled
task. It finds report-dump.exe where the Quelmora package installed it, and
only there, and runs

    report-dump.exe --check --json --timeout <TimeoutSeconds> --output <Folder>\

which runs the DirectX Diagnostic Tool hidden, prints its line of JSON, and
writes the same line to <Folder>\<computer>.json, whole or not at all (an
error line too, when the check gave no result). Without -Folder the folder is
C:\ProgramData\Quelmora\checks on this machine, made by this script with an
access list of its own; a share such as \\fileserver\dxdiag$ gathers every
machine's file in one place.

report-dump.exe is looked for where Windows Installer recorded the package's
report-dump component (its registry entry, which only an administrator can
write), then in the Program Files folder of this machine's bitness (the
32-bit package's: Program Files (x86) on 64-bit Windows, Program Files on
32-bit Windows). Never on the PATH: this script runs as SYSTEM, and a folder
on the PATH that a standard user can make would let that user choose the
program.

The exit code is report-dump's: 0 a version was read and the file written,
1 no version was read or the file could not be written (standard error says
why), 2 wrong usage; 3 when report-dump.exe was not found; 4 when the
default folder exists but was not made by this script (a standard user may
have made it, to read or forge the line).

This script has NOT been run: the project's machines have no Windows and no
PowerShell. It was written for Windows PowerShell 5.1, read against
PowerShell's and .NET's documentation, and parsed by a PowerShell grammar
(docs/fleet.md says how).

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File Check-DirectX.ps1

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File Check-DirectX.ps1 -Folder \\fileserver\dxdiag$
#>
param(
    [string] $Folder = '',
    [ValidateRange(1, 86400)]
    [int] $TimeoutSeconds = 300
)

# The package's report-dump component: the same component code in every
# version (resources/msi/quelmora.wxs), and the same code as Windows
# Installer packs it for its registry keys (the first three groups' hex
# digits reversed, each pair of the last two groups swapped).
$ReportDumpComponent = '{285EF5B5-CC1A-4D61-8F86-577F69F223CB}'
$ReportDumpComponentPacked = '5B5FE582A1CC16D4F86875F7962F32BC'

# The machine's registry as a 64-bit program sees it, also from 32-bit
# PowerShell: Windows Installer keeps its records there.
function Open-MachineRegistry {
    $view = if ([Environment]::Is64BitOperatingSystem) { 'Registry64' } else { 'Registry32' }
    return [Microsoft.Win32.RegistryKey]::OpenBaseKey('LocalMachine', $view)
}

# Where Windows Installer put report-dump.exe for the whole machine: the
# component's key under the machine's (SYSTEM's) installations, one value per
# product that installed it, each the file's path. A per-user installation,
# which a standard user can make, is not looked at.
function Find-InstalledReportDump {
    $machine = Open-MachineRegistry
    try {
        $key = $machine.OpenSubKey("SOFTWARE\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Components\$ReportDumpComponentPacked")
        if (-not $key) { return $null }
        try {
            foreach ($product in $key.GetValueNames()) {
                $path = [string] $key.GetValue($product)
                if ($path -and (Test-Path -LiteralPath $path -PathType Leaf)) { return $path }
            }
        }
        finally { $key.Dispose() }
    }
    finally { $machine.Dispose() }
    return $null
}

# The 32-bit package's folder in Program Files: Program Files (x86) on 64-bit
# Windows, Program Files on 32-bit Windows, as the system's known folders
# name them (not the environment, which the caller sets).
function Find-ProgramFilesReportDump {
    $programFiles = if ([Environment]::Is64BitOperatingSystem) {
        [Environment]::GetFolderPath('ProgramFilesX86')
    }
    else {
        [Environment]::GetFolderPath('ProgramFiles')
    }
    if (-not $programFiles) { return $null }
    $path = Join-Path $programFiles 'Quelmora\report-dump.exe'
    if (Test-Path -LiteralPath $path -PathType Leaf) { return $path }
    return $null
}

# The default folder, C:\ProgramData\Quelmora\checks, and its parent: any
# user may make a folder in ProgramData and own it, then read or replace the
# line, or turn the folder into a link. So each of the two is made here with
# an access list of its own, which only SYSTEM and Administrators may change
# (Users may read), or, when it is there already, taken only when it is not
# a link, its owner is SYSTEM or Administrators, and nobody else may write
# in it. Anything else ends the script with exit code 4.
$OwnFolderSddl = 'O:BAG:SYD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)'
$TrustedSids = @('S-1-5-18', 'S-1-5-32-544')

function Test-OwnFolder([string] $path) {
    $item = Get-Item -LiteralPath $path -Force -ErrorAction Stop
    if (-not $item.PSIsContainer) { return 'it is not a folder' }
    if ($item.Attributes -band [IO.FileAttributes]::ReparsePoint) { return 'it is a link' }
    $acl = Get-Acl -LiteralPath $path -ErrorAction Stop
    $owner = $acl.GetOwner([Security.Principal.SecurityIdentifier]).Value
    if ($TrustedSids -notcontains $owner) { return "its owner is $owner" }
    $writes = [Security.AccessControl.FileSystemRights]'WriteData, AppendData, WriteExtendedAttributes, WriteAttributes, Delete, DeleteSubdirectoriesAndFiles, ChangePermissions, TakeOwnership'
    foreach ($rule in $acl.GetAccessRules($true, $true, [Security.Principal.SecurityIdentifier])) {
        if ($rule.AccessControlType -ne 'Allow') { continue }
        if ($TrustedSids -contains $rule.IdentityReference.Value) { continue }
        if ($rule.FileSystemRights -band $writes) { return "$($rule.IdentityReference.Value) may write in it" }
    }
    return $null
}

function New-OwnFolder([string] $path) {
    $security = New-Object System.Security.AccessControl.DirectorySecurity
    $security.SetSecurityDescriptorSddlForm($OwnFolderSddl)
    # Made with its access list in one step: there is no moment in which the
    # folder's inherited list lets a user in.
    [IO.Directory]::CreateDirectory($path, $security) | Out-Null
}

function Initialize-DefaultFolder([string] $path) {
    foreach ($level in @((Split-Path -Parent $path), $path)) {
        if (Test-Path -LiteralPath $level) {
            $why = Test-OwnFolder $level
            if ($why) {
                [Console]::Error.WriteLine("Check-DirectX: $($level): the folder was not made by this script ($why): " +
                    'remove it, or give -Folder')
                exit 4
            }
        }
        else {
            New-OwnFolder $level
        }
    }
}

$reportDump = Find-InstalledReportDump
if (-not $reportDump) { $reportDump = Find-ProgramFilesReportDump }
if (-not $reportDump) {
    [Console]::Error.WriteLine('Check-DirectX: report-dump.exe was not found: Quelmora is not installed for this machine ' +
        '(no Windows Installer record of it, not in the Quelmora folder of Program Files)')
    exit 3
}
if (-not $Folder) {
    $Folder = Join-Path ([Environment]::GetFolderPath('CommonApplicationData')) 'Quelmora\checks'
    Initialize-DefaultFolder $Folder
}

# report-dump writes the file itself, in UTF-8, whole or not at all, and
# refuses a link on the way to it; nothing here needs a console. Its line
# also goes to this script's output, for whatever collects that, as
# PowerShell reads a program's output: in the console's code page, so that
# only the file is sure to be byte for byte.
& $reportDump --check --json --timeout $TimeoutSeconds --output ($Folder.TrimEnd('\') + '\')
exit $LASTEXITCODE
