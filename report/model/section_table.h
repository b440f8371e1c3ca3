// The sections of a report, each named once: by its title in the report,
// by its key in report-dump's JSON, and for the five lists by the caption
// of the window's page that shows it. The one table of the sections
// between lines of dashes also says how each is read as facts, what names
// and tells apart its devices, and how its text ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quelmora {

constexpr size_t kSectionCount = 5;

// How one of the five lists is captured below its title.
struct SectionRule {
  std::u16string_view title;        // the whole trimmed title line
  size_t line_offset;               // lines below the title where capture starts
  std::u16string_view stop_prefix;  // empty: a blank line ends the capture
  bool numbered;                    // rewrite as a numbered list
};

struct ListSection {
  SectionRule rule;
  std::string_view key;         // report-dump's JSON
  std::u16string_view caption;  // the window's page, "&" before its mnemonic
};

// In the order they are tried; list i goes to the window's memo i + 1.
inline constexpr std::array<ListSection, kSectionCount> kListSections = {{
    {{u"DirectX Debug Levels", 2, u"-", false}, "debug_levels", u"&2. DirectX Debug Levels"},
    {{u"DirectInput Devices", 2, u"-", false}, "input_devices", u"&3. DirectInput Devices"},
    {{u"DirectShow Filters", 4, u"", true}, "directshow_filters", u"&4. DirectShow Filters"},
    {{u"Video Compressors:", 1, u"", true}, "video_compressors", u"&5. Video Compressors"},
    {{u"Audio Compressors:", 1, u"", true}, "audio_compressors", u"&6. Audio Compressors"},
}};

// How a section's body is read as facts.
enum class SectionShape : std::uint8_t {
  kNone,          // not read as facts
  kObject,        // the whole section is one object
  kDevices,       // each run of non-blank lines is one device
  kUsbTree,       // a tree of devices drawn with "+-+" and "| " (report/meaning/usb_tree.h)
  kErrorReports,  // "+++ WER0 +++" and the lines of each error report
                  // (report/meaning/error_reports.h)
};

// Labels of a device, by the report's own names; unused places are empty.
using Labels = std::array<std::u16string_view, 8>;

// How a section's text ends in every whole report: a line that starts with
// `block`, then a later line that starts with one of `lines` (any line when
// the first is empty).
struct SectionEnd {
  std::u16string_view block;
  std::array<std::u16string_view, 2> lines;
  bool known() const { return !block.empty(); }
};

struct ReportSection {
  std::u16string_view title = {};  // between its two lines of dashes
  std::string_view key = {};       // report-dump's JSON; empty when not read as facts
  SectionShape shape = SectionShape::kNone;
  // What names a device, and what tells devices of one name apart, the
  // first that a device has (empty: only their order does).
  std::u16string_view name_label = {};
  Labels identity_labels = {};
  // The labels a comparison shows one by one; other changed labels are
  // counted. Empty: every label is shown.
  Labels first_labels = {};
  // Devices that a report lists many times alike (one per interface of a
  // USB receiver): compared by how many there are of each.
  bool counted = false;
  // The identity is something the device drives (a monitor), which may
  // move to another device of the section.
  bool identity_moves = false;
  // Labels whose value starts with a driver's date (report/meaning/report_dates.h),
  // written in the machine's locale, or in English when `dates_in_english`.
  Labels date_labels = {};
  bool dates_in_english = false;
  // Labels whose value is a size ("205.9 GB"), given as a number of GB too.
  Labels size_labels = {};
  // Labels that change on every run of the tool, which a comparison leaves
  // out unless all is asked for.
  Labels every_run_labels = {};
  // A comparison counts the devices that changed in one line, unless all is
  // asked for: details that a desk seldom reads first.
  bool folded = false;
  SectionEnd end = {};
};

// Every section a report may hold, in the order the diagnostic tool writes
// them (Windows 11's; older generations write fewer, in the same order).
inline constexpr ReportSection kReportSections[] = {
    {.title = u"System Information",
     .key = "system",
     .shape = SectionShape::kObject,
     .every_run_labels = {u"Time of this report", u"Page File", u"Available OS Memory"}},
    {.title = u"DxDiag Notes", .key = "notes", .shape = SectionShape::kObject},
    {.title = u"DirectX Debug Levels"},
    {.title = u"Display Devices",
     .key = "display_devices",
     .shape = SectionShape::kDevices,
     .name_label = u"Card name",
     .identity_labels = {u"Monitor Id", u"Monitor Model"},
     .first_labels = {u"Card name", u"Driver Version", u"Driver Date/Size", u"Current Mode",
                      u"Monitor Id"},
     .identity_moves = true,
     .date_labels = {u"Driver Date/Size"}},
    {.title = u"MCDM Devices"},
    {.title = u"Sound Devices",
     .key = "sound_devices",
     .shape = SectionShape::kDevices,
     .name_label = u"Description",
     .identity_labels = {u"Hardware ID", u"Device ID"},
     .first_labels = {u"Description", u"Driver Version", u"Date and Size", u"Driver Date/Size",
                      u"Default Sound Playback", u"Default Voice Playback", u"Hardware ID"},
     .date_labels = {u"Date and Size", u"Driver Date/Size"}},
    {.title = u"Sound Capture Devices",
     .key = "sound_capture_devices",
     .shape = SectionShape::kDevices,
     .name_label = u"Description",
     .identity_labels = {u"Hardware ID", u"Device ID"},
     .first_labels = {u"Description", u"Driver Version", u"Date and Size", u"Driver Date/Size",
                      u"Default Sound Capture", u"Default Voice Capture"},
     .date_labels = {u"Date and Size", u"Driver Date/Size"}},
    {.title = u"Video Capture Devices",
     .key = "video_capture_devices",
     .shape = SectionShape::kDevices,
     .name_label = u"FriendlyName",
     .identity_labels = {u"HardwareID", u"SymbolicLink"},
     .first_labels = {u"FriendlyName", u"DriverVersion", u"DriverDateEnglish", u"ProblemCode"},
     .date_labels = {u"DriverDateEnglish"},
     .dates_in_english = true},
    {.title = u"DirectInput Devices",
     .key = "directinput_devices",
     .shape = SectionShape::kDevices,
     .name_label = u"Device Name",
     .identity_labels = {u"Vendor/Product ID"},
     .counted = true},
    {.title = u"USB Devices",
     .key = "usb_devices",
     .shape = SectionShape::kUsbTree,
     .name_label = u"name",
     .identity_labels = {u"Vendor/Product ID"},
     .counted = true,
     .folded = true},
    {.title = u"Gameport Devices"},
    {.title = u"PS/2 Devices"},
    {.title = u"Disk & DVD/CD-ROM Drives",
     .key = "drives",
     .shape = SectionShape::kDevices,
     .name_label = u"Drive",
     .size_labels = {u"Free Space", u"Total Space"},
     .every_run_labels = {u"Free Space"}},
    {.title = u"System Devices",
     .key = "system_devices",
     .shape = SectionShape::kDevices,
     .name_label = u"Name",
     .identity_labels = {u"Device ID"},
     .folded = true},
    {.title = u"DirectShow Filters", .end = {u"Audio Renderers:", {u""}}},
    {.title = u"Preferred DirectShow Filters"},
    {.title = u"Media Foundation File Versions"},
    {.title = u"Media Foundation Transforms"},
    {.title = u"Media Foundation Enabled Hardware Categories"},
    {.title = u"Media Foundation Byte Stream Handlers"},
    {.title = u"Media Foundation Scheme Handlers"},
    {.title = u"Preferred Media Foundation Transforms"},
    {.title = u"Disabled Media Foundation Transforms"},
    {.title = u"Disabled Media Sources"},
    // Three power profiles, the last of them "PowerFlags".
    {.title = u"EVR Power Information", .end = {u"PowerFlags:", {u"Decode Power Usage:"}}},
    // Ten error reports, WER0 to WER9, each "No Data" or a record whose
    // problem signature runs from P1 to P10 (the labels of other lines are
    // in the language of the machine, and the last one is not known).
    {.title = u"Diagnostics",
     .key = "error_reports",
     .shape = SectionShape::kErrorReports,
     .end = {u"+++ WER9 +++", {u"No Data", u"P10"}}},
};
constexpr size_t kReportSectionCount = std::size(kReportSections);

// The row of a title, or kReportSectionCount when no report writes it.
constexpr size_t ReportSectionOf(std::u16string_view title) {
  for (size_t s = 0; s < kReportSectionCount; ++s) {
    if (kReportSections[s].title == title) return s;
  }
  return kReportSectionCount;
}

// A generation of the diagnostic tool, told by the start of the report's
// "DxDiag Version" line, and the section that every whole report of that
// generation reaches. Only "Diagnostics" may follow it, and not always.
// Windows 8 is bracketed by 7 and 8.1, which agree.
struct ToolGeneration {
  std::u16string_view dxdiag_version;  // the value's start, "10.00."
  std::u16string_view last_section;
};

inline constexpr ToolGeneration kToolGenerations[] = {
    {u"6.00.", u"DirectShow Filters"},      // Windows Vista
    {u"6.01.", u"EVR Power Information"},   // Windows 7
    {u"6.02.", u"EVR Power Information"},   // Windows 8
    {u"6.03.", u"EVR Power Information"},   // Windows 8.1
    {u"10.00.", u"EVR Power Information"},  // Windows 10 and 11
};

// The sections read as facts, in report order, which is also the order of
// their keys in the JSON.
enum class FactSectionId : std::size_t {
  kSystem,
  kNotes,
  kDisplayDevices,
  kSoundDevices,
  kSoundCaptureDevices,
  kVideoCaptureDevices,
  kDirectInputDevices,
  kUsbDevices,
  kDrives,
  kSystemDevices,
  kErrorReports,
};

constexpr size_t CountFactSections() {
  size_t count = 0;
  for (const ReportSection& section : kReportSections) count += section.key.empty() ? 0 : 1;
  return count;
}
constexpr size_t kFactSectionCount = CountFactSections();

inline constexpr std::array<const ReportSection*, kFactSectionCount> kFactSections = [] {
  std::array<const ReportSection*, kFactSectionCount> facts{};
  size_t next = 0;
  for (const ReportSection& section : kReportSections) {
    if (!section.key.empty()) facts[next++] = &section;
  }
  return facts;
}();

constexpr const ReportSection& FactSection(FactSectionId id) {
  return *kFactSections[static_cast<size_t>(id)];
}

static_assert(FactSection(FactSectionId::kDirectInputDevices).key == "directinput_devices");
static_assert(FactSection(FactSectionId::kErrorReports).key == "error_reports");

// The fact section of a title, or kFactSectionCount.
constexpr size_t FactSectionOf(std::u16string_view title) {
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    if (kFactSections[s]->title == title) return s;
  }
  return kFactSectionCount;
}

}  // namespace quelmora
