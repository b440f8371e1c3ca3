// Why a report gave no result, in the same words wherever report-dump says
// it: in the JSON's "reason", in --summary, and on standard error.
#pragma once

#include <string>
#include <string_view>

#include "report/load_report.h"

namespace quelmora {

// The words of DescribeLoadError; a reading that failed without saying why
// had no version line.
std::string FailureReason(const LoadError& error);

// Why one of a file's reports gave no result: the file's own failure (it
// is missing, unreadable or holds no text), else the report's.
LoadError ReportError(const LoadError& file_error, const ReportResult& report);

// "<reason>: <the call's code in words>", or the reason alone when no call
// failed.
std::string WithCallWords(std::string reason, const CallFailure& call);

// The line that tells why a report gave no result, ended by LF:
// "report-dump: <shown>: <reason> (<call>, error <code>)", the part in
// brackets only when a call failed.
std::string ErrorLine(std::string_view shown, const LoadError& error);
// The same for any reason, with the call that failed when one did.
std::string ErrorLine(std::string_view shown, std::string_view reason, const CallFailure& call);

}  // namespace quelmora
