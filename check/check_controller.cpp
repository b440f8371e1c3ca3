#include "check/check_controller.h"

#include "report/encoding/text_convert.h"

#include <utility>

namespace quelmora {

namespace {

constexpr char16_t kFirstStatus[] = u"Check .";
constexpr int kDotsPerCycle = 6;

NativePath ReportExtension() {
  return {'.', 't', 'm', 'p'};
}

}  // namespace

void CheckController::SetStatus(std::u16string text) {
  status_ = std::move(text);
  display_.SetStatusText(status_);
}

void CheckController::StartCheck() {
  if (!FVersion.empty()) return;
  outcome_ = {};

  CallFailure failed;
  FReportFile = system_.MakeTempFileName(ReportExtension(), failed);
  outcome_.report = FReportFile;
  if (FReportFile.empty()) {
    outcome_.call = failed;
    ShowError(CheckFailure::kNoReportName);
    return;
  }
  // An old report is removed first; if it cannot be, the launch goes ahead,
  // but that file must not be taken for this check's report later.
  stale_report_time_.reset();
  if (system_.FileExists(FReportFile)) {
    system_.DeleteFileQuietly(FReportFile);
    if (system_.FileExists(FReportFile)) stale_report_time_ = system_.LastWriteTime(FReportFile);
  }

  if (!system_.LaunchTool(FReportFile, failed)) {
    outcome_.call = failed;
    ShowError(CheckFailure::kToolNotStarted);
    return;
  }
  tool_launched_ = true;
  try {
    display_.EnableTimer(true);
  } catch (...) {
    // Without the timer no one would see the tool end, and the status would
    // stay at its first dot: the tool is stopped and its report removed, the
    // check ends in the error state, and the failure goes on to the window,
    // which tells of it.
    FormDestroy();
    ShowError(CheckFailure::kTimerNotStarted);
    throw;
  }
  polling_ = true;
  timer_tag_ = 0;
  SetStatus(kFirstStatus);
  progress_ = 1;
  display_.SetProgressPosition(progress_);
  display_.ShowProgress(true);
  display_.ProcessPendingMessages();
}

void CheckController::TimerTimer() {
  // Only a running check has ticks to act on; a tick message that was on
  // its way when the timer stopped finds nothing to do.
  if (in_tick_ || !polling_) return;
  in_tick_ = true;
  struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clear_on_exit{in_tick_};

  std::u16string text = status_ + u".";
  progress_ = progress_ == kProgressMax ? 1 : progress_ + 1;
  display_.SetProgressPosition(progress_);
  if (++timer_tag_ >= kDotsPerCycle) {
    timer_tag_ = 0;
    text = kFirstStatus;
  }
  SetStatus(std::move(text));
  display_.ProcessPendingMessages();

  if (!system_.ToolStillRuns()) {
    polling_ = false;
    display_.EnableTimer(false);
    display_.ShowProgress(false);
    struct StopToolOnExit {
      CheckSystem& system;
      ~StopToolOnExit() { system.TerminateTool(false); }
    } stop_tool{system_};
    try {
      ParseReport();
    } catch (...) {
      // Whatever fails while the outcome is read or shown, the check ends
      // in the error state rather than half shown; the failure itself goes
      // on to the window, which tells of it.
      FVersion.clear();
      outcome_.reading = {};
      ShowError(CheckFailure::kNotShown);
      throw;
    }
  }
}

bool CheckController::ReportIsStale() {
  if (!stale_report_time_) return false;
  const std::optional<std::uint64_t> now = system_.LastWriteTime(FReportFile);
  return now && *now == *stale_report_time_;
}

void CheckController::ShowError(CheckFailure failure) {
  outcome_.ended = true;
  outcome_.failure = failure;
  SetStatus(u"Error!");
  display_.ShowProgress(false);
  FReportFile.clear();
  display_.ClearSections();
  display_.ProcessPendingMessages();
  display_.AnnounceStatus();
}

void CheckController::ParseReport() {
  FVersion.clear();
  display_.ClearSections();
  if (!system_.FileExists(FReportFile)) {
    ShowError(CheckFailure::kNoReport);
    return;
  }
  if (ReportIsStale()) {
    ShowError(CheckFailure::kOldReport);
    return;
  }
  Reading result = system_.ReadReport(FReportFile, outcome_.load);
  if (!result.ok()) {
    // The error state forgets the path, so the report stays for a look.
    ShowError(CheckFailure::kReportNotRead);
    return;
  }
  FVersion = WidenWtf8ToUtf16(result.Version());
  outcome_.reading = std::move(result);
  display_.ShowReading(outcome_.reading);
  if (after_reading_ == ReportAfterReading::kRemove && !FReportFile.empty() &&
      system_.FileExists(FReportFile)) {
    system_.DeleteFileQuietly(FReportFile);
  }
  outcome_.ended = true;
  SetStatus(FVersion);
  display_.ProcessPendingMessages();
  display_.AnnounceStatus();
}

void CheckController::FormDestroy() {
  if (tool_launched_) {
    // Termination is asynchronous: the wait lets the tool let go of its
    // report, or the deletion below would fail and leave it behind.
    if (system_.ToolStillRuns()) system_.TerminateTool(true);
    system_.ReleaseTool();
    tool_launched_ = false;
  }
  if (!FReportFile.empty() && system_.FileExists(FReportFile)) {
    system_.DeleteFileQuietly(FReportFile);
  }
}

}  // namespace quelmora
