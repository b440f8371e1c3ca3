#include "check/check_system_win.h"

#include <array>
#include <vector>

#include "report/load_report.h"

namespace quelmora {

namespace {

constexpr wchar_t kToolName[] = L"dxdiag.exe";

// The failure of the call just made, with the code it left.
CallFailure LastError(std::string_view call) {
  return {call, ErrorCodes::kWindows, GetLastError()};
}

// A name longer than its buffer is told by the returned length alone,
// without a code: it is given the code for a name too long.
CallFailure NameTooLong(std::string_view call) {
  return {call, ErrorCodes::kWindows, ERROR_FILENAME_EXCED_RANGE};
}

// The tool by its full path in the system directory, so that a dxdiag.exe
// lying in the program's folder or in the current directory is never run.
// Empty, with the failure, when the directory cannot be named.
std::wstring SystemToolPath(CallFailure& failure) {
#ifdef QUELMORA_TEST_SWITCHES
  std::array<wchar_t, MAX_PATH + 1> test_tool{};
  const DWORD test_length = GetEnvironmentVariableW(kTestToolVariable, test_tool.data(),
                                                    static_cast<DWORD>(test_tool.size()));
  if (test_length > 0 && test_length < test_tool.size()) {
    return std::wstring(test_tool.data(), test_length);
  }
#endif
  std::array<wchar_t, MAX_PATH + 1> dir{};
  const UINT length = GetSystemDirectoryW(dir.data(), static_cast<UINT>(dir.size()));
  if (length == 0 || length >= dir.size()) {
    failure = length == 0 ? LastError("GetSystemDirectoryW") : NameTooLong("GetSystemDirectoryW");
    return {};
  }
  return std::wstring(dir.data(), length) + L"\\" + kToolName;
}

// A job that ends every process in it when its last handle is closed: when
// this program ends, however it ends, the system closes the handle, and the
// tool and whatever it started end with it. Null when none can be made.
UniqueKernelHandle JobEndingWithItsHandle() {
  UniqueKernelHandle job(CreateJobObjectW(nullptr, nullptr));
  if (!job) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                               sizeof(limits))) {
    job.reset();
  }
  return job;
}

// Cuts the name at its last dot after the last backslash or colon and puts
// the extension there; a name without such a dot gets it appended.
std::wstring ReplaceExtension(std::wstring name, const std::wstring& extension) {
  const size_t separator = name.find_last_of(L"\\:");
  const size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator)) {
    name.resize(dot);
  }
  return name + extension;
}

}  // namespace

NativePath WindowsCheckSystem::MakeTempFileName(const NativePath& extension, CallFailure& failure) {
  std::array<wchar_t, MAX_PATH> dir{};
  const DWORD dir_length = GetTempPathW(static_cast<DWORD>(dir.size()), dir.data());
  // A longer path does not fit the buffer, and GetTempFileNameW could not
  // compose a name in it anyway.
  if (dir_length == 0 || dir_length >= dir.size()) {
    failure = dir_length == 0 ? LastError("GetTempPathW") : NameTooLong("GetTempPathW");
    return {};
  }
  // With a non-zero unique number the name is only composed: no file is
  // created or tested, so it is "~10.tmp" on every run. With zero, the
  // system finds a name that no file has and creates the file, so that no
  // one else takes the name; the check removes it before the launch.
  std::array<wchar_t, MAX_PATH + 1> name{};
  const bool unique = caller_ == CheckCaller::kCommandLine;
  if (GetTempFileNameW(dir.data(), unique ? L"qrd" : L"~", unique ? 0 : 16, name.data()) == 0) {
    failure = LastError("GetTempFileNameW");
    return {};
  }
  return ReplaceExtension(std::wstring(name.data()), extension);
}

bool WindowsCheckSystem::FileExists(const NativePath& path) {
  // Attributes come from the directory entry, so a file that is open or
  // locked elsewhere still counts.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WindowsCheckSystem::DeleteFileQuietly(const NativePath& path) {
  DeleteFileW(path.c_str());
}

std::optional<std::uint64_t> WindowsCheckSystem::LastWriteTime(const NativePath& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
         data.ftLastWriteTime.dwLowDateTime;
}

Reading WindowsCheckSystem::ReadReport(const NativePath& path, LoadError& error) {
  // The window shows only the version and the lists; a command line's
  // check prints the facts too.
  return LoadReport(
      path, &error, CodePageChoice::System(),
      caller_ == CheckCaller::kCommandLine ? FactSectionSet::All() : FactSectionSet::None());
}

bool WindowsCheckSystem::LaunchTool(const NativePath& report, CallFailure& failure) {
  const std::wstring application = SystemToolPath(failure);
  if (application.empty()) return false;

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = SW_HIDE;

  // The window's tool inherits the window's inheritable handles, as it was
  // designed. A command line's must not: it would inherit the caller's
  // output pipe (Ansible's, a scheduled task's), and where the job cannot
  // hold it, a tool outliving report-dump would keep that pipe open, and
  // the caller would wait for its end forever.
  const BOOL inherit = caller_ == CheckCaller::kWindow;
  FSecurityAttributes = {};
  FSecurityAttributes.nLength = sizeof(FSecurityAttributes);
  FSecurityAttributes.lpSecurityDescriptor = nullptr;
  FSecurityAttributes.bInheritHandle = inherit;

  // The tool takes everything after "/t " as the path and removes no quotes,
  // so the path goes in unquoted. CreateProcessW may write into the command
  // line, so it gets a buffer of its own.
  const std::wstring command = std::wstring(kToolName) + L" /t " + report;
  std::vector<wchar_t> command_buffer(command.begin(), command.end());
  command_buffer.push_back(L'\0');

  // Started suspended, so that it is in its job before it can start
  // anything of its own.
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(application.c_str(), command_buffer.data(), &FSecurityAttributes,
                      &FSecurityAttributes, inherit, NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &info)) {
    failure = LastError("CreateProcessW");
    return false;
  }
  FProcessInfo = UniqueProcess(info);

  // The job is an extra safety, never a new way to fail: where it cannot be
  // had (a program that runs inside a job of its own may not be allowed to
  // put the tool in another, as on Windows 7), the check goes on without.
  job_ = JobEndingWithItsHandle();
  if (job_ && !AssignProcessToJobObject(job_.get(), FProcessInfo.process.get())) job_.reset();

  if (ResumeThread(FProcessInfo.thread.get()) == static_cast<DWORD>(-1)) {
    failure = LastError("ResumeThread");
    TerminateProcess(FProcessInfo.process.get(), 0);
    FProcessInfo = {};
    job_.reset();
    return false;
  }
  FProcessInfo.thread.reset();
  return true;
}

bool WindowsCheckSystem::ToolStillRuns() {
  // The handle is signalled when the process has ended, whatever its exit
  // code (a tool may well end with 259, the value of STILL_ACTIVE). A failed
  // wait counts as an ended tool.
  return FProcessInfo.process && WaitForSingleObject(FProcessInfo.process.get(), 0) == WAIT_TIMEOUT;
}

void WindowsCheckSystem::WaitForTool(int milliseconds) {
  if (FProcessInfo.process) {
    WaitForSingleObject(FProcessInfo.process.get(), static_cast<DWORD>(milliseconds));
  }
}

void WindowsCheckSystem::TerminateTool(bool wait) {
  if (!FProcessInfo.process) return;
  TerminateProcess(FProcessInfo.process.get(), 0);
  if (wait) WaitForSingleObject(FProcessInfo.process.get(), 5000);
}

void WindowsCheckSystem::ReleaseTool() {
  FProcessInfo.process.reset();
  // Whatever the tool started and left running ends here.
  job_.reset();
}

}  // namespace quelmora
