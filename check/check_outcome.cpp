#include "check/check_outcome.h"

#include "report/base/failure_table.h"

namespace quelmora {

namespace {

// Both the tool's ending without a report and a report that is not there
// when it is read.
constexpr std::string_view kNoReport = "the diagnostic tool wrote no report";

// Why the check gave no result.
constexpr FailureRow<CheckFailure> kCheckFailures[] = {
    {CheckFailure::kNone, {}},
    {CheckFailure::kNoReportName, {"the report cannot be named in the temporary folder", true}},
    {CheckFailure::kToolNotStarted, {"the diagnostic tool could not start", true}},
    {CheckFailure::kTimerNotStarted, {"the check could not be watched"}},
    {CheckFailure::kNoReport, {kNoReport}},
    {CheckFailure::kOldReport, {"the diagnostic tool left an old report as it was"}},
    {CheckFailure::kReportNotRead, {}},  // the report's own, below
    {CheckFailure::kNotShown, {"the reading could not be shown"}},
};
static_assert(RowsInOrder(kCheckFailures));

// Why the tool's report gave no result: as a saved file's, but for its
// name, since nobody gave this file: the tool wrote it. No words: a saved
// file's (it has no version line, as one that failed without saying why).
constexpr FailureRow<LoadFailure> kCheckReportFailures[] = {
    {LoadFailure::kNone, {}},
    {LoadFailure::kMissing, {kNoReport, true}},
    {LoadFailure::kUnreadable, {"the report cannot be read", true}},
    {LoadFailure::kNoVersion, {}},
    {LoadFailure::kNoText, {"the report holds no text"}},
    {LoadFailure::kNotReport, {"the diagnostic tool wrote a file that is not a report"}},
};
static_assert(RowsInOrder(kCheckReportFailures));

}  // namespace

std::string DescribeCheckFailure(const CheckOutcome& outcome) {
  if (outcome.failure == CheckFailure::kReportNotRead) {
    const LoadError& load = outcome.load;
    const FailureWords& words = WordsOf(kCheckReportFailures, load.failure);
    if (!words.text.empty()) return Said(words, load.call);
    return DescribeLoadError(LoadFailure::kNoVersion);
  }
  return Said(WordsOf(kCheckFailures, outcome.failure), outcome.call);
}

CallFailure FailedCallOf(const CheckOutcome& outcome) {
  if (outcome.failure == CheckFailure::kReportNotRead) return outcome.load.call;
  return WordsOf(kCheckFailures, outcome.failure).with_call ? outcome.call : CallFailure{};
}

}  // namespace quelmora
