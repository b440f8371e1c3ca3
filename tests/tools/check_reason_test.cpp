// The reasons report-dump --check gives for a check without a result.
#include "tools/failure_words.h"

#include <gtest/gtest.h>

namespace quelmora {
namespace {

// Runs a table of outcomes through ReasonOf and compares both parts of the answer: the words and
// the call failure returned beside them. A row supplies the failure, the failed call, the load
// error and the stop, and the loop copies the first three into a CheckOutcome and passes the stop
// separately. Rows share no state, so their order does not matter. With neither a failure nor a
// stop, the words are empty.
TEST(CheckReason, EachWayOfGivingNoResultInAFewWords) {
  // The number of the failed call picks the cause after the colon: 2 reads "file not found", 32
  // "in use by another program" and 3 "path not found".
  const CallFailure not_found{"CreateProcessW", ErrorCodes::kWindows, 2};
  const CallFailure sharing{"CreateFileW", ErrorCodes::kWindows, 32};
  const CallFailure file_not_found{"CreateFileW", ErrorCodes::kWindows, 2};
  const CallFailure path_not_found{"GetTempPathW", ErrorCodes::kWindows, 3};
  // The field told is the failure expected back, wherever it came in: through call when the tool
  // did not start, or inside load when the report was held open. It stays empty for rows where no
  // call failed. Several rows give a bare LoadFailure for load, which relies on its converting to
  // a LoadError.
  const struct {
    const char* name;
    CheckFailure failure;
    CallFailure call;
    LoadError load;
    CheckStop stop;
    const char* words;
    CallFailure told;
  } cases[] = {
      {"a version", CheckFailure::kNone, {}, {}, CheckStop::kNone, "", {}},
      {"the tool did not start",
       CheckFailure::kToolNotStarted,
       not_found,
       {},
       CheckStop::kNone,
       "the diagnostic tool could not start: file not found",
       not_found},
      {"no report",
       CheckFailure::kNoReport,
       {},
       {},
       CheckStop::kNone,
       "the diagnostic tool wrote no report",
       {}},
      {"no version line",
       CheckFailure::kReportNotRead,
       {},
       LoadFailure::kNoVersion,
       CheckStop::kNone,
       "the report has no version line",
       {}},
      {"an empty report",
       CheckFailure::kReportNotRead,
       {},
       LoadFailure::kNoText,
       CheckStop::kNone,
       "the report holds no text",
       {}},
      {"a report held open",
       CheckFailure::kReportNotRead,
       {},
       {LoadFailure::kUnreadable, sharing},
       CheckStop::kNone,
       "the report cannot be read: in use by another program",
       sharing},
      {"no name for the report",
       CheckFailure::kNoReportName,
       path_not_found,
       {},
       CheckStop::kNone,
       "the report cannot be named in the temporary folder: path not found",
       path_not_found},
      {"no timer",
       CheckFailure::kTimerNotStarted,
       {},
       {},
       CheckStop::kNone,
       "the check could not be watched",
       {}},
      {"an old report",
       CheckFailure::kOldReport,
       {},
       {},
       CheckStop::kNone,
       "the diagnostic tool left an old report as it was",
       {}},
      {"not printed",
       CheckFailure::kNotShown,
       {},
       {},
       CheckStop::kNone,
       "the reading could not be shown",
       {}},
      {"the report went before it was read",
       CheckFailure::kReportNotRead,
       {},
       {LoadFailure::kMissing, file_not_found},
       CheckStop::kNone,
       "the diagnostic tool wrote no report: file not found",
       file_not_found},
      {"a file that is no report",
       CheckFailure::kReportNotRead,
       {},
       LoadFailure::kNotReport,
       CheckStop::kNone,
       "the diagnostic tool wrote a file that is not a report",
       {}},
      {"a reading that failed without saying why",
       CheckFailure::kReportNotRead,
       {},
       LoadFailure::kNone,
       CheckStop::kNone,
       "the report has no version line",
       {}},
      {"the time is up",
       CheckFailure::kNone,
       {},
       {},
       CheckStop::kTimedOut,
       "the diagnostic tool did not finish in 300 s",
       {}},
      {"stopped at the console",
       CheckFailure::kNone,
       {},
       {},
       CheckStop::kStopped,
       "the check was stopped before the diagnostic tool finished",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CheckOutcome outcome;
    // This is set even for the rows that timed out or were stopped, so their words must come from
    // the stop argument.
    outcome.ended = true;
    outcome.failure = c.failure;
    outcome.call = c.call;
    outcome.load = c.load;
    // The 300 is the limit in seconds and comes back in the text, as in "did not finish in 300 s".
    const CheckReason reason = ReasonOf(outcome, c.stop, 300);
    EXPECT_EQ(reason.words, c.words);
    EXPECT_EQ(reason.call, c.told);
  }
}

}  // namespace
}  // namespace quelmora
