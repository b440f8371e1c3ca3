// "Diagnostics": the machine's recent error reports, "+++ WER0 +++" to
// "+++ WER9 +++", each as the lines Windows Error Reporting keeps: the
// bucket and its type, the event's name, the problem signature P1 to P10,
// the files attached. Their labels are in the language of the machine
// ("Event Name", "Nome do Evento", "Имя события"); what every record has is
// also given in keys of our own, and the parameters of the events whose
// signature is well known are named.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/meaning/report_facts.h"

namespace quelmora {

constexpr std::u16string_view kRecordLabel = u"record";

// Reads the section's body into one object per record: first "record"
// ("WER0"), then each line as its label and value, split at the first colon
// that is not a path's ("C:\"); a line without such a colon under the empty
// label, but the paths below a label that ends its line ("Attached
// files:", "These files may be available here:") joined into its value.
class ErrorReportReader {
 public:
  void Line(std::u16string_view line, FactObjects& records);
  void Reset() { *this = ErrorReportReader(); }

 private:
  bool in_record_ = false;
  bool list_open_ = false;  // a label that ended its line takes the lines below
};

// What kind of trouble an event tells of.
enum class EventKind : std::uint8_t { kOther, kCrash, kHang, kKernel };

// An error report's own keys, read from its object.
struct ErrorReport {
  std::u16string_view record;             // "WER0"
  std::u16string_view event;              // "APPCRASH"; empty for "No Data"
  std::u16string_view type;               // the bucket's type, "4"
  std::array<std::u16string_view, 10> p;  // P1 to P10
  EventKind kind = EventKind::kOther;
};
ErrorReport ErrorReportOf(const FactList& record);

// "crash", "hang", "kernel", "other".
std::string_view EventKindKey(EventKind kind);

// The names of an event's parameters, P1 first, empty where a parameter
// has no name here; all empty for an event whose signature is not known.
const std::array<std::string_view, 10>& ParameterNames(std::u16string_view event);

// A few words for a desk: "APPCRASH Game.exe in Game.exe (c0000005)",
// "AppHangB1 Launcher.exe", "LiveKernelEvent 141", or the event alone.
std::u16string DescribeErrorReport(const ErrorReport& report);

}  // namespace quelmora
