#include "report/meaning/error_reports.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

using Names = std::array<std::string_view, 10>;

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
  std::u16string_view event;
  EventKind kind;
  const Names* names;
};

// Events by name: what kind of trouble, and their parameters' names where
// known. Other events (updates, telemetry, installers) are kOther.
constexpr EventRow kEvents[] = {
    {u"APPCRASH", EventKind::kCrash, &kApplicationCrash},
    {u"BEX", EventKind::kCrash, &kBufferOverrun},
    {u"BEX64", EventKind::kCrash, &kBufferOverrun},
    {u"CLR20r3", EventKind::kCrash, &kDotNetCrash},
    {u"MoAppCrash", EventKind::kCrash, &kNoNames},
    {u"MoBEX", EventKind::kCrash, &kNoNames},
    {u"AppHangB1", EventKind::kHang, &kApplicationHang},
    {u"AppHangTransient", EventKind::kHang, &kNoNames},
    {u"MoAppHang", EventKind::kHang, &kNoNames},
    {u"MoAppHangXProc", EventKind::kHang, &kNoNames},
    {u"LiveKernelEvent", EventKind::kKernel, &kKernelEvent},
    {u"BlueScreen", EventKind::kKernel, &kKernelEvent},
};

const EventRow* RowOf(std::u16string_view event) {
  for (const EventRow& row : kEvents) {
    if (row.event == event) return &row;
  }
  return nullptr;
}

bool StartsRecord(std::u16string_view text) {
  return text.size() >= 12 && text.substr(0, 7) == u"+++ WER" &&
         text.substr(text.size() - 5) == u" +++:";
}

// "P1" to "P10", as the label stands, whatever space or no-break space the
// language puts before the colon.
int ParameterNumber(std::u16string_view label) {
  if (label.size() < 2 || label[0] != u'P') return 0;
  int number = 0;
  size_t at = 1;
  for (; at < label.size() && at < 3 && label[at] >= u'0' && label[at] <= u'9'; ++at) {
    number = number * 10 + (label[at] - u'0');
  }
  for (; at < label.size(); ++at) {
    if (label[at] != u' ' && label[at] != u'\u00A0') return 0;
  }
  return number >= 1 && number <= 10 ? number : 0;
}

// The colon that ends a line's label: the first that a path's "C:\" or an
// address's "https:/" does not hold.
size_t LabelColon(std::u16string_view text) {
  for (size_t at = text.find(u':'); at != std::u16string_view::npos; at = text.find(u':', at + 1)) {
    if (at + 1 == text.size() || (text[at + 1] != u'\\' && text[at + 1] != u'/')) return at;
  }
  return std::u16string_view::npos;
}

std::u16string_view TrailingDigits(std::u16string_view text) {
  size_t at = text.size();
  while (at > 0 && text[at - 1] >= u'0' && text[at - 1] <= u'9') --at;
  return text.substr(at);
}

}  // namespace

void ErrorReportReader::Line(std::u16string_view line, FactObjects& records) {
  const std::u16string_view text = Trim(line);
  if (StartsRecord(text)) {
    records.BeginObject();
    records.Add(kRecordLabel, text.substr(4, text.size() - 9));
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
  if (colon == std::u16string_view::npos) {
    // A path below "Attached files:", or a line that has no label.
    if (list_open_) return records.Continue(text, FactObjects::Joined::kNotAfterNothing);
    records.Add(u"", text);
    return;
  }
  const std::u16string_view label = Trim(text.substr(0, colon));
  const std::u16string_view value = Trim(text.substr(colon + 1));
  records.Add(label, value);
  // A label that ends its line may head a list of paths, but for a
  // signature's parameters, which may be empty.
  list_open_ = value.empty() && ParameterNumber(label) == 0;
}

ErrorReport ErrorReportOf(const FactList& record) {
  ErrorReport report;
  bool bucket_seen = false;
  for (size_t i = 0; i < record.size(); ++i) {
    const Fact fact = record[i];
    if (i == 0 && fact.label == kRecordLabel) {
      report.record = fact.value;
      continue;
    }
    if (const int p = ParameterNumber(fact.label); p != 0) {
      report.p[static_cast<size_t>(p - 1)] = fact.value;
      continue;
    }
    // The bucket's line has no label; the event's name is the line after.
    if (!bucket_seen && fact.label.empty() && fact.value != u"No Data") {
      bucket_seen = true;
      report.type = TrailingDigits(fact.value);
    } else if (bucket_seen && report.event.empty() && !fact.label.empty()) {
      report.event = fact.value;
    }
  }
  if (const EventRow* row = RowOf(report.event)) report.kind = row->kind;
  return report;
}

std::string_view EventKindKey(EventKind kind) {
  switch (kind) {
    case EventKind::kOther:
      return "other";
    case EventKind::kCrash:
      return "crash";
    case EventKind::kHang:
      return "hang";
    case EventKind::kKernel:
      return "kernel";
  }
  return {};
}

const std::array<std::string_view, 10>& ParameterNames(std::u16string_view event) {
  const EventRow* row = RowOf(event);
  return row ? *row->names : kNoNames;
}

std::u16string DescribeErrorReport(const ErrorReport& report) {
  std::u16string words(report.event);
  const Names& names = ParameterNames(report.event);
  auto named = [&](std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return report.p[i];
    }
    return std::u16string_view();
  };
  switch (report.kind) {
    case EventKind::kCrash:
    case EventKind::kHang:
      if (const std::u16string_view application = named("application"); !application.empty()) {
        words += u" ";
        words += application;
      }
      if (const std::u16string_view module = named("module"); !module.empty()) {
        words += u" in ";
        words += module;
      }
      if (const std::u16string_view code = named("exception_code"); !code.empty()) {
        words += u" (";
        words += code;
        words += u")";
      } else if (const std::u16string_view exception = named("exception"); !exception.empty()) {
        words += u" (";
        words += exception;
        words += u")";
      }
      break;
    case EventKind::kKernel:
      if (const std::u16string_view code = named("code"); !code.empty()) {
        words += u" ";
        words += code;
      }
      break;
    case EventKind::kOther:
      break;
  }
  return words;
}

}  // namespace quelmora
