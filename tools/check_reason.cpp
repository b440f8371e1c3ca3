#include "tools/check_reason.h"

#include "tools/failure_reason.h"

namespace quelmora {

namespace {

// The report's own failures, as a saved file's, but for the report's name:
// nobody gave this file, the tool wrote it.
std::string ReportReason(const LoadError& load) {
  switch (load.failure) {
    case LoadFailure::kNone:
    case LoadFailure::kNoVersion:
      return "the report has no version line";
    case LoadFailure::kMissing:
      return WithCallWords("the diagnostic tool wrote no report", load.call);
    case LoadFailure::kUnreadable:
      return WithCallWords("the report cannot be read", load.call);
    case LoadFailure::kNoText:
      return "the report holds no text";
    case LoadFailure::kNotReport:
      return "the diagnostic tool wrote a file that is not a report";
  }
  return {};
}

}  // namespace

CheckReason ReasonOf(const CheckOutcome& outcome, CheckStop stop, std::uint32_t timeout_seconds) {
  switch (stop) {
    case CheckStop::kTimedOut:
      return {"the diagnostic tool did not finish in " + std::to_string(timeout_seconds) + " s",
              {}};
    case CheckStop::kStopped:
      return {"the check was stopped before the diagnostic tool finished", {}};
    case CheckStop::kNone:
      break;
  }
  switch (outcome.failure) {
    case CheckFailure::kNone:
      return {};
    case CheckFailure::kNoReportName:
      return {WithCallWords("the report cannot be named in the temporary folder", outcome.call),
              outcome.call};
    case CheckFailure::kToolNotStarted:
      return {WithCallWords("the diagnostic tool could not start", outcome.call), outcome.call};
    case CheckFailure::kTimerNotStarted:
      return {"the check could not be watched", {}};
    case CheckFailure::kNoReport:
      return {"the diagnostic tool wrote no report", {}};
    case CheckFailure::kOldReport:
      return {"the diagnostic tool left an old report as it was", {}};
    case CheckFailure::kReportNotRead:
      return {ReportReason(outcome.load), outcome.load.call};
    case CheckFailure::kNotShown:
      return {"the reading could not be printed", {}};
  }
  return {};
}

}  // namespace quelmora
