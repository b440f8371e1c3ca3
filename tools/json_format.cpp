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

void WriteFactSection(JsonWriter& json, const FactSection& section, const FactObjects& objects) {
  json.Key(section.key);
  if (!section.devices) {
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

}  // namespace

void WriteJsonLine(std::string& out, const std::function<void(std::string_view)>& write,
                   std::initializer_list<JsonHead> head, const ReportResult& result,
                   std::string_view reason) {
  JsonWriter json(out, write);
  json.BeginObject();
  for (const JsonHead& member : head) {
    json.Key(member.key);
    json.String(member.value);
  }
  json.Key("result");
  json.String(result.ok() ? "ok" : "error");
  if (!result.ok()) {
    json.Key("reason");
    json.String(reason);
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
    WriteFactSection(json, kFactSections[s], result.facts.sections[s]);
  }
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
