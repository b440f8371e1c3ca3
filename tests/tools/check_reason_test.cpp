// The reasons report-dump --check gives for a check without a result.
#include "tools/check_reason.h"

#include <gtest/gtest.h>

namespace quelmora {
namespace {

TEST(CheckReason, EachWayOfGivingNoResultInAFewWords) {
  const CallFailure not_found{"CreateProcessW", ErrorCodes::kWindows, 2};
  const CallFailure sharing{"CreateFileW", ErrorCodes::kWindows, 32};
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
    outcome.ended = true;
    outcome.failure = c.failure;
    outcome.call = c.call;
    outcome.load = c.load;
    const CheckReason reason = ReasonOf(outcome, c.stop, 300);
    EXPECT_EQ(reason.words, c.words);
    EXPECT_EQ(reason.call, c.told);
  }
}

}  // namespace
}  // namespace quelmora
