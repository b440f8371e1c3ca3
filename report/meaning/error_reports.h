// "Diagnostics": the machine's recent error reports, "+++ WER0 +++" to
// "+++ WER9 +++", each as the lines Windows Error Reporting keeps: the
// bucket and its type, the event's name, the problem signature P1 to P10,
// the files attached. Their labels are in the language of the machine
// ("Event Name", "Nome do Evento", "Имя события"), so a record is read by
// its structure: its first line ends with the type's number, the event's
// name is the first label after it, and P1 to P10 are the same in every
// language. What every record has is also given in keys of our own
// (report/model/derived.h), and the parameters of the events whose
// signature is known are named.
#pragma once

#include <string_view>

#include "report/model/reading_writer.h"

namespace quelmora {

// Reads the section's body into one object per record: first "record"
// ("WER0"), then each line as its label and value, split at the first colon
// that is not a path's ("C:\"); a line without such a colon under the empty
// label, but the paths below a label that ends its line ("Attached
// files:", "These files may be available here:") joined into its value.
// A record whose line ends were lost, its labels run together ("type
// 1Event Name: APPCRASHResponse: ..."), is split again at each record's
// start, at the labels the real reports write, in each of their languages,
// and at P1 to P10 in order.
class ErrorReportReader {
 public:
  // A line of the section's body, trimmed.
  void Line(std::string_view text, FactSectionId id, ReadingWriter& writer);
  void Reset() { *this = ErrorReportReader(); }

 private:
  void BeginRecord(std::string_view name, FactSectionId id, ReadingWriter& writer);
  // A line of a record, split where its labels ran together.
  void RecordLine(std::string_view text, FactSectionId id, ReadingWriter& writer);
  // One label and its value; `colon` is where the label ends, or npos to
  // find it as in a line of its own.
  void Fact(std::string_view text, size_t colon, FactSectionId id, ReadingWriter& writer);

  bool in_record_ = false;
  bool list_open_ = false;  // a label that ended its line takes the lines below
  int last_parameter_ = 0;  // the record's last P1 to P10 so far
};

// An error report's own keys, read from its object; the words are not
// made (DescribeErrorReport makes them).
ErrorReportFields ErrorReportOf(const ObjectView& record);

// A few words for a desk: "APPCRASH Game.exe in Game.exe (c0000005)",
// "AppHangB1 Launcher.exe", "MoAppHang Microsoft.WindowsNotepad",
// "LiveKernelEvent 141", or the event alone.
std::string DescribeErrorReport(const ErrorReportFields& report, const Reading& reading);

}  // namespace quelmora
