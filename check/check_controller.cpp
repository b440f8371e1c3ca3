#include "check/check_controller.h"

#include <array>
#include <vector>

#include "check/file_ops_win.h"
#include "report/load_report.h"

namespace quelmora {

namespace {

constexpr wchar_t kToolName[] = L"dxdiag.exe";
constexpr wchar_t kFirstStatus[] = L"Check .";
constexpr int kDotsPerCycle = 6;

// The tool by its full path in the system directory, so that a dxdiag.exe
// lying in the program's folder or in the current directory is never run.
std::wstring SystemToolPath() {
  std::array<wchar_t, MAX_PATH + 1> dir{};
  const UINT length = GetSystemDirectoryW(dir.data(), static_cast<UINT>(dir.size()));
  if (length == 0 || length >= dir.size()) return {};
  return std::wstring(dir.data(), length) + L"\\" + kToolName;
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

std::wstring CheckController::MakeTempFileName(const std::wstring& extension) {
  std::array<wchar_t, MAX_PATH> dir{};
  const DWORD dir_length = GetTempPathW(static_cast<DWORD>(dir.size()), dir.data());
  // A longer path does not fit the buffer, and GetTempFileNameW could not
  // compose a name in it anyway.
  if (dir_length == 0 || dir_length >= dir.size()) return {};
  // With a non-zero unique number the name is only composed: no file is
  // created or tested, so it is "~10.tmp" on every run.
  std::array<wchar_t, MAX_PATH + 1> name{};
  if (GetTempFileNameW(dir.data(), L"~", 16, name.data()) == 0) return {};
  return ReplaceExtension(std::wstring(name.data()), extension);
}

void CheckController::StartCheck() {
  if (!FVersion.empty()) return;

  FReportFile = MakeTempFileName(L".tmp");
  const std::wstring application = SystemToolPath();
  if (FReportFile.empty() || application.empty()) {
    ShowError();
    return;
  }

  // An old report is removed first; if it cannot be, the launch goes ahead,
  // but that file must not be taken for this check's report later.
  stale_report_time_.reset();
  if (FileExists(FReportFile)) {
    DeleteFileQuietly(FReportFile);
    if (FileExists(FReportFile)) stale_report_time_ = LastWriteTime(FReportFile);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = SW_HIDE;

  FSecurityAttributes = {};
  FSecurityAttributes.nLength = sizeof(FSecurityAttributes);
  FSecurityAttributes.lpSecurityDescriptor = nullptr;
  FSecurityAttributes.bInheritHandle = TRUE;

  // The tool takes everything after "/t " as the path and removes no quotes,
  // so the path goes in unquoted. CreateProcessW may write into the command
  // line, so it gets a buffer of its own.
  const std::wstring command = std::wstring(kToolName) + L" /t " + FReportFile;
  std::vector<wchar_t> command_buffer(command.begin(), command.end());
  command_buffer.push_back(L'\0');

  PROCESS_INFORMATION info{};
  if (!CreateProcessW(application.c_str(), command_buffer.data(), &FSecurityAttributes,
                      &FSecurityAttributes, TRUE, NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                      &info)) {
    ShowError();
    return;
  }
  // The thread handle is never needed.
  CloseHandle(info.hThread);
  FProcessInfo.hProcess.reset(info.hProcess);
  FProcessInfo.dwProcessId = info.dwProcessId;
  FProcessInfo.dwThreadId = info.dwThreadId;

  display_.EnableTimer(true);
  timer_tag_ = 0;
  display_.SetStatusText(kFirstStatus);
  display_.SetProgressPosition(1);
  display_.ShowProgress(true);
  display_.ProcessPendingMessages();
}

void CheckController::TimerTimer() {
  if (in_tick_) return;
  in_tick_ = true;
  struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clear_on_exit{in_tick_};

  std::wstring text = display_.StatusText() + L".";
  if (display_.ProgressPosition() == display_.ProgressMax()) {
    display_.SetProgressPosition(1);
  } else {
    display_.SetProgressPosition(display_.ProgressPosition() + 1);
  }
  if (++timer_tag_ >= kDotsPerCycle) {
    timer_tag_ = 0;
    text = kFirstStatus;
  }
  display_.SetStatusText(text);
  display_.ProcessPendingMessages();

  if (FProcessInfo.hProcess && !ToolStillRuns()) {
    display_.EnableTimer(false);
    display_.ShowProgress(false);
    ParseReport();
    TerminateProcess(FProcessInfo.hProcess.get(), 0);
  }
}

bool CheckController::ToolStillRuns() const {
  // The handle is signalled when the process has ended, whatever its exit
  // code (a tool may well end with 259, the value of STILL_ACTIVE). A failed
  // wait counts as an ended tool.
  return WaitForSingleObject(FProcessInfo.hProcess.get(), 0) == WAIT_TIMEOUT;
}

bool CheckController::ReportIsStale() const {
  if (!stale_report_time_) return false;
  const std::optional<FILETIME> now = LastWriteTime(FReportFile);
  return now && CompareFileTime(&*now, &*stale_report_time_) == 0;
}

void CheckController::ShowError() {
  display_.SetStatusText(L"Error!");
  display_.ShowProgress(false);
  FReportFile.clear();
  display_.ClearSections();
  display_.ProcessPendingMessages();
}

void CheckController::ParseReport() {
  FVersion.clear();
  display_.ClearSections();
  if (!FileExists(FReportFile) || ReportIsStale()) {
    ShowError();
    return;
  }
  const ReportResult result = LoadReport(FReportFile);
  if (!result.ok()) {
    // The error state forgets the path, so the report stays for a look.
    ShowError();
    return;
  }
  FVersion.assign(result.version.begin(), result.version.end());
  for (size_t i = 0; i < kSectionCount; ++i) display_.SetSection(i, result.sections[i]);
  if (!FReportFile.empty() && FileExists(FReportFile)) DeleteFileQuietly(FReportFile);
  display_.SetStatusText(FVersion);
  display_.ProcessPendingMessages();
}

void CheckController::FormDestroy() {
  if (FProcessInfo.hProcess) {
    if (ToolStillRuns()) {
      TerminateProcess(FProcessInfo.hProcess.get(), 0);
      // Termination is asynchronous: wait a moment for the tool to let go of
      // its report, or the deletion below would fail and leave it behind.
      WaitForSingleObject(FProcessInfo.hProcess.get(), 5000);
    }
    FProcessInfo.hProcess.reset();
  }
  if (!FReportFile.empty() && FileExists(FReportFile)) DeleteFileQuietly(FReportFile);
}

}  // namespace quelmora
