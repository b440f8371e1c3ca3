// How one check ended, as one value: what the window shows and what
// report-dump --check prints are both taken from it.
#pragma once

#include <cstdint>
#include <string>

#include "report/base/call_failure.h"
#include "report/load_report.h"
#include "report/input/read_file.h"

namespace quelmora {

enum class CheckFailure : std::uint8_t {
  kNone,
  kNoReportName,     // the temporary folder could not be named (`call` says why)
  kToolNotStarted,   // the diagnostic tool could not be started (`call` says why)
  kTimerNotStarted,  // the poll timer could not be started
  kNoReport,         // the tool ended and left no report
  kOldReport,        // the tool ended and left an old report as it was
  kReportNotRead,    // the report gave no result (`load` says why)
  kNotShown,         // the reading could not be shown
};

struct CheckOutcome {
  // True once the check has ended, either way.
  bool ended = false;
  CheckFailure failure = CheckFailure::kNone;
  CallFailure call;
  LoadError load;
  // The version, the five lists and the facts; not ok() when the check
  // failed.
  Reading reading;
  // The report's path, named at the launch; kept here although the error
  // state forgets it, so that whoever must remove it can.
  NativePath report;

  bool ok() const { return ended && failure == CheckFailure::kNone; }
};

// What went wrong in a few words, the same wherever it is told: "the
// diagnostic tool could not start: file not found", "the diagnostic tool
// wrote no report", "the report has no version line", ... Empty for none.
std::string DescribeCheckFailure(const CheckOutcome& outcome);
// The call that failed, when the words name one.
CallFailure FailedCallOf(const CheckOutcome& outcome);

}  // namespace quelmora
