// The sections of a report, each named once: by its title in the report,
// by its key in report-dump's JSON, and for the five lists by the caption
// of the window's page that shows it. The one table of the sections
// between lines of dashes also says how each is read as facts, what names
// and tells apart its devices, and how its text ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quelmora {

// How one of the five lists is captured below its title.
struct SectionRule {
  std::string_view title;        // the whole trimmed title line
  size_t line_offset;            // lines below the title where capture starts
  std::string_view stop_prefix;  // empty: a blank line ends the capture
  bool numbered;                 // rewrite as a numbered list
};

struct ListSection {
  SectionRule rule;
  std::string_view key;      // report-dump's JSON
  std::string_view caption;  // the window's page, "&" before its mnemonic
};

// The window's lists, in the order they are tried; list i goes to the
// window's memo i + 1. A list added here gets its rule, its key and its
// page, or the table does not compile.
inline constexpr ListSection kListSections[] = {
    {{"DirectX Debug Levels", 2, "-", false}, "debug_levels", "&2. DirectX Debug Levels"},
    {{"DirectInput Devices", 2, "-", false}, "input_devices", "&3. DirectInput Devices"},
    {{"DirectShow Filters", 4, "", true}, "directshow_filters", "&4. DirectShow Filters"},
    {{"Video Compressors:", 1, "", true}, "video_compressors", "&5. Video Compressors"},
    {{"Audio Compressors:", 1, "", true}, "audio_compressors", "&6. Audio Compressors"},
};
constexpr size_t kListCount = std::size(kListSections);

// Every list has its title, its offset, its key and its page: a row left
// half written would capture every blank line.
constexpr bool EveryListRowIsWhole() {
  for (const ListSection& list : kListSections) {
    if (list.rule.title.empty() || list.rule.line_offset == 0 || list.key.empty() ||
        list.caption.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(EveryListRowIsWhole());

// How a section's body is read as facts.
enum class SectionShape : std::uint8_t {
  kNone,          // not read as facts
  kObject,        // the whole section is one object
  kDevices,       // each run of non-blank lines is one device
  kUsbTree,       // a tree of devices drawn with "+-+" and "| " (report/meaning/usb_tree.h)
  kErrorReports,  // "+++ WER0 +++" and the lines of each error report
                  // (report/meaning/error_reports.h)
  kCategories,    // headings that end with a colon, each over its entries of
                  // "name,field,..." (report/meaning/categories.h)
};

// Labels of a device, by the report's own names; unused places are empty.
using Labels = std::array<std::string_view, 8>;

// How a section's text ends in every whole report: a line that starts with
// `block`, then a later line that starts with one of `lines` (any line when
// the first is empty).
struct SectionEnd {
  std::string_view block;
  std::array<std::string_view, 2> lines;
  bool known() const { return !block.empty(); }
};

struct ReportSection {
  std::string_view title = {};  // between its two lines of dashes
  std::string_view key = {};    // report-dump's JSON; empty when not read as facts
  SectionShape shape = SectionShape::kNone;
  // What names a device, and what tells devices of one name apart, the
  // first that a device has (empty: only their order does).
  std::string_view name_label = {};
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
  // The date is not at the value's start but in a driver file's line,
  // "path, version (language), date time, size bytes": the part before
  // its size.
  bool date_in_file_line = false;
  // The tool writes these dates month first, whatever the locale, when its
  // build (the third number of "DxDiag Version") is below this one, in a
  // generation that writes its other dates in the locale.
  std::uint32_t month_first_before_build = 0;
  // Labels whose value is a size ("205.9 GB"), given as a number of GB too.
  Labels size_labels = {};
  // The keys of our own that report-dump's JSON writes beside the labels of
  // an object: a label of the report by the same name is numbered
  // ("driver_date #2"), so that an object's names stay unique.
  Labels own_keys = {};
  // Labels that change on every run of the tool, which a comparison leaves
  // out unless all is asked for.
  Labels every_run_labels = {};
  // A comparison counts the devices that changed in one line, unless all is
  // asked for: details that a desk seldom reads first.
  bool folded = false;
  SectionEnd end = {};
};

// Every section a report may hold, in the order the diagnostic tool writes
// them (Windows 11's and Windows XP's together; each generation writes some
// of them, in this order).
inline constexpr ReportSection kReportSections[] = {
    {.title = "System Information",
     .key = "system",
     .shape = SectionShape::kObject,
     .every_run_labels = {"Time of this report", "Page File", "Available OS Memory"}},
    {.title = "DxDiag Notes", .key = "notes", .shape = SectionShape::kObject},
    {.title = "DirectX Debug Levels"},
    {.title = "Display Devices",
     .key = "display_devices",
     .shape = SectionShape::kDevices,
     .name_label = "Card name",
     .identity_labels = {"Monitor Id", "Monitor Model"},
     .first_labels = {"Card name", "Driver Version", "Driver Date/Size", "Current Mode",
                      "Monitor Id"},
     .identity_moves = true,
     .date_labels = {"Driver Date/Size"},
     .own_keys = {"driver_date", "driver_version", "dedicated_memory_mb", "vendor_id",
                  "device_id"}},
    {.title = "MCDM Devices"},
    {.title = "Sound Devices",
     .key = "sound_devices",
     .shape = SectionShape::kDevices,
     .name_label = "Description",
     .identity_labels = {"Hardware ID", "Device ID"},
     .first_labels = {"Description", "Driver Version", "Date and Size", "Driver Date/Size",
                      "Default Sound Playback", "Default Voice Playback", "Hardware ID"},
     .date_labels = {"Date and Size", "Driver Date/Size"},
     .own_keys = {"driver_date"}},
    {.title = "Sound Capture Devices",
     .key = "sound_capture_devices",
     .shape = SectionShape::kDevices,
     .name_label = "Description",
     .identity_labels = {"Hardware ID", "Device ID"},
     .first_labels = {"Description", "Driver Version", "Date and Size", "Driver Date/Size",
                      "Default Sound Capture", "Default Voice Capture"},
     .date_labels = {"Date and Size", "Driver Date/Size"},
     .month_first_before_build = 19041,
     .own_keys = {"driver_date"}},
    // Windows XP's; later generations write none of them.
    {.title = "DirectMusic"},
    {.title = "Video Capture Devices",
     .key = "video_capture_devices",
     .shape = SectionShape::kDevices,
     .name_label = "FriendlyName",
     .identity_labels = {"HardwareID", "SymbolicLink"},
     .first_labels = {"FriendlyName", "DriverVersion", "DriverDateEnglish", "ProblemCode"},
     .date_labels = {"DriverDateEnglish"},
     .dates_in_english = true,
     .own_keys = {"driver_date"}},
    {.title = "DirectInput Devices",
     .key = "directinput_devices",
     .shape = SectionShape::kDevices,
     .name_label = "Device Name",
     .identity_labels = {"Vendor/Product ID"},
     .counted = true},
    {.title = "USB Devices",
     .key = "usb_devices",
     .shape = SectionShape::kUsbTree,
     .name_label = "name",
     .identity_labels = {"Vendor/Product ID"},
     .counted = true,
     .date_labels = {"Driver"},
     .dates_in_english = true,
     .date_in_file_line = true,
     .own_keys = {"driver_date"},
     .folded = true},
    {.title = "Gameport Devices"},
    {.title = "PS/2 Devices"},
    // Windows XP's; later generations write none of them.
    {.title = "DirectPlay Service Providers"},
    {.title = "DirectPlay Adapters"},
    {.title = "DirectPlay Voice Codecs"},
    {.title = "DirectPlay Lobbyable Apps"},
    {.title = "Disk & DVD/CD-ROM Drives",
     .key = "drives",
     .shape = SectionShape::kDevices,
     .name_label = "Drive",
     .date_labels = {"Driver"},
     .dates_in_english = true,
     .date_in_file_line = true,
     .size_labels = {"Free Space", "Total Space"},
     .own_keys = {"driver_date", "free_space_gb", "total_space_gb"},
     .every_run_labels = {"Free Space"}},
    {.title = "System Devices",
     .key = "system_devices",
     .shape = SectionShape::kDevices,
     .name_label = "Name",
     .identity_labels = {"Device ID"},
     .date_labels = {"Driver"},
     .dates_in_english = true,
     .date_in_file_line = true,
     .own_keys = {"driver_date"},
     .folded = true},
    // Windows XP's; later generations do not write it.
    {.title = "DirectX Components"},
    // Categories of filters ("Video Capture Sources:", in the machine's
    // language where it has one), the first of them the window's list.
    {.title = "DirectShow Filters",
     .key = "directshow_categories",
     .shape = SectionShape::kCategories,
     .folded = true,
     .end = {"Audio Renderers:", {""}}},
    {.title = "Preferred DirectShow Filters"},
    {.title = "Media Foundation File Versions"},
    {.title = "Media Foundation Transforms"},
    {.title = "Media Foundation Enabled Hardware Categories"},
    {.title = "Media Foundation Byte Stream Handlers"},
    {.title = "Media Foundation Scheme Handlers"},
    {.title = "Preferred Media Foundation Transforms"},
    {.title = "Disabled Media Foundation Transforms"},
    {.title = "Disabled Media Sources"},
    // Three power profiles, the last of them "PowerFlags".
    {.title = "EVR Power Information", .end = {"PowerFlags:", {"Decode Power Usage:"}}},
    // Ten error reports, WER0 to WER9, each "No Data" or a record whose
    // problem signature runs from P1 to P10 (the labels of other lines are
    // in the language of the machine, and the last one is not known).
    {.title = "Diagnostics",
     .key = "error_reports",
     .shape = SectionShape::kErrorReports,
     .own_keys = {"event", "type", "kind", "p", "parameters"},
     .end = {"+++ WER9 +++", {"No Data", "P10"}}},
};
constexpr size_t kReportSectionCount = std::size(kReportSections);

// The row of a title, or kReportSectionCount when no report writes it.
constexpr size_t ReportSectionOf(std::string_view title) {
  for (size_t s = 0; s < kReportSectionCount; ++s) {
    if (kReportSections[s].title == title) return s;
  }
  return kReportSectionCount;
}

// How a generation of the diagnostic tool writes its drivers' dates
// (report/meaning/report_dates.h; docs/report-facts.md shows the reports
// each rule is learnt from).
enum class GenerationDates : std::uint8_t {
  kUnknown,     // no real report shows it: each section's dates settle their own order
  kMonthFirst,  // every date month first, whatever the machine's locale
  kLocale,      // in the machine's locale, but where a section's row says otherwise
};

// A generation of the diagnostic tool, told by the start of the report's
// "DxDiag Version" line, and the section that every whole report of that
// generation reaches. Windows 8 is bracketed by 7 and 8.1, which agree.
struct ToolGeneration {
  std::string_view dxdiag_version;  // the value's start, "10.00."
  std::string_view last_section;
  // The section that whole reports write after `last_section`, but that
  // the real reports do not show every one of them writing: a report that
  // ends without it may be cut. Empty: none.
  std::string_view usually_after = {};
  // Whether the sections' known ends (SectionEnd) are this generation's
  // too; where they are not, a report that ends inside its last section
  // without that end may be cut.
  bool section_ends_known = true;
  GenerationDates dates = GenerationDates::kUnknown;
};

inline constexpr ToolGeneration kToolGenerations[] = {
    // Windows XP: the sections as DxDiag 5.03 writes them, "DirectShow
    // Filters" the last; no whole report shows how it ends, or its dates.
    {"5.03.", "DirectShow Filters", {}, false, GenerationDates::kUnknown},
    {"6.00.", "DirectShow Filters", {}, true, GenerationDates::kMonthFirst},     // Windows Vista
    {"6.01.", "EVR Power Information", {}, true, GenerationDates::kMonthFirst},  // Windows 7
    {"6.02.", "EVR Power Information", {}, true, GenerationDates::kMonthFirst},  // Windows 8
    // Windows 8.1: its one real report writes "Diagnostics" too.
    {"6.03.", "EVR Power Information", "Diagnostics", true, GenerationDates::kMonthFirst},
    // Windows 10 and 11: all whole real reports but one write "Diagnostics".
    {"10.00.", "EVR Power Information", "Diagnostics", true, GenerationDates::kLocale},
};

// The generation whose version a "DxDiag Version" value starts with; null
// for none.
constexpr const ToolGeneration* ToolGenerationOf(std::string_view dxdiag_version) {
  for (const ToolGeneration& generation : kToolGenerations) {
    if (dxdiag_version.substr(0, generation.dxdiag_version.size()) == generation.dxdiag_version) {
      return &generation;
    }
  }
  return nullptr;
}

// The tool's build, the third number of a "DxDiag Version" value
// ("10.00.19041.2075 64bit Unicode": 19041); 0 when it has none.
constexpr std::uint32_t ToolBuildOf(std::string_view dxdiag_version) {
  size_t at = 0;
  for (int dots = 0; dots < 2; ++at) {
    if (at >= dxdiag_version.size()) return 0;
    if (dxdiag_version[at] == '.') ++dots;
  }
  std::uint32_t build = 0;
  size_t digits = 0;
  for (; at < dxdiag_version.size() && dxdiag_version[at] >= '0' && dxdiag_version[at] <= '9';
       ++at) {
    if (++digits > 9) return 0;
    build = build * 10 + static_cast<std::uint32_t>(dxdiag_version[at] - '0');
  }
  return build;
}
static_assert(ToolBuildOf("10.00.19041.2075 64bit Unicode") == 19041);
static_assert(ToolBuildOf("10.00") == 0);

constexpr size_t CountFactSections() {
  size_t count = 0;
  for (const ReportSection& section : kReportSections) count += section.key.empty() ? 0 : 1;
  return count;
}
// The sections read as facts, in report order, which is also the order of
// their keys in the JSON.
constexpr size_t kFactSectionCount = CountFactSections();

inline constexpr std::array<const ReportSection*, kFactSectionCount> kFactSections = [] {
  std::array<const ReportSection*, kFactSectionCount> facts{};
  size_t next = 0;
  for (const ReportSection& section : kReportSections) {
    if (!section.key.empty()) facts[next++] = &section;
  }
  return facts;
}();

// A section read as facts, by its place among them. The named ones are
// found in the table by their keys when the program is compiled: a key
// that is not there does not compile.
struct FactSectionId {
  std::uint8_t index = 0;

  static const FactSectionId kSystem;
  static const FactSectionId kNotes;
  static const FactSectionId kDisplayDevices;
  static const FactSectionId kSoundDevices;
  static const FactSectionId kSoundCaptureDevices;
  static const FactSectionId kVideoCaptureDevices;
  static const FactSectionId kDirectInputDevices;
  static const FactSectionId kUsbDevices;
  static const FactSectionId kDrives;
  static const FactSectionId kSystemDevices;
  static const FactSectionId kDirectShowCategories;
  static const FactSectionId kErrorReports;

  constexpr bool operator==(const FactSectionId&) const = default;
};

consteval FactSectionId FactSectionKeyed(std::string_view key) {
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    if (kFactSections[s]->key == key) return {static_cast<std::uint8_t>(s)};
  }
  throw "no section of the table has this key";
}

inline constexpr FactSectionId FactSectionId::kSystem = FactSectionKeyed("system");
inline constexpr FactSectionId FactSectionId::kNotes = FactSectionKeyed("notes");
inline constexpr FactSectionId FactSectionId::kDisplayDevices = FactSectionKeyed("display_devices");
inline constexpr FactSectionId FactSectionId::kSoundDevices = FactSectionKeyed("sound_devices");
inline constexpr FactSectionId FactSectionId::kSoundCaptureDevices =
    FactSectionKeyed("sound_capture_devices");
inline constexpr FactSectionId FactSectionId::kVideoCaptureDevices =
    FactSectionKeyed("video_capture_devices");
inline constexpr FactSectionId FactSectionId::kDirectInputDevices =
    FactSectionKeyed("directinput_devices");
inline constexpr FactSectionId FactSectionId::kUsbDevices = FactSectionKeyed("usb_devices");
inline constexpr FactSectionId FactSectionId::kDrives = FactSectionKeyed("drives");
inline constexpr FactSectionId FactSectionId::kSystemDevices = FactSectionKeyed("system_devices");
inline constexpr FactSectionId FactSectionId::kDirectShowCategories =
    FactSectionKeyed("directshow_categories");
inline constexpr FactSectionId FactSectionId::kErrorReports = FactSectionKeyed("error_reports");

constexpr const ReportSection& FactSection(FactSectionId id) {
  return *kFactSections[id.index];
}

// Which sections' facts a reading reads: an output reads only what it
// shows (the text and the window none, the summary a few).
class FactSectionSet {
 public:
  static constexpr FactSectionSet All() { return FactSectionSet((1u << kFactSectionCount) - 1); }
  static constexpr FactSectionSet None() { return FactSectionSet(0); }
  static constexpr FactSectionSet Of(std::initializer_list<FactSectionId> ids) {
    std::uint32_t bits = 0;
    for (const FactSectionId id : ids) bits |= 1u << id.index;
    return FactSectionSet(bits);
  }
  // The sections whose drivers' dates are written in the machine's
  // locale: all of them settle the order of day and month together.
  static constexpr FactSectionSet WithLocaleDates() {
    std::uint32_t bits = 0;
    for (size_t s = 0; s < kFactSectionCount; ++s) {
      if (!kFactSections[s]->date_labels.front().empty() && !kFactSections[s]->dates_in_english) {
        bits |= 1u << s;
      }
    }
    return FactSectionSet(bits);
  }
  constexpr FactSectionSet operator|(FactSectionSet other) const {
    return FactSectionSet(bits_ | other.bits_);
  }
  constexpr bool Has(FactSectionId id) const { return (bits_ >> id.index & 1) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool operator==(const FactSectionSet&) const = default;

 private:
  constexpr explicit FactSectionSet(std::uint32_t bits) : bits_(bits) {}
  std::uint32_t bits_;
};
static_assert(kFactSectionCount < 32);

// The fact section of a title, or kFactSectionCount.
constexpr size_t FactSectionOf(std::string_view title) {
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    if (kFactSections[s]->title == title) return s;
  }
  return kFactSectionCount;
}

}  // namespace quelmora
