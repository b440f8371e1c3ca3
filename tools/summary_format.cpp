#include "tools/summary_format.h"

#include <string>

#include "report/text.h"
#include "report/text_convert.h"
#include "tools/dump_format.h"

namespace quelmora {

namespace {

constexpr std::u16string_view kNoProblems = u"No problems found.";

// One line of text: the report's own line breaks inside a value become
// spaces.
std::string OneLine(std::u16string_view text) {
  std::string line = ToUtf8(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

std::u16string_view Value(const FactList& facts, std::u16string_view label) {
  return Trim(facts.Find(label).value_or(std::u16string_view()));
}

// The date of "Driver Date/Size: 20.11.2024 7:00:00, 1790616 bytes".
std::u16string_view DateOf(std::u16string_view date_and_size) {
  const size_t comma = date_and_size.rfind(u", ");
  if (comma == std::u16string_view::npos) return date_and_size;
  return Trim(date_and_size.substr(0, comma));
}

// Joins the parts that are there with `separator`.
std::string Join(std::initializer_list<std::string> parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

std::string Prefixed(std::string_view prefix, std::u16string_view value) {
  return value.empty() ? std::string() : std::string(prefix) + OneLine(value);
}

class SummaryLines {
 public:
  explicit SummaryLines(const std::function<void(std::string_view)>& write) : write_(write) {}
  void Line(std::string_view label, const std::string& value) {
    if (value.empty()) return;
    write_(std::string(label) + ": " + value + "\n");
  }
  void Line(std::string_view label, std::u16string_view value) { Line(label, OneLine(value)); }

 private:
  const std::function<void(std::string_view)>& write_;
};

void WriteSystem(const ReportFacts& facts, const ReportResult& result, SummaryLines& lines) {
  const FactObjects& system = facts[FactSectionId::kSystem];
  auto value = [&](std::u16string_view label) {
    return system.empty() ? std::u16string_view() : Value(system[0], label);
  };
  lines.Line("windows", value(u"Operating System"));
  lines.Line("machine",
             Join({OneLine(value(u"System Manufacturer")), OneLine(value(u"System Model"))}, " "));
  lines.Line("processor", value(u"Processor"));
  lines.Line("memory", value(u"Memory"));
  lines.Line("directx",
             result.ok() ? std::u16string_view(result.version) : value(u"DirectX Version"));
}

void WriteDevices(const ReportFacts& facts, SummaryLines& lines) {
  const FactObjects& displays = facts[FactSectionId::kDisplayDevices];
  for (size_t i = 0; i < displays.size(); ++i) {
    const FactList card = displays[i];
    const std::string driver = Join({Prefixed("driver ", Value(card, u"Driver Version")),
                                     OneLine(DateOf(Value(card, u"Driver Date/Size")))},
                                    ", ");
    lines.Line("display", Join({OneLine(Value(card, u"Card name")), driver,
                                OneLine(Value(card, u"Current Mode"))},
                               "; "));
  }
  const FactObjects& sounds = facts[FactSectionId::kSoundDevices];
  for (size_t i = 0; i < sounds.size(); ++i) {
    const FactList sound = sounds[i];
    lines.Line("sound", Join({OneLine(Value(sound, u"Description")),
                              Prefixed("driver ", Value(sound, u"Driver Version"))},
                             "; "));
  }
}

void WriteNotes(const ReportFacts& facts, SummaryLines& lines) {
  const FactObjects& notes = facts[FactSectionId::kNotes];
  if (notes.empty()) return;
  const FactList list = notes[0];
  bool problem = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const Fact note = list[i];
    if (Trim(note.value) == kNoProblems) continue;
    problem = true;
    lines.Line("note", Join({OneLine(note.label), OneLine(note.value)}, ": "));
  }
  if (!problem) lines.Line("notes", std::string("no problems found"));
}

}  // namespace

void WriteSummary(const ReportResult& result, std::string_view reason,
                  const std::function<void(std::string_view)>& write) {
  SummaryLines lines(write);
  if (!result.ok()) lines.Line("error", std::string(reason));
  WriteVerdictLines(result.verdict, write);
  WriteSystem(result.facts, result, lines);
  WriteDevices(result.facts, lines);
  WriteNotes(result.facts, lines);
}

}  // namespace quelmora
