// One check of the installed DirectX: runs the diagnostic tool hidden,
// watches it on the window's timer while the status and the progress bar
// move, reads its report, and cleans up. Everything runs on the window's
// thread; the window forwards its events (first activation, timer tick,
// destruction) to the routines below. The decisions are made here, free of
// Windows: the processes and files are behind CheckSystem, and the display
// is told what to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "check/check_display.h"
#include "check/check_outcome.h"
#include "check/check_system.h"
#include "report/input/read_file.h"

namespace quelmora {

// What becomes of the report once it is read: the window removes it at
// once; report-dump --check keeps it for a moment, to copy it when asked,
// and removes it itself, whatever the outcome.
enum class ReportAfterReading : std::uint8_t { kRemove, kLeave };

class CheckController {
 public:
  // The progress bar runs from 1 to this and starts again at 1.
  static constexpr int kProgressMax = 20;

  CheckController(CheckDisplay& display, CheckSystem& system,
                  ReportAfterReading after_reading = ReportAfterReading::kRemove)
      : display_(display), system_(system), after_reading_(after_reading) {}
  CheckController(const CheckController&) = delete;
  CheckController& operator=(const CheckController&) = delete;
  ~CheckController() = default;

  // Starts a check unless a version is already known.
  void StartCheck();
  // The timer's tick: moves the status and the bar, and looks whether the
  // tool has ended.
  void TimerTimer();
  // Stops a tool that still runs and removes the report, if it is known.
  void FormDestroy();

  const std::u16string& Version() const { return FVersion; }
  const NativePath& ReportFile() const { return FReportFile; }
  // From the launch until a tick finds the tool ended.
  bool Polling() const { return polling_; }
  // How the last check ended: its reading, its failure, its report's path.
  const CheckOutcome& Outcome() const { return outcome_; }
  // Why the last check ended in "Error!", which is all the window shows:
  // the call that failed with its code ("CreateProcessW: file not found"),
  // or what was wrong with the report ("the report has no version line").
  // Empty while no check has failed.
  std::string Failure() const { return DescribeCheckFailure(outcome_); }

 private:
  void ShowError(CheckFailure failure);
  void ParseReport();
  bool ReportIsStale();
  void SetStatus(std::u16string text);

  CheckDisplay& display_;
  CheckSystem& system_;
  ReportAfterReading after_reading_;
  NativePath FReportFile;
  std::u16string FVersion;
  CheckOutcome outcome_;

  bool tool_launched_ = false;
  // From the launch until a tick finds the tool ended.
  bool polling_ = false;
  // What the display shows, kept here so that it is never read back.
  std::u16string status_;
  int progress_ = 0;
  // Ticks of the status animation, 0 to 5.
  int timer_tag_ = 0;
  // True while a tick is being handled: a tick that arrives while the
  // handler lets pending messages through must not act on the same check.
  bool in_tick_ = false;
  // The last write time of a report left from an earlier run that could not
  // be deleted before the launch: if the file still has it when the tool
  // has ended, the tool did not write this check's report.
  std::optional<std::uint64_t> stale_report_time_;
};

}  // namespace quelmora
