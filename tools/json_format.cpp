#include "tools/json_format.h"

#include "report/base/text.h"
#include "report/model/list_lines.h"
#include "report/model/section_table.h"

#include <cstdint>
#include <vector>

namespace quelmora {

namespace {

// The labels of a reading as member names, each written once: a report of
// sixty thousand facts has a few hundred labels.
class LabelKeys {
 public:
  explicit LabelKeys(const Reading& reading)
      : reading_(reading), ends_(reading.labels.size(), kNotYet) {}

  std::string_view Of(LabelId label) {
    if (ends_[label] == kNotYet) {
      starts_.resize(ends_.size(), 0);
      starts_[label] = text_.size();
      AppendJsonKeyText(text_, reading_.Label(label));
      ends_[label] = text_.size();
    }
    return std::string_view(text_).substr(starts_[label], ends_[label] - starts_[label]);
  }

 private:
  static constexpr size_t kNotYet = SIZE_MAX;
  const Reading& reading_;
  std::string text_;
  std::vector<size_t> starts_;
  std::vector<size_t> ends_;
};

void WriteFacts(JsonWriter& json, LabelKeys& keys, const ObjectView& facts, size_t from = 0) {
  for (size_t i = from; i < facts.size(); ++i) {
    json.WrittenKey(keys.Of(facts[i].label));
    json.String(facts.Value(i));
  }
}

// "free_space_gb" of "Free Space".
std::string OwnSizeKey(std::string_view label) {
  std::string key;
  for (const char c : label) {
    key.push_back(c == ' ' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return key + "_gb";
}

// A device's driver date, where the report settles it.
void WriteDriverDate(JsonWriter& json, const SectionFacts& section, size_t index) {
  if (section.driver_dates.empty()) return;
  if (const std::string date = IsoDate(section.driver_dates[index]); !date.empty()) {
    json.Key("driver_date");
    json.String(date);
  }
}

// A display device's typed keys, where its values read as such.
void WriteDisplayNumbers(JsonWriter& json, const Reading& reading, const DisplayNumbers& numbers) {
  if (!numbers.driver_version.empty()) {
    json.Key("driver_version");
    json.String(reading.Text(numbers.driver_version));
  }
  if (numbers.dedicated_memory_mb) {
    json.Key("dedicated_memory_mb");
    json.Number(*numbers.dedicated_memory_mb);
  }
  if (numbers.vendor_id) {
    json.Key("vendor_id");
    json.Number(*numbers.vendor_id);
  }
  if (numbers.device_id) {
    json.Key("device_id");
    json.Number(*numbers.device_id);
  }
}

// A device: its labels as the report writes them, then the keys of our own
// that its section's row asks for.
void WriteDevice(JsonWriter& json, LabelKeys& keys, const Reading& reading, FactSectionId id,
                 size_t index) {
  const ReportSection& row = FactSection(id);
  const SectionFacts& section = reading.Facts(id);
  json.BeginObject();
  WriteFacts(json, keys, reading.Object(id, index));
  WriteDriverDate(json, section, index);
  if (!section.display_numbers.empty()) {
    WriteDisplayNumbers(json, reading, section.display_numbers[index]);
  }
  size_t sizes = 0;
  while (sizes < row.size_labels.size() && !row.size_labels[sizes].empty()) ++sizes;
  for (size_t k = 0; k < sizes; ++k) {
    const Span gigabytes = section.sizes[index * sizes + k];
    if (gigabytes.empty()) continue;
    json.Key(OwnSizeKey(row.size_labels[k]));
    json.Decimal(reading.Text(gigabytes));
  }
  json.EndObject();
}

// A device of the USB tree: its name, its depth as a number, its lines, its
// driver's date.
void WriteUsbDevice(JsonWriter& json, LabelKeys& keys, const Reading& reading, FactSectionId id,
                    size_t index) {
  const ObjectView device = reading.Object(id, index);
  const std::uint64_t depth = reading.Facts(id).usb_depths[index];
  json.BeginObject();
  size_t from = 0;
  if (depth != SectionFacts::kNoUsbDepth) {
    // The device's first fact is its name, of our own.
    json.Key(device.Label(0));
    json.String(device.Value(0));
    json.Key("depth");
    json.Number(depth);
    from = 1;
  }
  WriteFacts(json, keys, device, from);
  WriteDriverDate(json, reading.Facts(id), index);
  json.EndObject();
}

// An error report: "record", the keys of our own, then its lines.
void WriteErrorReport(JsonWriter& json, LabelKeys& keys, const Reading& reading, FactSectionId id,
                      size_t index) {
  const ObjectView record = reading.Object(id, index);
  const ErrorReportFields& report = reading.Facts(id).error_reports[index];
  json.BeginObject();
  const bool has_record = !record.empty() && record.Label(0) == kRecordLabel;
  if (has_record) {
    json.Key(record.Label(0));
    json.String(record.Value(0));
  }
  if (!report.event.empty()) {
    json.Key("event");
    json.String(reading.Text(report.event));
    json.Key("type");
    json.String(reading.Text(report.type));
    json.Key("kind");
    json.String(EventKindKey(report.kind));
    json.Key("p");
    json.BeginArray();
    for (const Span p : report.p) json.String(reading.Text(p));
    json.EndArray();
    if (report.names) {
      json.Key("parameters");
      json.BeginObject();
      for (size_t i = 0; i < report.names->size(); ++i) {
        if ((*report.names)[i].empty()) continue;
        json.Key((*report.names)[i]);
        json.String(reading.Text(report.p[i]));
      }
      json.EndObject();
    }
  }
  WriteFacts(json, keys, record, has_record ? 1 : 0);
  json.EndObject();
}

// The categories of a section of them, in report order, each its heading
// and its entries: a name, and the fields after it split at their commas.
// A report lists a few hundred entries: their keys are written as written.
void WriteCategories(JsonWriter& json, const Reading& reading, FactSectionId id) {
  const SectionFacts& section = reading.Facts(id);
  for (size_t c = 0; c < section.categories.size(); ++c) {
    const EntryCategory& category = section.categories[c];
    json.BeginObject();
    json.WrittenKey(R"("category":)");
    json.String(reading.Text(category.heading));
    json.WrittenKey(R"("entries":)");
    json.BeginArray();
    for (std::uint32_t e = category.first; e < category.first + category.count; ++e) {
      const ListEntry& entry = section.entries[e];
      json.BeginObject();
      json.WrittenKey(R"("name":)");
      json.String(reading.Text(entry.name()));
      json.WrittenKey(R"("fields":)");
      if (entry.has_fields()) {
        json.StringsSplitAt(reading.Text(entry.fields()), ',');
      } else {
        json.BeginArray();
        json.EndArray();
      }
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
}

void WriteFactSection(JsonWriter& json, LabelKeys& keys, const Reading& reading, FactSectionId id) {
  const ReportSection& section = FactSection(id);
  json.Key(section.key);
  if (section.shape == SectionShape::kObject) {
    // The whole section is one object; an empty one when it is missing.
    json.BeginObject();
    if (reading.Objects(id) > 0) WriteFacts(json, keys, reading.Object(id, 0));
    json.EndObject();
    return;
  }
  json.BeginArray();
  if (section.shape == SectionShape::kCategories) WriteCategories(json, reading, id);
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    switch (section.shape) {
      case SectionShape::kUsbTree:
        WriteUsbDevice(json, keys, reading, id, i);
        break;
      case SectionShape::kErrorReports:
        WriteErrorReport(json, keys, reading, id, i);
        break;
      case SectionShape::kNone:
      case SectionShape::kObject:
      case SectionShape::kDevices:
      case SectionShape::kCategories:
        WriteDevice(json, keys, reading, id, i);
        break;
    }
  }
  json.EndArray();
}

// What a desk would act on, the most severe first: an array of objects of
// "key", "level", "about" and "says", always there.
void WriteFindings(JsonWriter& json, const Reading& reading) {
  json.Key("findings");
  json.BeginArray();
  for (const Finding& finding : reading.findings) {
    json.BeginObject();
    json.Key("key");
    json.String(finding.key());
    json.Key("level");
    json.String(FindingLevelKey(finding.level()));
    json.Key("about");
    json.String(reading.Text(finding.about));
    json.Key("says");
    json.String(reading.Text(finding.says));
    json.EndObject();
  }
  json.EndArray();
}

// How the text was read where it did not arrive as the tool wrote it: the
// notes' keys, then the numbers of those that have one.
void WriteReadNotes(JsonWriter& json, const ReportVerdict& verdict) {
  if (verdict.notes.empty()) return;
  json.Key("read_as");
  json.BeginArray();
  for (const ReadNoteRow& row : kReadNotes) {
    if (verdict.notes.Has(row.note)) json.String(row.key);
  }
  json.EndArray();
  for (const ReadNoteRow& row : kReadNotes) {
    if (verdict.notes.Has(row.note) && !row.number_key.empty()) {
      json.Key(row.number_key);
      json.Number(verdict.NumberOf(row.note));
    }
  }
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
    // A string as the others are: one type for the key in every line.
    json.String(NumberText(read_as.code_page == 0 ? SystemCodePage() : read_as.code_page));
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
    case CodePageReason::kNulBytes:
      return "nul_bytes";
  }
  return {};
}

namespace {

void WriteJsonObject(JsonWriter& json, std::initializer_list<JsonHead> head, const Reading& reading,
                     std::string_view reason, ReportPlace place) {
  json.BeginObject();
  for (const JsonHead& member : head) {
    json.Key(member.key);
    json.String(member.value);
  }
  if (place.several) {
    json.Key("report");
    json.Number(place.number);
  }
  json.Key("result");
  json.String(reading.ok() ? "ok" : "error");
  if (!reading.ok()) {
    json.Key("reason");
    json.String(reason);
  }
  if (!reading.verdict.whole()) {
    json.Key("partial");
    json.String(reading.verdict.partial);
  }
  if (!reading.verdict.may_be_cut.empty()) {
    json.Key("may_be_cut");
    json.String(reading.verdict.may_be_cut);
  }
  if (!reading.verdict.quote_prefix.empty()) {
    json.Key("quoted");
    json.String(reading.verdict.quote_prefix);
  }
  WriteReadNotes(json, reading.verdict);
  json.Key("version");
  json.String(reading.Version());
  if (reading.numbers.directx_version) {
    json.Key("directx_version");
    json.Number(*reading.numbers.directx_version);
  }
  for (size_t s = 0; s < kListCount; ++s) {
    json.Key(kListSections[s].key);
    json.BeginArray();
    ListLines(reading, s).ForEach([&](std::string_view line) { json.String(line); });
    json.EndArray();
  }
  LabelKeys keys(reading);
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    WriteFactSection(json, keys, reading, {static_cast<std::uint8_t>(s)});
  }
  if (const std::string iso = IsoTime(reading.report_time); !iso.empty()) {
    json.Key("report_time");
    json.String(iso);
  }
  if (reading.numbers.memory_mb) {
    json.Key("memory_mb");
    json.Number(*reading.numbers.memory_mb);
  }
  WriteFindings(json, reading);
  WriteReadAs(json, reading.read_as);
  json.EndObject();
}

}  // namespace

void WriteJsonLine(std::string& out, const std::function<void(std::string_view)>& write,
                   std::initializer_list<JsonHead> head, const Reading& reading,
                   std::string_view reason, ReportPlace place) {
  {
    JsonWriter json(out, write);
    WriteJsonObject(json, head, reading, reason, place);
  }
  out.push_back('\n');
}

void WriteJsonLine(JsonWriter& json, std::initializer_list<JsonHead> head, const Reading& reading,
                   std::string_view reason, ReportPlace place) {
  WriteJsonObject(json, head, reading, reason, place);
  json.EndLine();
}

}  // namespace quelmora
