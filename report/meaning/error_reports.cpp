#include "report/meaning/error_reports.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

using Names = ParameterNames;

// The signatures of the events that a desk meets most, as Windows shows
// them in Reliability Monitor's technical details of a problem, and as the
// 36 real reports bear out (the module and exception code of APPCRASH, the
// exception's name in CLR20r3's P9, a LiveKernelEvent's code in P1).
constexpr Names kApplicationCrash = {
    "application",    "application_version", "application_timestamp", "module",
    "module_version", "module_timestamp",    "exception_code",        "offset"};
// A buffer overrun: the offset comes before the code, and the exception's
// data follows.
constexpr Names kBufferOverrun = {"application", "application_version", "application_timestamp",
                                  "module",      "module_version",      "module_timestamp",
                                  "offset",      "exception_code",      "exception_data"};
constexpr Names kApplicationHang = {"application", "application_version", "application_timestamp",
                                    "hang_signature", "hang_type"};
constexpr Names kDotNetCrash = {"application", "application_version", "application_timestamp",
                                "assembly",    "assembly_version",    "assembly_timestamp",
                                "method",      "il_offset",           "exception"};
// A kernel event or a stop error: its code, its four parameters, then the
// system it happened on.
constexpr Names kKernelEvent = {"code",        "parameter_1", "parameter_2",  "parameter_3",
                                "parameter_4", "os_version",  "service_pack", "product"};
constexpr Names kNoNames = {};

struct EventRow {
  std::string_view event;
  EventKind kind;
  const Names* names;
};

// Events by name: what kind of trouble, and their parameters' names where
// known. Other events (updates, telemetry, installers) are kOther.
constexpr EventRow kEvents[] = {
    {"APPCRASH", EventKind::kCrash, &kApplicationCrash},
    {"BEX", EventKind::kCrash, &kBufferOverrun},
    {"BEX64", EventKind::kCrash, &kBufferOverrun},
    {"CLR20r3", EventKind::kCrash, &kDotNetCrash},
    {"MoAppCrash", EventKind::kCrash, &kNoNames},
    {"MoBEX", EventKind::kCrash, &kNoNames},
    {"AppHangB1", EventKind::kHang, &kApplicationHang},
    {"AppHangTransient", EventKind::kHang, &kNoNames},
    {"MoAppHang", EventKind::kHang, &kNoNames},
    {"MoAppHangXProc", EventKind::kHang, &kNoNames},
    {"LiveKernelEvent", EventKind::kKernel, &kKernelEvent},
    {"BlueScreen", EventKind::kKernel, &kKernelEvent},
};

const EventRow* RowOf(std::string_view event) {
  for (const EventRow& row : kEvents) {
    if (row.event == event) return &row;
  }
  return nullptr;
}

bool StartsRecord(std::string_view text) {
  return text.size() >= 12 && text.substr(0, 7) == "+++ WER" &&
         text.substr(text.size() - 5) == " +++:";
}

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// "P1" to "P10", as the label stands, whatever space or no-break space the
// language puts before the colon.
int ParameterNumber(std::string_view label) {
  if (label.size() < 2 || label[0] != 'P') return 0;
  int number = 0;
  size_t at = 1;
  for (; at < label.size() && at < 3 && label[at] >= '0' && label[at] <= '9'; ++at) {
    number = number * 10 + (label[at] - '0');
  }
  while (at < label.size()) {
    if (label[at] == ' ') {
      ++at;
    } else if (label.substr(at, kNoBreakSpace.size()) == kNoBreakSpace) {
      at += kNoBreakSpace.size();
    } else {
      return 0;
    }
  }
  return number >= 1 && number <= 10 ? number : 0;
}

// The colon that ends a line's label: the first that a path's "C:\" or an
// address's "https:/" does not hold.
size_t LabelColon(std::string_view text) {
  for (size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1)) {
    if (at + 1 == text.size() || (text[at + 1] != '\\' && text[at + 1] != '/')) return at;
  }
  return std::string_view::npos;
}

std::string_view TrailingDigits(std::string_view text) {
  size_t at = text.size();
  while (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9') --at;
  return text.substr(at);
}

}  // namespace

void ErrorReportReader::Line(std::string_view text, FactSectionId id, ReadingWriter& writer) {
  if (StartsRecord(text)) {
    writer.BeginObject(id);
    writer.AddFact(id, kRecordLabel, text.substr(4, text.size() - 9));
    in_record_ = true;
    list_open_ = false;
    return;
  }
  if (text.empty()) {
    list_open_ = false;
    return;
  }
  // The heading before WER0, "Windows Error Reporting:", is no report.
  if (!in_record_) return;
  const size_t colon = LabelColon(text);
  if (colon == std::string_view::npos) {
    // A path below "Attached files:", or a line that has no label.
    if (list_open_) return writer.ContinueFact(text, ReadingWriter::Joined::kNotAfterNothing);
    writer.AddFact(id, "", text);
    return;
  }
  const std::string_view label = Trim(text.substr(0, colon));
  const std::string_view value = Trim(text.substr(colon + 1));
  writer.AddFact(id, label, value);
  // A label that ends its line may head a list of paths, but for a
  // signature's parameters, which may be empty.
  list_open_ = value.empty() && ParameterNumber(label) == 0;
}

ErrorReportFields ErrorReportOf(const ObjectView& record) {
  ErrorReportFields report;
  std::string_view event;
  bool bucket_seen = false;
  for (size_t i = 0; i < record.size(); ++i) {
    const Fact& fact = record[i];
    const std::string_view label = record.Label(i);
    if (i == 0 && label == kRecordLabel) {
      report.record = fact.value;
      continue;
    }
    if (const int p = ParameterNumber(label); p != 0) {
      report.p[static_cast<size_t>(p - 1)] = fact.value;
      continue;
    }
    // The bucket's line has no label; the event's name is the line after.
    const std::string_view value = record.Value(i);
    if (!bucket_seen && label.empty() && value != "No Data") {
      bucket_seen = true;
      const std::string_view digits = TrailingDigits(value);
      report.type = {fact.value.at + static_cast<std::uint32_t>(value.size() - digits.size()),
                     static_cast<std::uint32_t>(digits.size())};
    } else if (bucket_seen && event.empty() && !label.empty()) {
      report.event = fact.value;
      event = value;
    }
  }
  if (const EventRow* row = RowOf(event)) {
    report.kind = row->kind;
    if (!row->names->front().empty()) report.names = row->names;
  }
  return report;
}

std::string DescribeErrorReport(const ErrorReportFields& report, const Reading& reading) {
  std::string words(reading.Text(report.event));
  auto named = [&](std::string_view name) {
    if (!report.names) return std::string_view();
    for (size_t i = 0; i < report.names->size(); ++i) {
      if ((*report.names)[i] == name) return reading.Text(report.p[i]);
    }
    return std::string_view();
  };
  switch (report.kind) {
    case EventKind::kCrash:
    case EventKind::kHang:
      if (const std::string_view application = named("application"); !application.empty()) {
        words += " ";
        words += application;
      }
      if (const std::string_view module = named("module"); !module.empty()) {
        words += " in ";
        words += module;
      }
      if (const std::string_view code = named("exception_code"); !code.empty()) {
        words += " (";
        words += code;
        words += ")";
      } else if (const std::string_view exception = named("exception"); !exception.empty()) {
        words += " (";
        words += exception;
        words += ")";
      }
      break;
    case EventKind::kKernel:
      if (const std::string_view code = named("code"); !code.empty()) {
        words += " ";
        words += code;
      }
      break;
    case EventKind::kOther:
      break;
  }
  return words;
}

}  // namespace quelmora
