#include "tools/summary_format.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "report/base/text.h"
#include "report/encoding/text_convert.h"
#include "tools/dump_format.h"
#include "tools/summary_crashes.h"
#include "tools/summary_findings.h"
#include "report/meaning/findings.h"

namespace quelmora {

namespace {

constexpr std::string_view kNoProblems = "No problems found.";

// One line of text: the report's own line breaks inside a value become
// spaces.
std::string OneLine(std::string_view text) {
  std::string line = ValidUtf8(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

std::string_view Value(const ObjectView& facts, std::string_view label) {
  return facts.ValueOf(label);
}

// The date of "Driver Date/Size: 20.11.2024 7:00:00, 1790616 bytes".
std::string_view DateOf(std::string_view date_and_size) {
  const size_t comma = date_and_size.rfind(", ");
  if (comma == std::string_view::npos) return date_and_size;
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

std::string Prefixed(std::string_view prefix, std::string_view value) {
  return value.empty() ? std::string() : std::string(prefix) + OneLine(value);
}

class SummaryLines {
 public:
  explicit SummaryLines(const std::function<void(std::string_view)>& write) : write_(write) {}
  void Line(std::string_view label, const std::string& value) {
    if (value.empty()) return;
    write_(std::string(label) + ": " + value + "\n");
  }
  void Line(std::string_view label, std::string_view value) { Line(label, OneLine(value)); }

 private:
  const std::function<void(std::string_view)>& write_;
};

void WriteSystem(const Reading& reading, SummaryLines& lines) {
  const bool has_system = reading.Objects(FactSectionId::kSystem) > 0;
  auto value = [&](std::string_view label) {
    return has_system ? Value(reading.Object(FactSectionId::kSystem, 0), label)
                      : std::string_view();
  };
  // "2024-09-24 07:59", to the minute.
  if (std::string time = IsoTime(reading.report_time); !time.empty()) {
    time[10] = ' ';
    lines.Line("report", time.substr(0, 16));
  }
  lines.Line("windows", value("Operating System"));
  lines.Line("machine",
             Join({OneLine(value("System Manufacturer")), OneLine(value("System Model"))}, " "));
  lines.Line("processor", value("Processor"));
  lines.Line("memory", value("Memory"));
  lines.Line("directx", reading.ok() ? reading.Version() : value("DirectX Version"));
}

void WriteDevices(const Reading& reading, SummaryLines& lines) {
  const FactSectionId displays = FactSectionId::kDisplayDevices;
  const std::vector<CalendarDate>& dates = reading.Facts(displays).driver_dates;
  for (size_t i = 0; i < reading.Objects(displays); ++i) {
    const ObjectView card = reading.Object(displays, i);
    // The date a script can sort where the report settles it, else as
    // written.
    std::string date = IsoDate(dates[i]);
    if (date.empty()) date = OneLine(DateOf(Value(card, "Driver Date/Size")));
    const std::string driver =
        Join({Prefixed("driver ", Value(card, "Driver Version")), date}, ", ");
    // What the card's driver can do: its model, and the highest of its
    // feature levels, written first.
    const std::string_view levels = Value(card, "Feature Levels");
    const std::string can =
        Join({OneLine(Value(card, "Driver Model")),
              Prefixed("feature levels up to ", levels.substr(0, levels.find(',')))},
             ", ");
    lines.Line("display", Join({OneLine(Value(card, "Card name")), driver,
                                OneLine(Value(card, "Current Mode")), can},
                               "; "));
  }
  auto sounds = [&](FactSectionId id, std::string_view label) {
    for (size_t i = 0; i < reading.Objects(id); ++i) {
      const ObjectView device = reading.Object(id, i);
      lines.Line(label, Join({OneLine(Value(device, "Description")),
                              Prefixed("driver ", Value(device, "Driver Version"))},
                             "; "));
    }
  };
  sounds(FactSectionId::kSoundDevices, "sound");
  sounds(FactSectionId::kSoundCaptureDevices, "microphone");
}

// The DirectInput devices but the system's own mouse and keyboard (which
// have no vendor and product id), by name, those of one name counted.
void WriteControllers(const Reading& reading, SummaryLines& lines) {
  const FactSectionId id = FactSectionId::kDirectInputDevices;
  std::vector<std::pair<std::string_view, size_t>> named;
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    const ObjectView device = reading.Object(id, i);
    const std::string_view vendor_product = Value(device, "Vendor/Product ID");
    if (vendor_product.empty() || vendor_product == "n/a") continue;
    const std::string_view name = Value(device, "Device Name");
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
void WriteDisks(const Reading& reading, SummaryLines& lines) {
  const FactSectionId id = FactSectionId::kDrives;
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    const ObjectView drive = reading.Object(id, i);
    const std::string_view free = Value(drive, "Free Space");
    const std::string_view total = Value(drive, "Total Space");
    if (free.empty() || total.empty()) continue;
    lines.Line("disk",
               OneLine(Value(drive, "Drive")) + " " + OneLine(free) + " free of " + OneLine(total));
  }
}

void WriteNotes(const Reading& reading, SummaryLines& lines) {
  if (reading.Objects(FactSectionId::kNotes) == 0) return;
  const ObjectView list = reading.Object(FactSectionId::kNotes, 0);
  bool problem = false;
  for (size_t i = 0; i < list.size(); ++i) {
    if (Trim(list.Value(i)) == kNoProblems) continue;
    problem = true;
    lines.Line("note", Join({OneLine(list.Label(i)), OneLine(list.Value(i))}, ": "));
  }
  if (!problem) lines.Line("notes", std::string("no problems found"));
}

}  // namespace

FactSectionSet SummarySections() {
  return FactSectionSet::Of({FactSectionId::kSystem, FactSectionId::kNotes,
                             FactSectionId::kDisplayDevices, FactSectionId::kSoundDevices,
                             FactSectionId::kSoundCaptureDevices,
                             FactSectionId::kDirectInputDevices, FactSectionId::kDrives,
                             FactSectionId::kErrorReports}) |
         FindingSections();
}

void WriteSummary(const Reading& reading, std::string_view reason,
                  const std::function<void(std::string_view)>& write) {
  SummaryLines lines(write);
  if (!reading.ok()) lines.Line("error", std::string(reason));
  WriteVerdictLines(reading.verdict, write);
  WriteFindingLines(reading, write);
  WriteSystem(reading, lines);
  WriteDevices(reading, lines);
  WriteControllers(reading, lines);
  WriteDisks(reading, lines);
  lines.Line("crashes", CrashesLine(reading));
  WriteNotes(reading, lines);
}

}  // namespace quelmora
