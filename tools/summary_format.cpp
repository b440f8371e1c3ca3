#include "tools/summary_format.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "report/base/text.h"
#include "report/encoding/text_convert.h"
#include "report/meaning/report_dates.h"
#include "tools/dump_format.h"
#include "tools/summary_crashes.h"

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
  // "2024-09-24 07:59", to the minute.
  if (std::string time = ReportTimeIso(value(u"Time of this report")); !time.empty()) {
    time[10] = ' ';
    lines.Line("report", time.substr(0, 16));
  }
  lines.Line("windows", value(u"Operating System"));
  lines.Line("machine",
             Join({OneLine(value(u"System Manufacturer")), OneLine(value(u"System Model"))}, " "));
  lines.Line("processor", value(u"Processor"));
  lines.Line("memory", value(u"Memory"));
  lines.Line("directx",
             result.ok() ? std::u16string_view(result.version) : value(u"DirectX Version"));
}

void WriteDevices(const ReportFacts& facts, SummaryLines& lines) {
  const DriverDates dates(facts);
  const FactObjects& displays = facts[FactSectionId::kDisplayDevices];
  for (size_t i = 0; i < displays.size(); ++i) {
    const FactList card = displays[i];
    // The date a script can sort where the report settles it, else as
    // written.
    std::string date = dates.Of(FactSectionId::kDisplayDevices, card);
    if (date.empty()) date = OneLine(DateOf(Value(card, u"Driver Date/Size")));
    const std::string driver =
        Join({Prefixed("driver ", Value(card, u"Driver Version")), date}, ", ");
    // What the card's driver can do: its model, and the highest of its
    // feature levels, written first.
    const std::u16string_view levels = Value(card, u"Feature Levels");
    const std::string can =
        Join({OneLine(Value(card, u"Driver Model")),
              Prefixed("feature levels up to ", levels.substr(0, levels.find(u',')))},
             ", ");
    lines.Line("display", Join({OneLine(Value(card, u"Card name")), driver,
                                OneLine(Value(card, u"Current Mode")), can},
                               "; "));
  }
  auto sounds = [&](FactSectionId id, std::string_view label) {
    const FactObjects& devices = facts[id];
    for (size_t i = 0; i < devices.size(); ++i) {
      const FactList device = devices[i];
      lines.Line(label, Join({OneLine(Value(device, u"Description")),
                              Prefixed("driver ", Value(device, u"Driver Version"))},
                             "; "));
    }
  };
  sounds(FactSectionId::kSoundDevices, "sound");
  sounds(FactSectionId::kSoundCaptureDevices, "microphone");
}

// The DirectInput devices but the system's own mouse and keyboard (which
// have no vendor and product id), by name, those of one name counted.
void WriteControllers(const ReportFacts& facts, SummaryLines& lines) {
  const FactObjects& devices = facts[FactSectionId::kDirectInputDevices];
  std::vector<std::pair<std::u16string_view, size_t>> named;
  for (size_t i = 0; i < devices.size(); ++i) {
    const FactList device = devices[i];
    const std::u16string_view id = Value(device, u"Vendor/Product ID");
    if (id.empty() || id == u"n/a") continue;
    const std::u16string_view name = Value(device, u"Device Name");
    auto same = std::find_if(named.begin(), named.end(),
                             [&](const auto& entry) { return entry.first == name; });
    if (same == named.end()) {
      named.emplace_back(name, 1);
    } else {
      ++same->second;
    }
  }
  std::string line;
  for (const auto& [name, count] : named) {
    if (!line.empty()) line += ", ";
    line += OneLine(name);
    if (count > 1) line += " \xC3\x97" + std::to_string(count);
  }
  lines.Line("controllers", line);
}

// Each drive with a size: "C: 205.9 GB free of 457.0 GB".
void WriteDisks(const ReportFacts& facts, SummaryLines& lines) {
  const FactObjects& drives = facts[FactSectionId::kDrives];
  for (size_t i = 0; i < drives.size(); ++i) {
    const FactList drive = drives[i];
    const std::u16string_view free = Value(drive, u"Free Space");
    const std::u16string_view total = Value(drive, u"Total Space");
    if (free.empty() || total.empty()) continue;
    lines.Line("disk", OneLine(Value(drive, u"Drive")) + " " + OneLine(free) + " free of " +
                           OneLine(total));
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
  WriteControllers(result.facts, lines);
  WriteDisks(result.facts, lines);
  lines.Line("crashes", CrashesLine(result.facts[FactSectionId::kErrorReports]));
  WriteNotes(result.facts, lines);
}

}  // namespace quelmora
