// One check of the installed DirectX: runs the diagnostic tool hidden,
// watches it on the window's timer, reads its report, and cleans up.
// Everything runs on the window's thread; the window forwards its events
// (first activation, timer tick, destruction) to the routines below.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "check/check_display.h"
#include "report/unique_handle_win.h"

namespace quelmora {

class CheckController {
 public:
  explicit CheckController(CheckDisplay& display) : display_(display) {}
  CheckController(const CheckController&) = delete;
  CheckController& operator=(const CheckController&) = delete;
  ~CheckController() = default;

  // Starts a check unless a version is already known.
  void StartCheck();
  // The timer's tick: animates the status and looks whether the tool ended.
  void TimerTimer();
  // Stops a tool that still runs and removes the report, if it is known.
  void FormDestroy();

  const std::wstring& Version() const { return FVersion; }
  const std::wstring& ReportFile() const { return FReportFile; }
  // The running tool's process handle, or null (for tests).
  HANDLE ToolProcess() const { return FProcessInfo.hProcess.get(); }

  // The report path: the temporary directory followed by "~10" and the
  // given extension; the same on every run. Empty when the temporary
  // directory cannot be named.
  static std::wstring MakeTempFileName(const std::wstring& extension);

 private:
  struct ProcessInfo {
    UniqueKernelHandle hProcess;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
  };

  void ShowError();
  void ParseReport();
  bool ToolStillRuns() const;
  bool ReportIsStale() const;

  CheckDisplay& display_;
  SECURITY_ATTRIBUTES FSecurityAttributes{};
  ProcessInfo FProcessInfo;
  std::wstring FReportFile;
  std::wstring FVersion;

  // Ticks of the status animation, 0 to 5.
  int timer_tag_ = 0;
  // True while a tick is being handled: a tick that arrives while the
  // handler lets pending messages through must not act on the same check.
  bool in_tick_ = false;
  // The last write time of a report left from an earlier run that could not
  // be deleted before the launch: if the file still has it when the tool
  // has ended, the tool did not write this check's report.
  std::optional<FILETIME> stale_report_time_;
};

}  // namespace quelmora
