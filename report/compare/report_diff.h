// What changed between two readings of reports: the version, the labels
// of the sections read as one object, the devices of the device sections
// matched by who they are, and the entries of the window's lists.
// docs/report-facts.md states the rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/model/reading.h"
#include "report/model/section_table.h"

namespace quelmora {

// A part of a report that is compared: its findings, the version, a
// section read as facts (kFactSections), or one of the window's lists
// (kListSections). Their changes come in that order.
struct DiffPart {
  enum class Kind : std::uint8_t { kVersion, kFacts, kList, kFindings };
  Kind kind = Kind::kVersion;
  std::uint8_t index = 0;

  static constexpr DiffPart Findings() { return {Kind::kFindings, 0}; }
  static constexpr DiffPart Version() { return {Kind::kVersion, 0}; }
  static constexpr DiffPart Facts(FactSectionId id) { return {Kind::kFacts, id.index}; }
  static constexpr DiffPart List(size_t list) {
    return {Kind::kList, static_cast<std::uint8_t>(list)};
  }
  bool operator==(const DiffPart&) const = default;

  // The section's row for a facts part, else null.
  const ReportSection* Section() const {
    return kind == Kind::kFacts ? kFactSections[index] : nullptr;
  }
  bool IsDevices() const {
    return Section() && (Section()->shape == SectionShape::kDevices ||
                         Section()->shape == SectionShape::kUsbTree);
  }
  bool IsCategories() const { return Section() && Section()->shape == SectionShape::kCategories; }
};

// report-dump's JSON key of a part: "findings", "version", "system",
// "display_devices", "directshow_filters", ...
std::string_view DiffPartKey(DiffPart part);

enum class ChangeKind : std::uint8_t {
  kChanged,  // a label's value, or a list entry's fields
  kAdded,    // only the new report has it
  kRemoved,  // only the old report has it
  kMoved,    // a display device's monitor, now on another card
  kCount,    // how many devices alike there are
};

// "changed", "added", "removed", "moved" or "count": report-dump's JSON.
std::string_view ChangeKindKey(ChangeKind kind);

// Which changes a reader sees first.
enum class ChangeRank : std::uint8_t {
  kFirst,      // shown by default
  kOther,      // a label that its section does not show first: counted
  kAfterMove,  // a label of a device whose monitor moved: follows from the move
  // No change a desk acts on: a label that changes on every run (the
  // report's time, a drive's free space that moved a little), a driver's
  // time that a daylight-saving change moved. Only `all` keeps it, and it
  // never counts as a change (DiffCounts).
  kEveryRun,
};

struct ReportChange {
  DiffPart part;
  ChangeKind kind = ChangeKind::kChanged;
  // The device's name ("Card name", "Description"), for a device part.
  std::string device;
  // What tells the device from others of its name, and the label it is
  // ("Monitor Id", "Hardware ID"); empty when it has none.
  std::string identity;
  std::string_view identity_label;
  // Whether either report has more than one device of this name.
  bool named_alike = false;
  // The category of an entry of a section of categories ("Video Capture
  // Sources").
  std::string category;
  // The label of a fact, the name of a list's entry, or a finding's key;
  // empty for the version, and for a whole device.
  std::string label;
  // A finding's level ("problem"); what it is about is its identity.
  std::string_view level;
  // The value before and after; the one a removal or an addition lacks is
  // empty. A move: the card before and after.
  std::string old_value;
  std::string new_value;
  // A driver's date that both reports settle, as "2025-06-11", where it
  // changed; empty otherwise.
  std::string old_date;
  std::string new_date;
  // For devices compared by count: how many each report has.
  size_t old_count = 0;
  size_t new_count = 0;
  ChangeRank rank = ChangeRank::kFirst;

  bool operator==(const ReportChange&) const = default;
};

// The labels of a section that change on every run of the tool, left out
// of a comparison unless all are asked for.
bool ChangesOnEveryRun(const ReportSection& section, std::string_view label);

// What a comparison says of itself, beside its changes.
struct DiffNotes {
  // Two machines: the labels of System Information that tell a machine and
  // differ ("Machine name", "Machine Id"), and each report's value of the
  // first of them.
  std::vector<std::string_view> machine_labels;
  std::string old_machine;
  std::string new_machine;
  // Why the new report is not whole or may be cut, where it is; and the
  // parts of the old one that it lacks, not compared ("Sound Devices",
  // "Video Compressors").
  std::string new_not_whole;
  bool new_partial = false;  // else it may be cut
  std::vector<std::string> not_compared;
  // How many driver dates a daylight-saving change moved by one hour, all
  // the same way, and nothing else in them: no change (ChangeRank::kEveryRun).
  size_t dates_moved_an_hour = 0;
};

struct ReportDiff {
  DiffNotes notes;
  std::vector<ReportChange> changes;
};

// The changes from `old_report` to `new_report`, grouped by part in the
// order above (a section of categories compared entry by entry within each
// category, but for those a window's list compares already), and within a
// part in report order: the new report's order, then what only the old
// report had, in its order. `all` keeps the changes that are none
// (ChangeRank::kEveryRun).
ReportDiff DiffReports(const Reading& old_report, const Reading& new_report, bool all = false);
// Its changes alone.
std::vector<ReportChange> CompareReports(const Reading& old_report, const Reading& new_report,
                                         bool all = false);

// Whether any of the changes counts as one (report-dump's exit status):
// the same with `all` as without it.
bool DiffCounts(const std::vector<ReportChange>& changes);

}  // namespace quelmora
