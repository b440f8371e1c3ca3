#include "tools/failure_words.h"

#include <cstddef>

#include "report/base/failure_table.h"

namespace quelmora {

namespace {

// What --check could not do besides reading.
constexpr FailureRow<DumpTrouble> kTroubles[] = {
    {DumpTrouble::kReportNotKept, {"the report could not be kept", true}},
    {DumpTrouble::kLineNotWritten, {"the line could not be written", true}},
    {DumpTrouble::kFolderIsLink, {"the folder is a link", false}},
    {DumpTrouble::kFileIsLink, {"the file is a link", false}},
};
static_assert(RowsInOrder(kTroubles));

}  // namespace

std::string FailureReason(const LoadError& error) {
  return DescribeLoadError(error.failure == LoadFailure::kNone ? LoadFailure::kNoVersion : error);
}

LoadError ReportError(const LoadError& file_error, const Reading& report) {
  switch (file_error.failure) {
    case LoadFailure::kMissing:
    case LoadFailure::kUnreadable:
    case LoadFailure::kNoText:
      return file_error;
    case LoadFailure::kNone:
    case LoadFailure::kNoVersion:
    case LoadFailure::kNotReport:
      break;
  }
  return ErrorOfReport(report);
}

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
  return {DescribeCheckFailure(outcome), FailedCallOf(outcome)};
}

std::string TroubleWords(DumpTrouble trouble, const CallFailure& call) {
  return Said(WordsOf(kTroubles, trouble), call);
}

std::string SeveralReportsWords(size_t count) {
  return "the file holds " + std::to_string(count) +
         " reports; compare two files of one report each";
}

std::string ErrorLine(std::string_view shown, const LoadError& error) {
  return ErrorLine(shown, FailureReason(error), error.call);
}

std::string ErrorLine(std::string_view shown, std::string_view reason, const CallFailure& call) {
  std::string line = "report-dump: " + std::string(shown) + ": " + std::string(reason);
  if (call) line += " (" + CallFailureDetail(call) + ")";
  return line + "\n";
}

}  // namespace quelmora
