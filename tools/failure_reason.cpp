#include "tools/failure_reason.h"

namespace quelmora {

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

std::string WithCallWords(std::string reason, const CallFailure& call) {
  if (call) reason += ": " + ErrorWords(call.codes, call.code);
  return reason;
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
