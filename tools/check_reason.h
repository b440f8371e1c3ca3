// Why report-dump --check gave no result, in the style of the reasons for
// a saved file: a few words that a filter can match by their start, and
// the Windows call that failed, when one did.
#pragma once

#include <cstdint>
#include <string>

#include "check/check_outcome.h"

namespace quelmora {

// How the check's wait ended, besides the check's own end.
enum class CheckStop : std::uint8_t {
  kNone,      // the check ended by itself
  kTimedOut,  // --timeout passed first
  kStopped,   // Ctrl+C, Ctrl+Break, or the console closing
};

struct CheckReason {
  std::string words;  // empty when the check gave a version
  CallFailure call;   // the call that failed, if one did
};

// "the diagnostic tool did not finish in 300 s", "the diagnostic tool could
// not start: file not found", "the diagnostic tool wrote no report", "the
// report has no version line", ...
CheckReason ReasonOf(const CheckOutcome& outcome, CheckStop stop, std::uint32_t timeout_seconds);

}  // namespace quelmora
