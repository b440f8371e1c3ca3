#include "tools/summary_format.h"

#include <string>

#include "report/meaning/findings.h"
#include "tools/dump_format.h"
#include "tools/summary_crashes.h"
#include "tools/summary_devices.h"
#include "tools/summary_findings.h"
#include "tools/summary_text.h"

namespace quelmora {

namespace {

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

std::string_view SystemValue(const Reading& reading, std::string_view label) {
  if (reading.Objects(FactSectionId::kSystem) == 0) return {};
  return reading.Object(FactSectionId::kSystem, 0).ValueOf(label);
}

// "ARGOS; Micro-Star International Co., Ltd. MS-7E06; Machine Id {F26A...}".
std::string MachineLine(const Reading& reading) {
  auto value = [&](std::string_view label) { return OneLine(SystemValue(reading, label)); };
  std::string id = value("Machine Id");
  if (id == "Unknown" || id == "n/a") id.clear();
  return Join(
      {value("Machine name"), Join({value("System Manufacturer"), value("System Model")}, " "),
       Prefixed("Machine Id ", id)},
      "; ");
}

void WriteSystem(const Reading& reading, SummaryLines& lines) {
  // "2024-09-24 07:59", to the minute.
  if (std::string time = IsoTime(reading.report_time); !time.empty()) {
    time[10] = ' ';
    lines.Line("report", time.substr(0, 16));
  }
  lines.Line("windows", SystemValue(reading, "Operating System"));
  lines.Line("machine", MachineLine(reading));
  lines.Line("processor", SystemValue(reading, "Processor"));
  lines.Line("memory", SystemValue(reading, "Memory"));
  lines.Line("directx", reading.ok() ? reading.Version() : SystemValue(reading, "DirectX Version"));
}

// Each drive with a size: "C: 205.9 GB free of 457.0 GB, D: ...".
std::string DisksLine(const Reading& reading) {
  const FactSectionId id = FactSectionId::kDrives;
  std::string line;
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    const ObjectView drive = reading.Object(id, i);
    const std::string_view free = drive.ValueOf("Free Space");
    const std::string_view total = drive.ValueOf("Total Space");
    if (free.empty() || total.empty()) continue;
    line.append(line.empty() ? "" : ", ")
        .append(OneLine(drive.ValueOf("Drive")) + " " + OneLine(free) + " free of " +
                OneLine(total));
  }
  return line;
}

}  // namespace

FactSectionSet SummarySections() {
  return FactSectionSet::Of({FactSectionId::kSystem, FactSectionId::kDisplayDevices,
                             FactSectionId::kSoundDevices, FactSectionId::kSoundCaptureDevices,
                             FactSectionId::kDirectInputDevices, FactSectionId::kUsbDevices,
                             FactSectionId::kDrives, FactSectionId::kErrorReports}) |
         FindingSections();
}

void WriteSummary(const Reading& reading, std::string_view reason,
                  const std::function<void(std::string_view)>& write) {
  SummaryLines lines(write);
  if (!reading.ok()) lines.Line("error", std::string(reason));
  WriteVerdictLines(reading.verdict, write);
  WriteFindingLines(reading, write);
  WriteSystem(reading, lines);
  for (const std::string& card : CardLines(reading)) lines.Line("display", card);
  lines.Line("sound", SoundLine(reading));
  lines.Line("microphone", CaptureLine(reading));
  lines.Line("disks", DisksLine(reading));
  lines.Line("crashes", CrashesLine(reading));
  lines.Line("controllers", ControllersLine(reading));
}

}  // namespace quelmora
