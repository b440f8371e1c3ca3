#include "tools/json_format.h"

#include "report/meaning/error_reports.h"
#include "report/meaning/report_dates.h"
#include "report/model/section_table.h"
#include "report/meaning/sizes.h"
#include "report/encoding/text_convert.h"
#include "report/meaning/usb_tree.h"
#include "tools/failure_words.h"

namespace quelmora {

namespace {

void WriteFact(JsonWriter& json, const Fact& fact) {
  json.Key(fact.label);
  json.String(fact.value);
}

void WriteFacts(JsonWriter& json, const FactList& facts, size_t from = 0) {
  for (size_t i = from; i < facts.size(); ++i) WriteFact(json, facts[i]);
}

// "free_space_gb" of "Free Space".
std::string OwnSizeKey(std::u16string_view label) {
  std::string key;
  for (const char16_t c : label) {
    key.push_back(c == u' ' ? '_'
                            : static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c));
  }
  return key + "_gb";
}

// A device: its labels as the report writes them, then the keys of our own
// that its section's row asks for.
void WriteDevice(JsonWriter& json, FactSectionId id, const FactList& device,
                 const DriverDates& dates) {
  const ReportSection& section = FactSection(id);
  json.BeginObject();
  WriteFacts(json, device);
  if (const std::string date = dates.Of(id, device); !date.empty()) {
    json.Key("driver_date");
    json.String(date);
  }
  for (const std::u16string_view label : section.size_labels) {
    if (label.empty()) break;
    const auto value = device.Find(label);
    const std::string gigabytes = value ? GigabytesOf(*value) : std::string();
    if (gigabytes.empty()) continue;
    json.Key(OwnSizeKey(label));
    json.Decimal(gigabytes);
  }
  json.EndObject();
}

// A device of the USB tree: its depth is a number.
void WriteUsbDevice(JsonWriter& json, const FactList& device) {
  json.BeginObject();
  for (size_t i = 0; i < device.size(); ++i) {
    const Fact fact = device[i];
    if (IsUsbDepth(fact)) {
      json.Key(fact.label);
      json.Decimal(ToUtf8(fact.value));
    } else {
      WriteFact(json, fact);
    }
  }
  json.EndObject();
}

// An error report: "record", the keys of our own, then its lines.
void WriteErrorReport(JsonWriter& json, const FactList& record) {
  const ErrorReport report = ErrorReportOf(record);
  json.BeginObject();
  const bool has_record = !record.empty() && record[0].label == kRecordLabel;
  if (has_record) WriteFact(json, record[0]);
  if (!report.event.empty()) {
    json.Key("event");
    json.String(report.event);
    json.Key("type");
    json.String(report.type);
    json.Key("kind");
    json.String(EventKindKey(report.kind));
    json.Key("p");
    json.BeginArray();
    for (const std::u16string_view p : report.p) json.String(p);
    json.EndArray();
    const std::array<std::string_view, 10>& names = ParameterNames(report.event);
    if (!names.front().empty()) {
      json.Key("parameters");
      json.BeginObject();
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        json.Key(names[i]);
        json.String(report.p[i]);
      }
      json.EndObject();
    }
  }
  WriteFacts(json, record, has_record ? 1 : 0);
  json.EndObject();
}

void WriteFactSection(JsonWriter& json, FactSectionId id, const FactObjects& objects,
                      const DriverDates& dates) {
  const ReportSection& section = FactSection(id);
  json.Key(section.key);
  if (section.shape == SectionShape::kObject) {
    // The whole section is one object; an empty one when it is missing.
    json.BeginObject();
    if (!objects.empty()) WriteFacts(json, objects[0]);
    json.EndObject();
    return;
  }
  json.BeginArray();
  for (size_t i = 0; i < objects.size(); ++i) {
    switch (section.shape) {
      case SectionShape::kUsbTree:
        WriteUsbDevice(json, objects[i]);
        break;
      case SectionShape::kErrorReports:
        WriteErrorReport(json, objects[i]);
        break;
      case SectionShape::kNone:
      case SectionShape::kObject:
      case SectionShape::kDevices:
        WriteDevice(json, id, objects[i], dates);
        break;
    }
  }
  json.EndArray();
}

// The code page a text was read in, and why.
void WriteReadAs(JsonWriter& json, const TextEncoding& read_as) {
  if (read_as.reason == CodePageReason::kNone) return;
  json.Key("code_page");
  if (read_as.encoding == Encoding::kUtf16Le || read_as.encoding == Encoding::kUtf16Be) {
    json.String("utf-16");
  } else if (read_as.encoding == Encoding::kUtf8 || read_as.code_page == kUtf8CodePage) {
    json.String("utf-8");
  } else {
    json.Number(read_as.code_page == 0 ? SystemCodePage() : read_as.code_page);
  }
  json.Key("code_page_from");
  json.String(CodePageReasonKey(read_as.reason));
}

}  // namespace

std::string_view CodePageReasonKey(CodePageReason reason) {
  switch (reason) {
    case CodePageReason::kNone:
      return {};
    case CodePageReason::kByteOrderMark:
      return "byte_order_mark";
    case CodePageReason::kValidUtf8:
      return "valid_utf8";
    case CodePageReason::kLanguageLine:
      return "language_line";
    case CodePageReason::kDetector:
      return "detector";
    case CodePageReason::kSystem:
      return "system";
    case CodePageReason::kOption:
      return "option";
  }
  return {};
}

void WriteJsonLine(std::string& out, const std::function<void(std::string_view)>& write,
                   std::initializer_list<JsonHead> head, const ReportResult& result,
                   std::string_view reason, ReportNumber number) {
  JsonWriter json(out, write);
  json.BeginObject();
  for (const JsonHead& member : head) {
    json.Key(member.key);
    json.String(member.value);
  }
  if (number.count > 1) {
    json.Key("report");
    json.Number(number.number);
  }
  json.Key("result");
  json.String(result.ok() ? "ok" : "error");
  if (!result.ok()) {
    json.Key("reason");
    json.String(reason);
  }
  if (!result.verdict.whole()) {
    json.Key("partial");
    json.String(result.verdict.partial);
  }
  if (!result.verdict.quote_prefix.empty()) {
    json.Key("quoted");
    json.String(result.verdict.quote_prefix);
  }
  json.Key("version");
  json.String(result.version);
  for (size_t s = 0; s < kSectionCount; ++s) {
    json.Key(kListSections[s].key);
    json.BeginArray();
    const TextLines& lines = result.sections[s];
    for (size_t i = 0; i < lines.size(); ++i) json.String(lines[i]);
    json.EndArray();
  }
  const DriverDates dates(result.facts);
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    WriteFactSection(json, static_cast<FactSectionId>(s), result.facts.sections[s], dates);
  }
  const FactObjects& system = result.facts[FactSectionId::kSystem];
  if (!system.empty()) {
    const auto time = system[0].Find(u"Time of this report");
    if (const std::string iso = time ? ReportTimeIso(*time) : std::string(); !iso.empty()) {
      json.Key("report_time");
      json.String(iso);
    }
  }
  WriteReadAs(json, result.read_as);
  json.EndObject();
  out.push_back('\n');
}

}  // namespace quelmora
