#include <windows.h>

#include <chrono>
#include <string>

#include "check/check_controller.h"
#include "check/check_system_win.h"
#include "check/check_ticks.h"
#include "report/encoding/text_convert.h"
#include "tools/check_mode.h"
#include "tools/console_progress_win.h"
#include "tools/console_stop_win.h"
#include "tools/dump_printer.h"
#include "tools/failure_words.h"
#include "tools/output_file_win.h"

namespace quelmora {

namespace {

// A check without a window shows nothing while it runs; it only needs to
// know whether its poll timer would run.
class QuietDisplay final : public CheckDisplay {
 public:
  void SetStatusText(std::u16string_view) override {}
  void SetProgressPosition(int) override {}
  void ShowProgress(bool) override {}
  void ClearSections() override {}
  void ShowReading(const Reading&) override {}
  void EnableTimer(bool) override {}
  void ProcessPendingMessages() override {}
  void AnnounceStatus() override {}
};

// The computer's name; empty, with the call that failed, when Windows
// gives none.
std::string ComputerName(CallFailure& failure) {
  wchar_t name[256];
  DWORD size = 256;
  if (GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return Narrow({name, size});
  size = 256;
  if (GetComputerNameW(name, &size)) return Narrow({name, size});
  failure = {"GetComputerNameW", ErrorCodes::kWindows, GetLastError()};
  return {};
}

// Now, in UTC, as ISO 8601: "2026-12-16T03:21:07Z".
std::string UtcNow() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", now.wYear, now.wMonth,
                now.wDay, now.wHour, now.wMinute, now.wSecond);
  return text;
}

bool Exists(const NativePath& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Copies the report for --keep-report; false, with the call's failure,
// when it cannot.
bool KeepReport(const NativePath& report, const DumpInput& kept, CallFailure& failure) {
  if (!Exists(report)) {
    failure = {"CopyFileW", ErrorCodes::kWindows, ERROR_FILE_NOT_FOUND};
    return false;
  }
  if (!CopyFileW(report.c_str(), kept.path.c_str(), FALSE)) {
    failure = {"CopyFileW", ErrorCodes::kWindows, GetLastError()};
    return false;
  }
  return true;
}

// Replaces --output's file by what was printed; false, said on `err` with
// the call that failed, when it cannot. A folder's file is named after the
// computer, so there `name_failure`, the failure to learn its name, counts.
bool Deliver(const DumpInput& output, std::string_view computer, CallFailure name_failure,
             std::string_view printed, std::FILE* err) {
  const DumpInput target = OutputFileFor(output, computer);
  ReplaceFailure failure;
  if (computer.empty() && IsOutputFolder(output)) {
    failure.call = name_failure;
  } else if (ReplaceFileWhole(target.path, printed, failure)) {
    return true;
  }
  // A link's words name the call that showed it themselves.
  const CallFailure call = failure.link.call.empty() ? failure.call : CallFailure{};
  std::fputs(ErrorLine(target.shown, ReplaceFailureWords(failure), call).c_str(), err);
  return false;
}

}  // namespace

int RunCheck(const DumpRequest& request, std::FILE* out, std::FILE* err) {
  ConsoleStop console_stop;
  CallFailure name_failure;
  const std::string computer = ComputerName(name_failure);
  QuietDisplay display;
  WindowsCheckSystem system(CheckCaller::kCommandLine);
  CheckController controller(display, system, ReportAfterReading::kLeave);

  CheckStop stop = CheckStop::kNone;
  std::string checked_at;
  {
    ConsoleProgress progress;
    const auto started = std::chrono::steady_clock::now();
    progress.Show(0);
    controller.StartCheck();
    const TicksEnded ended = TickUntilEnded(
        controller, system, std::chrono::milliseconds(kPollPeriodMs),
        std::chrono::seconds(request.timeout_seconds), [&] {
          progress.Show(static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::steady_clock::now() - started)
                                             .count()));
          return console_stop.Requested();
        });
    checked_at = UtcNow();
    if (ended == TicksEnded::kTimedOut) stop = CheckStop::kTimedOut;
    if (ended == TicksEnded::kStopped) stop = CheckStop::kStopped;
  }
  const CheckOutcome& outcome = controller.Outcome();
  int status = outcome.ok() && stop == CheckStop::kNone ? 0 : 1;
  // A report the tool finished is copied first when asked; then the tool,
  // and through its job whatever it started, ends if it still runs, and
  // the report goes.
  CallFailure copy_failure;
  const bool copy_failed = request.keep_report && stop == CheckStop::kNone &&
                           !KeepReport(outcome.report, request.kept_report, copy_failure);
  controller.FormDestroy();
  if (!outcome.report.empty()) DeleteFileW(outcome.report.c_str());
  console_stop.CleanedUp();

  const CheckReason reason = ReasonOf(outcome, stop, request.timeout_seconds);
  static const Reading kNothing;
  const Reading& reading = stop == CheckStop::kNone ? outcome.reading : kNothing;
  // Printed whole at the end, and given to --output's file as it is.
  std::string printed;
  MakePrinter(request.format, [&printed](std::string_view text) {
    printed += text;
  })->Reading(CheckHead(computer, checked_at), reading, reason.words);
  std::fwrite(printed.data(), 1, printed.size(), out);
  std::fflush(out);
  if (!reason.words.empty()) {
    std::fputs(ErrorLine(computer, reason.words, reason.call).c_str(), err);
  }
  if (copy_failed) {
    status = 1;
    std::fputs(ErrorLine(request.kept_report.shown,
                         TroubleWords(DumpTrouble::kReportNotKept, copy_failure), copy_failure)
                   .c_str(),
               err);
  }
  if (request.output && !Deliver(request.output_target, computer, name_failure, printed, err)) {
    status = 1;
  }
  return status;
}

}  // namespace quelmora
