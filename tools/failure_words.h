// Why report-dump gave no result, or could not deliver one, in the words it
// prints wherever it says so: the JSON's "reason", --summary's "error:",
// and the line on standard error. Each failure has one text, in one table
// for its kind (report/base/failure_table.h): a saved file's in
// DescribeLoadError (report/), a check's and the check's report's in
// DescribeCheckFailure (check/), what a command could not do besides here.
// Every text is a few words that a filter can match by their start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/check_outcome.h"
#include "report/load_report.h"

namespace quelmora {

// A saved file's failure in the words of DescribeLoadError; a reading
// that failed without saying why had no version line.
std::string FailureReason(const LoadError& error);

// Why one of a file's reports gave no result: the file's own failure (it
// is missing, unreadable or holds no text), else the report's.
LoadError ReportError(const LoadError& file_error, const Reading& report);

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

// Why --check gave no result: "the diagnostic tool did not finish in 300
// s", "the diagnostic tool could not start: file not found", "the
// diagnostic tool wrote no report", "the report has no version line", ...
CheckReason ReasonOf(const CheckOutcome& outcome, CheckStop stop, std::uint32_t timeout_seconds);

// What --check could not do besides reading.
enum class DumpTrouble : std::uint8_t {
  kReportNotKept,   // --keep-report: the copy of the tool's report
  kLineNotWritten,  // --output: the file that gets what was printed
  kFolderIsLink,    // --output: a folder on the way to it is a link
  kFileIsLink,      // --output: the file itself is a link
};

// The trouble with the call's words, when a call failed: "the report could
// not be kept: path not found".
std::string TroubleWords(DumpTrouble trouble, const CallFailure& call);

// Why --diff refuses a file of several reports: which of them is meant,
// only the person asking knows.
std::string SeveralReportsWords(size_t count);

// The line that tells why a report gave no result, ended by LF:
// "report-dump: <shown>: <reason> (<call>, error <code>)", the part in
// brackets only when a call failed.
std::string ErrorLine(std::string_view shown, const LoadError& error);
// The same for any reason, with the call that failed when one did.
std::string ErrorLine(std::string_view shown, std::string_view reason, const CallFailure& call);

}  // namespace quelmora
