#include "tools/failure_reason.h"

namespace quelmora {

std::string FailureReason(const LoadError& error) {
  return DescribeLoadError(error.failure == LoadFailure::kNone ? LoadFailure::kNoVersion : error);
}

std::string ErrorLine(std::string_view shown, const LoadError& error) {
  std::string line = "report-dump: " + std::string(shown) + ": ";
  line += FailureReason(error);
  if (error.call) line += " (" + CallFailureDetail(error.call) + ")";
  return line + "\n";
}

}  // namespace quelmora
