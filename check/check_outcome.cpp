#include "check/check_outcome.h"

namespace quelmora {

std::string DescribeCheckFailure(const CheckOutcome& outcome) {
  switch (outcome.failure) {
    case CheckFailure::kNone:
      return {};
    case CheckFailure::kNoReportName:
    case CheckFailure::kToolNotStarted:
      return DescribeCallFailure(outcome.call);
    case CheckFailure::kTimerNotStarted:
      return "the poll timer could not be started";
    case CheckFailure::kNoReport:
      return "the tool left no report";
    case CheckFailure::kOldReport:
      return "the tool left the old report as it was";
    case CheckFailure::kReportNotRead:
      return outcome.load.call ? DescribeCallFailure(outcome.load.call)
                               : DescribeLoadError(outcome.load);
    case CheckFailure::kNotShown:
      return "the results could not be shown";
  }
  return {};
}

}  // namespace quelmora
