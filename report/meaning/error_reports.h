// "Diagnostics": the machine's recent error reports, "+++ WER0 +++" to
// "+++ WER9 +++", each as the lines Windows Error Reporting keeps: the
// bucket and its type, the event's name, the problem signature P1 to P10,
// the files attached. Their labels are in the language of the machine
// ("Event Name", "Nome do Evento", "Имя события"); what every record has is
// also given in keys of our own (report/model/derived.h), and the
// parameters of the events whose signature is well known are named.
#pragma once

#include <string_view>

#include "report/model/reading_writer.h"

namespace quelmora {

// Reads the section's body into one object per record: first "record"
// ("WER0"), then each line as its label and value, split at the first colon
// that is not a path's ("C:\"); a line without such a colon under the empty
// label, but the paths below a label that ends its line ("Attached
// files:", "These files may be available here:") joined into its value.
class ErrorReportReader {
 public:
  // A line of the section's body, trimmed.
  void Line(std::string_view text, FactSectionId id, ReadingWriter& writer);
  void Reset() { *this = ErrorReportReader(); }

 private:
  bool in_record_ = false;
  bool list_open_ = false;  // a label that ended its line takes the lines below
};

// An error report's own keys, read from its object; the words are not
// made (DescribeErrorReport makes them).
ErrorReportFields ErrorReportOf(const ObjectView& record);

// A few words for a desk: "APPCRASH Game.exe in Game.exe (c0000005)",
// "AppHangB1 Launcher.exe", "LiveKernelEvent 141", or the event alone.
std::string DescribeErrorReport(const ErrorReportFields& report, const Reading& reading);

}  // namespace quelmora
