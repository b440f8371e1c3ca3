#include "tools/failure_words.h"

#include <cstddef>

namespace quelmora {

namespace {

// The words of one failure, and whether the failing call's words follow
// them ("...: access denied").
struct Words {
  std::string_view text;
  bool with_call = false;
};

// One row of a table: the failure it is for, and its words.
template <typename Failure>
struct Row {
  Failure failure;
  Words words;
};

// A table holds a row for each failure of its kind, in the kind's order,
// so that a failure finds its row by its value.
template <typename Failure, size_t N>
constexpr bool InOrder(const Row<Failure> (&rows)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (static_cast<size_t>(rows[i].failure) != i) return false;
  }
  return true;
}

template <typename Failure, size_t N>
const Words& WordsOf(const Row<Failure> (&rows)[N], Failure failure) {
  return rows[static_cast<size_t>(failure)].words;
}

// Both the tool's ending without a report and a report that is not there
// when it is read.
constexpr std::string_view kNoReport = "the diagnostic tool wrote no report";

// Why the check gave no result.
constexpr Row<CheckFailure> kCheckFailures[] = {
    {CheckFailure::kNone, {}},
    {CheckFailure::kNoReportName, {"the report cannot be named in the temporary folder", true}},
    {CheckFailure::kToolNotStarted, {"the diagnostic tool could not start", true}},
    {CheckFailure::kTimerNotStarted, {"the check could not be watched"}},
    {CheckFailure::kNoReport, {kNoReport}},
    {CheckFailure::kOldReport, {"the diagnostic tool left an old report as it was"}},
    {CheckFailure::kReportNotRead, {}},  // the report's own, below
    {CheckFailure::kNotShown, {"the reading could not be printed"}},
};
static_assert(InOrder(kCheckFailures));

// Why the tool's report gave no result: as a saved file's, but for its
// name, since nobody gave this file: the tool wrote it. No words: a saved
// file's (it has no version line, as one that failed without saying why).
constexpr Row<LoadFailure> kCheckReportFailures[] = {
    {LoadFailure::kNone, {}},
    {LoadFailure::kMissing, {kNoReport, true}},
    {LoadFailure::kUnreadable, {"the report cannot be read", true}},
    {LoadFailure::kNoVersion, {}},
    {LoadFailure::kNoText, {"the report holds no text"}},
    {LoadFailure::kNotReport, {"the diagnostic tool wrote a file that is not a report"}},
};
static_assert(InOrder(kCheckReportFailures));

constexpr Row<DumpTrouble> kTroubles[] = {
    {DumpTrouble::kReportNotKept, {"the report could not be kept", true}},
    {DumpTrouble::kLineNotWritten, {"the line could not be written", true}},
};
static_assert(InOrder(kTroubles));

// The words, with the call's when they take them and a call failed.
std::string Said(const Words& words, const CallFailure& call) {
  std::string text(words.text);
  if (words.with_call && call) text += ": " + ErrorWords(call.codes, call.code);
  return text;
}

}  // namespace

std::string FailureReason(const LoadError& error) {
  return DescribeLoadError(error.failure == LoadFailure::kNone ? LoadFailure::kNoVersion : error);
}

LoadError ReportError(const LoadError& file_error, const ReportResult& report) {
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
  if (outcome.failure == CheckFailure::kReportNotRead) {
    const LoadError& load = outcome.load;
    const Words& words = WordsOf(kCheckReportFailures, load.failure);
    return {words.text.empty() ? FailureReason(LoadFailure::kNoVersion) : Said(words, load.call),
            load.call};
  }
  const Words& words = WordsOf(kCheckFailures, outcome.failure);
  return {Said(words, outcome.call), words.with_call ? outcome.call : CallFailure{}};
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
