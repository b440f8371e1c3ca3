#include "tools/json_format.h"

#include "report/section_names.h"
#include "tools/failure_reason.h"

namespace quelmora {

namespace {

void WriteFacts(JsonWriter& json, const FactList& facts) {
  json.BeginObject();
  for (size_t i = 0; i < facts.size(); ++i) {
    const Fact fact = facts[i];
    json.Key(fact.label);
    json.String(fact.value);
  }
  json.EndObject();
}

void WriteFactSection(JsonWriter& json, const ReportSection& section, const FactObjects& objects) {
  json.Key(section.key);
  if (section.shape == SectionShape::kObject) {
    // The whole section is one object; an empty one when it is missing.
    if (objects.empty()) {
      json.BeginObject();
      json.EndObject();
    } else {
      WriteFacts(json, objects[0]);
    }
    return;
  }
  json.BeginArray();
  for (size_t i = 0; i < objects.size(); ++i) WriteFacts(json, objects[i]);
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
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    WriteFactSection(json, *kFactSections[s], result.facts.sections[s]);
  }
  WriteReadAs(json, result.read_as);
  json.EndObject();
  out.push_back('\n');
}

std::string FormatJsonLine(std::string_view file, const ReportResult& result,
                           const LoadError& error) {
  std::string out;
  std::string line;
  WriteJsonLine(
      line, [&](std::string_view text) { out += text; }, {{"file", file}}, result,
      result.ok() ? "" : FailureReason(error));
  return out + line;
}

}  // namespace quelmora
