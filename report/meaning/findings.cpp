#include "report/meaning/findings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "report/base/text.h"

namespace quelmora {

namespace {

// ---------------------------------------------------------------------------
// Reading the facts

// A value on one line, trimmed: the report's own line breaks become spaces.
std::string OneLine(std::string_view text) {
  std::string line(Trim(text));
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

// The parts one after another, in one string made once: the findings'
// words are built of a few parts each.
[[gnu::noinline]] std::string Cat(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string joined;
  joined.reserve(size);
  for (const std::string_view part : parts) joined.append(part);
  return joined;
}

std::string Times(size_t count) {
  return Cat({"\xC3\x97", NumberText(count)});  // "×3"
}

std::string_view SystemValue(const Reading& reading, std::string_view label) {
  if (reading.Objects(FactSectionId::kSystem) == 0) return {};
  return reading.Object(FactSectionId::kSystem, 0).ValueOf(label);
}

// What a device is called: its name, or its place in its section
// ("display device 2") when it has none.
std::string DeviceName(const Reading& reading, FactSectionId id, size_t index) {
  const ReportSection& row = FactSection(id);
  std::string name = OneLine(reading.Object(id, index).ValueOf(row.name_label));
  if (!name.empty()) return name;
  std::string place(row.key.substr(0, row.key.size() - 1));  // "display_device"
  std::replace(place.begin(), place.end(), '_', ' ');
  return Cat({place, " ", NumberText(index + 1)});
}

// A parameter of an error report by its name ("module"), trimmed; empty
// where its event's signature does not name it.
std::string_view Parameter(const Reading& reading, const ErrorReportFields& report,
                           std::string_view name) {
  if (!report.names) return {};
  for (size_t i = 0; i < report.names->size(); ++i) {
    if ((*report.names)[i] == name) return Trim(reading.Text(report.p[i]));
  }
  return {};
}

const std::vector<ErrorReportFields>& ErrorReports(const Reading& reading) {
  return reading.Facts(FactSectionId::kErrorReports).error_reports;
}

// Things counted in the order they first came, each with how many.
class Tally {
 public:
  void Count(std::string_view what) {
    auto it = std::find_if(counts_.begin(), counts_.end(),
                           [&](const auto& entry) { return entry.first == what; });
    if (it == counts_.end()) {
      counts_.emplace_back(std::string(what), 1);
    } else {
      ++it->second;
    }
    ++total_;
  }
  size_t total() const { return total_; }
  const std::vector<std::pair<std::string, size_t>>& counts() const { return counts_; }
  // "APPCRASH ×4, BEX64 ×1", or "APPCRASH" alone when it is all.
  std::string Listed() const {
    if (counts_.size() == 1) return counts_.front().first;
    std::string listed;
    for (const auto& [what, count] : counts_) {
      listed.append(listed.empty() ? "" : ", ").append(what).append(" ").append(Times(count));
    }
    return listed;
  }

 private:
  std::vector<std::pair<std::string, size_t>> counts_;
  size_t total_ = 0;
};

// The file names of a display device's "Driver Name" ("nvldumdx.dll"),
// the paths' last parts, as written. (Its numbered repeats, a component
// driver's, name the driver's package: "iigd_ext.inf".)
template <typename Each>
void ForEachDriverFile(std::string_view driver_name, Each each) {
  std::string_view rest = driver_name;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string_view path = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (path.empty() || path == "<>" || path == "Unknown" || path == "n/a") continue;
    each(path);
  }
}

// Whether a crash's module is a listed driver file, in any case; a 32-bit
// driver's files are listed without ".dll" ("nvd3dum").
bool IsDriverFile(std::string_view module, std::string_view file) {
  if (EqualsIgnoringCase(module, file)) return true;
  return module.size() == file.size() + 4 &&
         EqualsIgnoringCase(module.substr(file.size()), ".dll") &&
         EqualsIgnoringCase(module.substr(0, file.size()), file);
}

// The labels of a display device that the rules read.
enum DisplayLabel : std::uint8_t {
  kCard,
  kMaker,
  kDriverName,
  kDriverVersion,
  kDDrawStatus,
  kD3DStatus,
  kAgpStatus,
  kFeatureLevels,
  kLogo,
  kMonitor,
  kDisplayLabelCount
};
constexpr std::string_view kDisplayLabels[kDisplayLabelCount] = {
    "Card name",  "Manufacturer", "Driver Name",    "Driver Version", "DDraw Status",
    "D3D Status", "AGP Status",   "Feature Levels", "WHQL Logo'd",    "Monitor Id"};

using DisplayValues = std::array<std::string_view, kDisplayLabelCount>;

}  // namespace

// What the checks read: the reading, and the values its display devices'
// rules read, found in one pass over each device's facts (a device has a
// hundred of them, and most rules are about display devices).
class FindingFacts {
 public:
  explicit FindingFacts(const Reading& reading) : reading(reading) {
    std::vector<std::int8_t> place(reading.labels.size(), -1);
    for (size_t k = 0; k < kDisplayLabelCount; ++k) {
      const LabelId label = reading.labels.Find(kDisplayLabels[k], reading.text);
      if (label != kNoLabel) place[label] = static_cast<std::int8_t>(k);
    }
    const FactSectionId id = FactSectionId::kDisplayDevices;
    displays_.resize(reading.Objects(id));
    names_.reserve(displays_.size());
    for (size_t i = 0; i < displays_.size(); ++i) {
      const ObjectView device = reading.Object(id, i);
      std::array<bool, kDisplayLabelCount> seen{};
      for (size_t f = 0; f < device.size(); ++f) {
        const std::int8_t k = place[device[f].label];
        // The first, as ObjectView::ValueOf has it.
        if (k < 0 || seen[static_cast<size_t>(k)]) continue;
        seen[static_cast<size_t>(k)] = true;
        displays_[i][static_cast<size_t>(k)] = Trim(device.Value(f));
      }
      std::string name = OneLine(displays_[i][kCard]);
      names_.push_back(name.empty() ? Cat({"display device ", NumberText(i + 1)})
                                    : std::move(name));
    }
  }

  const Reading& reading;

  size_t displays() const { return displays_.size(); }
  std::string_view Display(size_t device, DisplayLabel label) const {
    return displays_[device][label];
  }
  // Its name on one line, or its place ("display device 2") without one.
  const std::string& DisplayName(size_t device) const { return names_[device]; }

 private:
  std::vector<DisplayValues> displays_;
  std::vector<std::string> names_;
};

namespace {

// ---------------------------------------------------------------------------
// The checks, one per row

constexpr std::string_view kBasicDisplayDrivers[] = {"Microsoft Basic Display Adapter",
                                                     "Microsoft Basic Render Driver",
                                                     "Standard VGA Graphics Adapter"};

void NoDisplayDriver(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  for (size_t i = 0; i < facts.displays(); ++i) {
    const std::string_view name = facts.Display(i, kCard);
    const bool basic =
        std::any_of(std::begin(kBasicDisplayDrivers), std::end(kBasicDisplayDrivers),
                    [&](std::string_view own) { return EqualsIgnoringCase(name, own); });
    if (basic) {
      found.Add(rule, facts.DisplayName(i),
                "Windows' own basic driver runs it instead of its maker's");
    } else if (name.empty() && facts.Display(i, kDriverName).empty() &&
               facts.Display(i, kDriverVersion).empty()) {
      found.Add(rule, facts.DisplayName(i), "the report names no card and no driver for it");
    }
  }
}

void AccelerationOff(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  for (size_t i = 0; i < facts.displays(); ++i) {
    std::string off;
    for (const DisplayLabel label : {kDDrawStatus, kD3DStatus, kAgpStatus}) {
      const std::string_view value = facts.Display(i, label);
      // A PCI Express card on Windows XP has no AGP to speak of: only an
      // AGP turned off counts.
      const bool is_off = value == "Disabled" || (value == "Not Available" && label != kAgpStatus);
      if (!is_off) continue;
      off.append(off.empty() ? "" : ", ").append(kDisplayLabels[label]).append(" ").append(value);
    }
    if (!off.empty()) found.Add(rule, facts.DisplayName(i), off);
  }
}

void GpuReset(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const Reading& reading = facts.reading;
  Tally codes;
  for (const ErrorReportFields& report : ErrorReports(reading)) {
    if (reading.Text(report.event) != "LiveKernelEvent") continue;
    const std::string_view code = Parameter(reading, report, "code");
    if (code == "141" || code == "117") codes.Count(code);
  }
  if (codes.total() > 0) {
    found.Add(rule, "display driver", Cat({"LiveKernelEvent ", codes.Listed()}), codes.total());
  }
}

void BlueScreen(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const Reading& reading = facts.reading;
  Tally codes;
  for (const ErrorReportFields& report : ErrorReports(reading)) {
    if (reading.Text(report.event) == "BlueScreen") codes.Count(Parameter(reading, report, "code"));
  }
  for (const auto& [code, count] : codes.counts()) {
    found.Add(rule, code.empty() ? std::string("bug check") : Cat({"bug check ", code}), {}, count);
  }
}

void CrashInDisplayDriver(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const Reading& reading = facts.reading;
  struct Crash {
    std::string program;
    std::string what;  // "nvwgf2umx.dll (NVIDIA GeForce RTX 3070)"
    size_t count = 0;
  };
  std::vector<Crash> crashes;  // in the order they first came
  // Each display device's files, listed when a crash first names a module.
  std::vector<std::pair<std::string_view, size_t>> files;
  bool files_listed = false;
  for (const ErrorReportFields& report : ErrorReports(reading)) {
    if (report.kind != EventKind::kCrash) continue;
    const std::string_view module = Parameter(reading, report, "module");
    if (module.empty()) continue;
    if (!files_listed) {
      files_listed = true;
      // Each name once, with the first device that lists it: identical
      // cards list the same files, and every crash looks them all up.
      for (size_t i = 0; i < facts.displays(); ++i) {
        ForEachDriverFile(facts.Display(i, kDriverName), [&](std::string_view file) {
          const bool listed = std::any_of(files.begin(), files.end(), [&](const auto& entry) {
            return EqualsIgnoringCase(entry.first, file);
          });
          if (!listed) files.emplace_back(file, i);
        });
      }
    }
    // The first display device that lists the file.
    const auto file = std::find_if(files.begin(), files.end(), [&](const auto& entry) {
      return IsDriverFile(module, entry.first);
    });
    if (file == files.end()) continue;
    const size_t card = file->second;
    std::string_view program = Parameter(reading, report, "application");
    if (program.empty()) program = "a program";
    const std::string what = Cat({module, " (", facts.DisplayName(card), ")"});
    auto same = std::find_if(crashes.begin(), crashes.end(), [&](const Crash& crash) {
      return crash.program == program && crash.what == what;
    });
    if (same == crashes.end()) same = crashes.insert(crashes.end(), {std::string(program), what});
    ++same->count;
  }
  for (const Crash& crash : crashes) found.Add(rule, crash.program, crash.what, crash.count);
}

void ToolCrashedBefore(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const std::string_view previously = SystemValue(facts.reading, "DxDiag Previously");
  if (!StartsIgnoringCase(previously, "Crashed")) return;
  // "Crashed in DirectSound (stage 1) & DirectShow (stage 1). Re-running ..."
  std::string_view where = previously.substr(0, previously.find(". "));
  if (!where.empty() && where.back() == '.') where.remove_suffix(1);
  found.Add(rule, "DirectX Diagnostic Tool", OneLine(where));
}

constexpr std::string_view kNoProblems = "No problems found.";

void ToolFoundProblems(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const Reading& reading = facts.reading;
  if (reading.Objects(FactSectionId::kNotes) == 0) return;
  const ObjectView notes = reading.Object(FactSectionId::kNotes, 0);
  for (size_t i = 0; i < notes.size(); ++i) {
    const std::string note = OneLine(notes.Value(i));
    if (note.empty() || note == kNoProblems) continue;
    const std::string tab = OneLine(notes.Label(i));
    found.Add(rule, tab.empty() ? "DxDiag Notes" : tab, note);
  }
}

// Whether `date` is more than two years before `reference`.
bool MoreThanTwoYearsBefore(CalendarDate date, CalendarDate reference) {
  const auto later = [](CalendarDate d) { return std::make_tuple(d.year, d.month, d.day); };
  CalendarDate two_years_on = date;
  two_years_on.year = static_cast<std::uint16_t>(date.year + 2);
  return later(two_years_on) < later(reference);
}

void OldDisplayDriver(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const Reading& reading = facts.reading;
  if (!reading.report_time.known()) return;
  const std::vector<CalendarDate>& dates =
      reading.Facts(FactSectionId::kDisplayDevices).driver_dates;
  for (size_t i = 0; i < facts.displays() && i < dates.size(); ++i) {
    if (!dates[i].known() || !MoreThanTwoYearsBefore(dates[i], reading.report_time.date)) continue;
    found.Add(rule, facts.DisplayName(i), IsoDate(dates[i]));
  }
}

// Digits with a point, as the reading made them ("205.9": at most 15 of
// them, sizes.h), as the nearest double; 0 for none. strtod reads them the
// same in every locale this program runs in: it sets none.
double NumberOf(std::string_view digits) {
  char text[24] = {};
  digits.copy(text, std::min(digits.size(), sizeof text - 1));
  return std::strtod(text, nullptr);
}

// The drive letter of "Windows Dir" ("C:"), or empty.
std::string_view WindowsDrive(const Reading& reading) {
  const std::string_view folder = SystemValue(reading, "Windows Dir");
  if (folder.size() < 2 || folder[1] != ':' || !IsAsciiAlnum(folder[0])) return {};
  return folder.substr(0, 2);
}

void DiskNearlyFull(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const Reading& reading = facts.reading;
  const FactSectionId id = FactSectionId::kDrives;
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    const std::optional<DriveSpace> space = DriveSpaceOf(reading, i);
    if (!space || !NearlyFull(*space)) continue;
    const ObjectView drive = reading.Object(id, i);
    found.Add(rule, DeviceName(reading, id, i),
              Cat({OneLine(drive.ValueOf(kFreeSpaceLabel)), " of ",
                   OneLine(drive.ValueOf("Total Space"))}));
  }
}

}  // namespace

std::optional<DriveSpace> DriveSpaceOf(const Reading& reading, size_t drive) {
  const FactSectionId id = FactSectionId::kDrives;
  const SectionFacts& drives = reading.Facts(id);
  // Each drive's "Free Space" and "Total Space" in GB, in its row's order.
  if (drives.sizes.size() != 2 * reading.Objects(id) || drive >= reading.Objects(id)) return {};
  const Span free_text = drives.sizes[2 * drive];
  const Span total_text = drives.sizes[2 * drive + 1];
  if (free_text.empty() || total_text.empty()) return {};
  DriveSpace space;
  space.free_gb = NumberOf(reading.Text(free_text));
  space.total_gb = NumberOf(reading.Text(total_text));
  if (!(space.total_gb > 0)) return {};
  const std::string_view windows = WindowsDrive(reading);
  space.holds_windows =
      !windows.empty() && EqualsIgnoringCase(reading.Object(id, drive).ValueOf("Drive"), windows);
  return space;
}

bool NearlyFull(const DriveSpace& space) {
  return space.free_gb * kNearlyFullPart < space.total_gb ||
         (space.holds_windows && space.free_gb < kWindowsDriveLeastFreeGb);
}

namespace {

// The highest of "12_1,12_0,11_1,..." (or "11.1,11.0,..."), as major * 100
// + minor; -1 when none reads as a level.
int HighestFeatureLevel(std::string_view levels, std::string_view& written) {
  int highest = -1;
  while (!levels.empty()) {
    const size_t comma = levels.find(',');
    const std::string_view level = Trim(levels.substr(0, comma));
    levels = comma == std::string_view::npos ? std::string_view() : levels.substr(comma + 1);
    int major = 0;
    int minor = 0;
    size_t at = 0;
    while (at < level.size() && at < 2 && IsDigit(level[at])) {
      major = major * 10 + (level[at++] - '0');
    }
    if (at == 0 || at >= level.size() || (level[at] != '_' && level[at] != '.')) continue;
    const size_t minor_at = ++at;
    while (at < level.size() && at < minor_at + 2 && IsDigit(level[at])) {
      minor = minor * 10 + (level[at++] - '0');
    }
    // "1_0_CORE" is a level of compute alone.
    if (at == minor_at || at != level.size()) continue;
    if (major * 100 + minor > highest) {
      highest = major * 100 + minor;
      written = level;
    }
  }
  return highest;
}

void LowFeatureLevel(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  for (size_t i = 0; i < facts.displays(); ++i) {
    std::string_view written;
    const int highest = HighestFeatureLevel(facts.Display(i, kFeatureLevels), written);
    if (highest >= 0 && highest < 1100) found.Add(rule, facts.DisplayName(i), written);
  }
}

constexpr size_t kRepeatedFailures = 3;

void RepeatedCrash(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const Reading& reading = facts.reading;
  std::vector<std::pair<std::string_view, Tally>> programs;
  for (const ErrorReportFields& report : ErrorReports(reading)) {
    if (report.kind != EventKind::kCrash && report.kind != EventKind::kHang) continue;
    // What the report is about, where that is a program: the program, or
    // a Store app's package (not a black screen's component).
    if (Parameter(reading, report, "application").empty() &&
        Parameter(reading, report, "package").empty()) {
      continue;
    }
    const std::string_view program = Trim(reading.Text(report.subject));
    if (program.empty()) continue;
    auto it = std::find_if(programs.begin(), programs.end(),
                           [&](const auto& entry) { return entry.first == program; });
    if (it == programs.end()) it = programs.insert(programs.end(), {program, Tally()});
    it->second.Count(Trim(reading.Text(report.event)));
  }
  for (const auto& [program, events] : programs) {
    if (events.total() >= kRepeatedFailures) {
      found.Add(rule, program, events.Listed(), events.total());
    }
  }
}

void UnsignedDriver(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  for (size_t i = 0; i < facts.displays(); ++i) {
    if (facts.Display(i, kLogo) == "No") found.Add(rule, facts.DisplayName(i));
  }
  const Reading& reading = facts.reading;
  const FactSectionId id = FactSectionId::kSoundDevices;
  const LabelId logo = reading.labels.Find(kDisplayLabels[kLogo], reading.text);
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    if (Trim(reading.Object(id, i).Find(logo).value_or("")) == "No") {
      found.Add(rule, DeviceName(reading, id, i));
    }
  }
}

bool SaysVirtualOrRemote(std::string_view text) {
  return HasWordStart(text, "virtual") || HasWordStart(text, "remote");
}

void VirtualDisplay(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  const std::string model = OneLine(SystemValue(facts.reading, "System Model"));
  for (size_t i = 0; i < facts.displays(); ++i) {
    const auto user_mode = [&] {
      bool found_it = false;
      ForEachDriverFile(facts.Display(i, kDriverName), [&](std::string_view file) {
        found_it |= EqualsIgnoringCase(file, "wudfrd.sys");
      });
      return found_it;
    };
    std::string what;
    if (SaysVirtualOrRemote(facts.Display(i, kCard))) {
      what = "by its name";
    } else if (SaysVirtualOrRemote(facts.Display(i, kMaker))) {
      what = "by its maker's name";
    } else if (user_mode()) {
      what = "by its driver, which runs in user mode (wudfrd.sys)";
    } else if (HasWordStart(model, "virtual")) {
      what = Cat({"System Model: ", model});
    } else {
      continue;
    }
    found.Add(rule, facts.DisplayName(i), what);
  }
}

void HybridGraphics(const FindingFacts& facts, const FindingRule& rule, FindingList& found) {
  struct Card {
    std::string_view name;
    GpuKind kind;
    std::vector<std::string> monitors;
  };
  std::vector<Card> cards;
  bool integrated = false;
  bool discrete = false;
  // A card driving two monitors is listed once for each: the reading's
  // cards hold its entries.
  for (const DisplayCard& card : facts.reading.devices.cards) {
    if (card.kind == GpuKind::kUnknown) continue;
    (card.kind == GpuKind::kIntegrated ? integrated : discrete) = true;
    Card& named = cards.emplace_back(Card{facts.DisplayName(card.devices.front()), card.kind, {}});
    for (const std::uint32_t i : card.devices) {
      const std::string monitor = OneLine(facts.Display(i, kMonitor));
      if (!monitor.empty() && std::find(named.monitors.begin(), named.monitors.end(), monitor) ==
                                  named.monitors.end()) {
        named.monitors.push_back(monitor);
      }
    }
  }
  if (!integrated || !discrete) return;
  std::string about;
  std::string what;
  for (const Card& card : cards) {
    if (card.kind == GpuKind::kDiscrete) {
      about.append(about.empty() ? "" : " and ").append(card.name);
    }
    what.append(what.empty() ? "" : " and ")
        .append(card.name)
        .append(card.kind == GpuKind::kIntegrated ? " (integrated, drives "
                                                  : " (discrete, drives ");
    if (card.monitors.empty()) what += "no monitor";
    for (size_t m = 0; m < card.monitors.size(); ++m) {
      what.append(m ? ", " : "").append(card.monitors[m]);
    }
    what += ")";
  }
  found.Add(rule, about, what);
}

// ---------------------------------------------------------------------------
// The table

constexpr FindingRow kRows[] = {
    {{"no-display-driver", FindingLevel::kProblem,
      "a display device is Windows' own basic driver (\"Microsoft Basic Display Adapter\", "
      "\"Microsoft Basic Render Driver\", Windows 7's \"Standard VGA Graphics Adapter\"), or "
      "has no card name, no \"Driver Name\" and no \"Driver Version\"",
      "{about}: {what}, so games and 3D programs cannot use the graphics card; install the "
      "graphics driver from the maker of the card or of the computer.",
      "none: the names are Windows' own", FactSectionSet::Of({FactSectionId::kDisplayDevices})},
     NoDisplayDriver},
    {{"acceleration-off", FindingLevel::kProblem,
      "a display device's \"DDraw Status\" or \"D3D Status\" is \"Not Available\" or "
      "\"Disabled\", or its \"AGP Status\" is \"Disabled\"",
      "{about} has DirectX acceleration off ({what}), so games and 3D programs run slowly or "
      "not at all; install or repair the graphics driver, and check that acceleration is not "
      "turned off.",
      "none: the tool's own words", FactSectionSet::Of({FactSectionId::kDisplayDevices})},
     AccelerationOff},
    {{"gpu-reset", FindingLevel::kProblem,
      "error reports of a LiveKernelEvent 141 or 117 (the display driver stopped responding "
      "and Windows reset it), counted",
      "The display driver stopped responding and Windows reset it {times} ({what}); update the "
      "graphics driver, and should it go on, have the card's cooling and power supply checked.",
      "one: a single reset is already a failure Windows recorded",
      FactSectionSet::Of({FactSectionId::kErrorReports})},
     GpuReset},
    {{"blue-screen", FindingLevel::kProblem,
      "a BlueScreen error report, by its bug check code (P1), counted",
      "Windows stopped with a blue screen ({about}) {times}; the memory dump that the error "
      "report names tells which driver caused it.",
      "one: a single stop of Windows is a failure",
      FactSectionSet::Of({FactSectionId::kErrorReports})},
     BlueScreen},
    {{"crash-in-display-driver", FindingLevel::kProblem,
      "a crash (APPCRASH, BEX, BEX64) whose faulting module is a file that a display device's "
      "\"Driver Name\" lists, counted per program and module",
      "{about} crashed {times} in {what}, a file of the graphics driver; update or reinstall "
      "the graphics driver.",
      "one: the report lists the driver's files itself",
      FactSectionSet::Of({FactSectionId::kErrorReports, FactSectionId::kDisplayDevices})},
     CrashInDisplayDriver},
    {{"tool-crashed-before", FindingLevel::kWarning,
      "System Information's \"DxDiag Previously\" starts with \"Crashed\"",
      "The DirectX Diagnostic Tool crashed the last time it ran ({what}), and may have left "
      "that part out of this report; run dxdiag /dontskip to have it read again.",
      "none: the tool's own words", FactSectionSet::Of({FactSectionId::kSystem})},
     ToolCrashedBefore},
    {{"tool-found-problems", FindingLevel::kWarning,
      "a line of \"DxDiag Notes\" that is not \"No problems found.\" (the tool writes its "
      "notes in English in every language)",
      "The DirectX Diagnostic Tool noted on its {about}: {what}", "none: the tool's own words",
      FactSectionSet::Of({FactSectionId::kNotes})},
     ToolFoundProblems},
    {{"old-display-driver", FindingLevel::kWarning,
      "a display driver whose settled date is more than two years before the report's own "
      "time",
      "{about} has a driver from {what}, more than two years before this report; install the "
      "current driver from the maker of the card or of the computer.",
      "two years: the makers of graphics cards release drivers every few months, so two years "
      "without one means it was never updated",
      FactSectionSet::Of({FactSectionId::kDisplayDevices, FactSectionId::kSystem})},
     OldDisplayDriver},
    {{"disk-nearly-full", FindingLevel::kWarning,
      "a drive with less than 10 % of its \"Total Space\" free, or the drive of \"Windows "
      "Dir\" with less than 5 GB free",
      "Drive {about} has only {what} free; free some space on it, as Windows and programs "
      "need room to update and run.",
      "10 % of any drive, and 5 GB on Windows' own, which updates and the page file need",
      FactSectionSet::Of({FactSectionId::kDrives, FactSectionId::kSystem})},
     DiskNearlyFull},
    {{"low-feature-level", FindingLevel::kWarning,
      "a display device whose highest \"Feature Levels\" is below 11_0",
      "{about} supports DirectX feature levels up to {what} only, below the 11_0 that most "
      "games for DirectX 11 and 12 need.",
      "11_0: the level that DirectX 11 games ask for",
      FactSectionSet::Of({FactSectionId::kDisplayDevices})},
     LowFeatureLevel},
    {{"repeated-crash", FindingLevel::kWarning,
      "one program (what a crash or hang report is about: its program, or a Store app's package) "
      "in "
      "three or more of the crash and hang error reports",
      "{about} crashed or stopped responding {times} ({what}); reinstall or update it, and "
      "should it go on, update the graphics driver.",
      "three: the report keeps the last ten error reports, and three of them for one program "
      "are a pattern, not chance",
      FactSectionSet::Of({FactSectionId::kErrorReports})},
     RepeatedCrash},
    {{"unsigned-driver", FindingLevel::kNote, "a display or sound device with \"WHQL Logo'd: No\"",
      "The driver of {about} is not signed by Microsoft (WHQL Logo'd: No); should the device "
      "misbehave, install a signed driver from its maker.",
      "none: the tool's own words",
      FactSectionSet::Of({FactSectionId::kDisplayDevices, FactSectionId::kSoundDevices})},
     UnsignedDriver},
    {{"virtual-display", FindingLevel::kNote,
      "a display device whose \"Card name\" or \"Manufacturer\" has a word starting with "
      "\"Virtual\" or \"Remote\", whose \"Driver Name\" lists wudfrd.sys (a display drawn by "
      "a driver in user mode, as virtual and remote displays are), or any display device of a "
      "computer whose \"System Model\" has a word starting with \"Virtual\"",
      "{about} is a virtual or remote display ({what}), so a game shown on it may not run as "
      "on the graphics card itself.",
      "none: the report's own words",
      FactSectionSet::Of({FactSectionId::kDisplayDevices, FactSectionId::kSystem})},
     VirtualDisplay},
    {{"hybrid-graphics", FindingLevel::kNote,
      "a display device with \"Hybrid Graphics GPU: Integrated\" and one with \"Discrete\"",
      "This computer has integrated and discrete graphics: {what}; Windows' graphics settings "
      "choose which one runs each program.",
      "none: the report's own words", FactSectionSet::Of({FactSectionId::kDisplayDevices})},
     HybridGraphics},
};

constexpr bool MostSevereFirst() {
  for (size_t i = 1; i < std::size(kRows); ++i) {
    if (kRows[i].rule.level < kRows[i - 1].rule.level) return false;
  }
  return true;
}
static_assert(MostSevereFirst(), "the findings' rows go from problems to notes");

}  // namespace

void FindingList::Add(const FindingRule& rule, std::string_view about, std::string_view what,
                      size_t times) {
  FoundFinding finding{&rule, std::string(about), FillSentence(rule.says, about, what, times)};
  if (std::find(found_.begin(), found_.end(), finding) == found_.end()) {
    found_.push_back(std::move(finding));
  }
}

std::span<const FindingRow> FindingRows() {
  return kRows;
}

const FindingRule* FindingRuleKeyed(std::string_view key) {
  for (const FindingRow& row : kRows) {
    if (row.rule.key == key) return &row.rule;
  }
  return nullptr;
}

FactSectionSet FindingSections() {
  // The locale's dates settle the display drivers' order of day and month.
  FactSectionSet sections = FactSectionSet::WithLocaleDates();
  for (const FindingRow& row : kRows) sections = sections | row.rule.reads;
  return sections;
}

std::string FillSentence(std::string_view says, std::string_view about, std::string_view what,
                         size_t times) {
  std::string sentence;
  for (size_t at = 0; at < says.size();) {
    const size_t open = says.find('{', at);
    sentence.append(says.substr(at, open - at));
    if (open == std::string_view::npos) break;
    const size_t close = says.find('}', open);
    const std::string_view name = says.substr(open + 1, close - open - 1);
    if (name == "about") {
      sentence.append(about);
    } else if (name == "what") {
      sentence.append(what);
    } else if (name == "times") {
      sentence.append(times == 1 ? std::string("once") : Cat({NumberText(times), " times"}));
    }
    at = close == std::string_view::npos ? says.size() : close + 1;
  }
  return sentence;
}

std::vector<FoundFinding> FindFindings(const Reading& reading) {
  std::vector<FoundFinding> found;
  FindingList list(found);
  const FindingFacts facts(reading);
  for (const FindingRow& row : kRows) row.check(facts, row.rule, list);
  return found;
}

void DeriveFindings(ReadingWriter& writer) {
  std::vector<FoundFinding> found = FindFindings(writer.reading());
  std::vector<Finding>& findings = writer.reading().findings;
  findings.reserve(found.size());
  for (const FoundFinding& finding : found) {
    findings.push_back({finding.rule, writer.Keep(finding.about), writer.Keep(finding.says)});
  }
}

}  // namespace quelmora
